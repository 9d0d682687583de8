// Asset loading: lists a folder and hands each entry to the loader its extension names.
// Textures and meshes are decoded the same way in every backend; only the upload to the
// graphics device (when there is one) differs.
#include "content/asset_loading.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/board_file.h"
#include "content/engine_file.h"
#include "content/look_pictures.h"
#include "content/name_indexes.h"
#include "content/text_reader.h"
#include "core/engine.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "platform/image_prefetch.h"
#include "platform/mesh_batch.h"
#include "platform/mesh_import.h"
#include "render/loading_screen.h"
#include "render/render_frame.h"

namespace {
constexpr size_t kNameChars = 20;  // the "+" and "." of a file name are looked for in these
constexpr size_t kPathChars = 600;

enum AssetKind : int32_t { kAssetNone, kAssetTexture, kAssetEngineFile, kAssetBoardFile, kAssetMesh };

struct ExtensionKind {
  const char* extension;  // compared ignoring case
  AssetKind kind;
};
constexpr ExtensionKind kExtensions[] = {
    {"png", kAssetTexture},    {"jpg", kAssetTexture},   {"bmp", kAssetTexture}, {"dds", kAssetTexture},
    {"wob", kAssetEngineFile}, {"brd", kAssetBoardFile}, {"x", kAssetMesh},
};

AssetKind KindOf(const AssetName& cut) {
  if (!cut.valid) return kAssetNone;
  for (const ExtensionKind& e : kExtensions)
    if (strcasecmp(cut.extension, e.extension) == 0) return e.kind;
  return kAssetNone;
}

const GfxDevice* Device() { return g_platform ? g_platform->gfx : nullptr; }

// The pictures kept in the texture slots take at most kKeptPictureBytes decoded (a graphics
// device keeps each as large, and its smaller levels besides): whether one more fits.
bool PictureFitsTheBudget(const World& world, int64_t bytes) {
  int64_t kept = 0;
  for (int64_t slotBytes : world.textureBytes) kept += slotBytes;
  return kept + bytes <= kKeptPictureBytes;
}

void LoadTexture(Engine& e, const char* path, const AssetName& cut) {
  int32_t slot = FirstFreeTexture(e.world);
  if (slot < 0) slot = 0;  // all in use: slot 0's texture is replaced
  TextureInfo& info = e.world.textureInfo[slot];
  SetTextureName(e.world, slot, cut.name);
  info.frames = cut.frames;
  char line[kPathChars + 200];
  std::snprintf(line, sizeof(line), "Found '%s' named '%s' coppied to '%d'", path, info.name, slot);
  e.Log(line);

  const GfxDevice* gfx = Device();
  GfxTexture*& texture = e.world.textures[slot];
  if (texture && gfx) gfx->ReleaseTexture(texture);
  texture = nullptr;
  // A file that cannot be decoded leaves the slot named, with no texture.
  char host[kPathChars + 100];
  ReadableHostPath(path, host, sizeof(host));
  DecodedImage image;
  int32_t decoded = 0;
  if (!TakePrefetchedImage(host, &image, &decoded)) decoded = DecodeImageFile(host, &image);
  const int64_t bytes = decoded ? static_cast<int64_t>(image.width) * image.height * 4 : 0;
  e.world.textureBytes[slot] = 0;
  e.world.heldPictures.held[slot] = 0;
  if (decoded && !PictureFitsTheBudget(e.world, bytes)) {
    FreeDecodedImage(&image);
    std::snprintf(
        line, sizeof(line),
        "Unable to keep '%s': the pictures loaded would take more than %d MB; texture slot '%d' has "
        "no picture",
        path, static_cast<int>(kKeptPictureBytes >> 20), slot);
    e.Log(line);
  } else if (decoded) {
    if (!HoldBackPicture(e, slot, path)) {
      ApplyColourKey(&image);
      if (gfx) texture = gfx->CreateTexture(&image);
    }
    FreeDecodedImage(&image);
    e.world.textureBytes[slot] = bytes;
  } else {
    std::snprintf(line, sizeof(line), "Unable to decode '%s': texture slot '%d' has no picture", path, slot);
    e.Log(line);
  }
  // The loading screen may redraw with this file as its status line; forceDraw stays as
  // the shell set it.
  CopyField(e.queues.texts[0].text, path);
  if (DrawLoadingScreen(e) == 1) RenderFrame(e);
}

void LoadMeshFile(Engine& e, const char* path, const AssetName& cut) {
  int32_t slot = FirstFreeMesh(e.world);
  if (slot < 0) slot = 0;  // all in use: slot 0's mesh is replaced
  SetMeshName(e.world, slot, cut.name);
  char line[kPathChars + 20];
  std::snprintf(line, sizeof(line), "Found '%s'...", path);
  e.Log(line);
  if (LoadMesh(e, path, slot) == 0) e.Log("Error Loading .x File");
}
}  // namespace

AssetName CutAssetName(const char* fileName) {
  // The "+" and "." that cut the name must lie within the first 20 characters; the frame
  // digits and the extension are the characters after them.
  AssetName cut{};
  cut.frames = 1;
  const size_t length = std::strlen(fileName);
  const size_t scanned = length < kNameChars ? length : kNameChars;
  size_t nameEnd = length;
  size_t i = 0;
  while (i < scanned) {
    if (fileName[i] == '+' && nameEnd == length) {
      nameEnd = i;
      char count[3] = {};
      for (size_t k = 0; k < 2 && i + 1 + k < length; ++k) count[k] = fileName[i + 1 + k];
      cut.frames = FieldInt(count);
      i += 3;  // a one-digit count takes the "." with it, and no extension is found
      continue;
    }
    if (fileName[i] == '.') {
      if (nameEnd == length) nameEnd = i;
      CopyField(cut.extension, fileName + i + 1);
      cut.valid = 1;
      break;
    }
    ++i;
  }
  if (nameEnd >= sizeof(cut.name)) cut.valid = 0;
  if (!cut.valid) return cut;
  std::memcpy(cut.name, fileName, nameEnd);
  cut.name[nameEnd] = '\0';
  return cut;
}

