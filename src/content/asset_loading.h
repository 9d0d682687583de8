// Asset loading: one folder at a time, every entry dispatched by its file name's
// extension. Images become textures, "wob" files object templates (engine text files),
// "brd" files board sets and "x" files meshes, whatever folder they lie in.
#pragma once
#include <cstdint>

struct Engine;

// What a file name yields. The "+" and "." that end the name are looked for in its first
// 20 characters only, so a name has at most 19.
struct AssetName {
  char name[20];      // before the first "+" or "."
  int32_t frames;     // the two characters after a "+" ending the name, else 1
  char extension[4];  // up to three characters after the first "." the scan reaches
  int32_t valid;      // 0: no "." found within the first 20 characters
};
AssetName CutAssetName(const char* fileName);

// The most the pictures kept in the texture slots take decoded, all together: a picture
// past it is not kept (its slot has no picture, and the log says why).
constexpr int64_t kKeptPictureBytes = int64_t{1} << 30;

// Loads every entry of the folder (a data path ending in a backslash). Returns 1 in every
// case; a missing folder simply has no entries.
int32_t LoadAssetFolder(Engine& e, const char* folder);
// Starts importing the folder's meshes in the background (one batch helper process), so
// that a later LoadAssetFolder of it finds them ready; nothing is logged or loaded here.
// EndXMeshPrefetch (platform/mesh_import.h) drops what was not used.
void PrefetchFolderMeshes(const char* folder);
// Starts decoding the folder's pictures on threads of their own (platform/image_prefetch.h),
// so that a later LoadAssetFolder of it only uploads them; nothing is logged or loaded
// here. EndImagePrefetch drops what was not used.
void PrefetchFolderImages(const char* folder);

// Imports the .x mesh at the data path into the mesh slot; 0 when it cannot be loaded
// (the slot stays as it was).
int32_t LoadMesh(Engine& e, const char* path, int32_t slot);