namespace {
// The host paths of the folder's entries of one kind, in the same order and with the same
// paths that LoadAssetFolder will hand to that kind's loader; at most `room`. Start-up
// only, before any frame, so the listing and the paths are allocated here.
std::vector<std::string> HostPathsOf(const char* folder, AssetKind kind, int32_t room) {
  std::vector<FolderEntry> entries(kMaxFolderEntries);
  std::vector<std::string> hosts;
  const int32_t count = ListFolder(folder, entries.data(), kMaxFolderEntries);
  for (int32_t i = 0; i < count && static_cast<int32_t>(hosts.size()) < room; ++i) {
    const FolderEntry& entry = entries[i];
    if (KindOf(CutAssetName(entry.name)) != kind) continue;
    if (kind == kAssetMesh && entry.attributes == kAttributeDirectory) continue;
    char path[kPathChars];
    int length = std::snprintf(path, sizeof(path), "%s%s", folder, entry.name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) continue;
    char host[kPathChars + 100];
    if (kind == kAssetTexture)
      ReadableHostPath(path, host, sizeof(host));
    else
      HostPath(path, host, sizeof(host));
    hosts.emplace_back(host);
  }
  return hosts;
}

std::vector<const char*> PathsOf(const std::vector<std::string>& hosts) {
  std::vector<const char*> paths;
  for (const std::string& host : hosts) paths.push_back(host.c_str());
  return paths;
}
}  // namespace

void PrefetchFolderImages(const char* folder) {
  const std::vector<std::string> hosts = HostPathsOf(folder, kAssetTexture, kMaxFolderEntries);
  const std::vector<const char*> paths = PathsOf(hosts);
  PrefetchImages(paths.data(), static_cast<int32_t>(paths.size()));
}

void PrefetchFolderMeshes(const char* folder) {
  const std::vector<std::string> hosts = HostPathsOf(folder, kAssetMesh, kMaxMeshBatchFiles);
  const std::vector<const char*> paths = PathsOf(hosts);
  PrefetchXMeshes(paths.data(), static_cast<int32_t>(paths.size()));
}

int32_t LoadAssetFolder(Engine& e, const char* folder) {
  char line[kPathChars + 20];
  std::snprintf(line, sizeof(line), "Loading from '%s'", folder);
  e.Log(line);

  const int32_t count = ListFolder(folder, e.run.folderEntries, kMaxFolderEntries);
  for (int32_t i = 0; i < count; ++i) {
    const FolderEntry& entry = e.run.folderEntries[i];
    if (std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0) continue;
    const AssetName cut = CutAssetName(entry.name);
    const AssetKind kind = KindOf(cut);
    if (kind == kAssetNone) continue;
    char path[kPathChars];
    int length = std::snprintf(path, sizeof(path), "%s%s", folder, entry.name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) continue;  // cannot be named

    // Only an entry that is a directory and nothing else is kept from the readers; texture
    // names are not checked at all (a directory then simply fails to decode).
    const bool plainDirectory = entry.attributes == kAttributeDirectory;
    switch (kind) {
      case kAssetTexture: LoadTexture(e, path, cut); break;
      case kAssetEngineFile:
      case kAssetBoardFile:
        if (plainDirectory) break;
        std::snprintf(line, sizeof(line), "Found '%s'", path);
        e.Log(line);
        if (kind == kAssetEngineFile)
          ReadEngineFile(e, path);
        else
          ReadBoardFile(e, path);
        break;
      case kAssetMesh:
        if (!plainDirectory) LoadMeshFile(e, path, cut);
        break;
      case kAssetNone: break;
    }
  }
  return 1;
}

int32_t LoadMesh(Engine& e, const char* path, int32_t slot) {
  if (slot < 0 || slot >= kMaxMeshes) return 0;
  MeshstoreEntry& entry = e.world.meshstore[slot];
  char host[kPathChars + 100];
  ReadableHostPath(path, host, sizeof(host));
  MeshData data;
  if (!ImportXMesh(host, &data)) return 0;  // the slot keeps its name and stays as it was

  const GfxDevice* gfx = Device();
  GfxMesh* mesh = nullptr;
  if (gfx) {
    mesh = gfx->CreateMesh(&data);
    if (!mesh) {
      FreeMeshData(&data);
      return 0;
    }
  }
  // One material per subset, lit by its own colour: ambient is set to diffuse.
  GfxMaterial* materials = data.subsetCount ? new GfxMaterial[data.subsetCount] : nullptr;
  for (uint32_t i = 0; i < data.subsetCount; ++i) {
    materials[i] = data.subsets[i].material;
    std::memcpy(materials[i].ambient, materials[i].diffuse, sizeof(materials[i].ambient));
  }
  const uint32_t materialCount = data.subsetCount;
  FreeMeshData(&data);

  // A slot taken again (all in use) gives up its previous mesh.
  if (entry.mesh && gfx) gfx->ReleaseMesh(entry.mesh);
  delete[] entry.materials;
  entry.mesh = mesh;
  entry.materials = materials;
  entry.materialCount = materialCount;
  entry.loaded = 1;
  return 1;
}
