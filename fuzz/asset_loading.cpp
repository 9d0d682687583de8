// Fuzz target: asset loading of one folder entry. The input is a file name (up to the
// first line break) and the file's content (the rest). The name is first cut by
// CutAssetName as it stands; then, made into a name the file system takes ('/' and NUL
// replaced), a file of that name goes into an otherwise empty Images folder, which
// LoadAssetFolder loads, so the name decides whether it becomes a texture, an object file,
// a board set or a mesh. Meshes go to a helper that always fails (the importer itself is
// not fuzzed here: it runs in its own process in the game). Between runs only what a load
// can fill is cleared. Every text a load filled must stay terminated within its field.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/asset_loading.h"
#include "core/engine.h"
#include "fuzz_checks.h"
#include "platform/headless_backend.h"
#include "platform/mesh_import.h"
#include "platform/sdl_gl/sdl_gl_backends.h"

namespace {
constexpr size_t kMaxName = 255;
char s_folder[64];

void RemoveScratchFolder() {
  rmdir("Images");
  rmdir(s_folder);
}

void CheckCut(const char* fileName) {
  const AssetName cut = CutAssetName(fileName);
  if (cut.valid != 0 && cut.valid != 1) abort();
  CheckTerminated(cut.extension);
  CheckTerminated(cut.name);
  if (!cut.valid) return;
  // The name is the start of the file name, and the "." was found within 20 characters.
  const size_t length = std::strlen(cut.name);
  if (std::strncmp(cut.name, fileName, length) != 0) abort();
  if (!std::memchr(fileName, '.', std::strlen(fileName) < 20 ? std::strlen(fileName) : 20)) abort();
}

void CheckAndClear(Engine& e) {
  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;
  World& world = e.world;
  for (ObjectTemplate& t : world.objectstore) {
    if (!t.used && !t.name[0] && !t.parts[0].kind) continue;
    CheckTerminated(t.name);
    CheckTerminated(t.desc);
    CheckPartIndexes(world, t);
    for (const TemplatePart& part : t.parts) {
      CheckTerminated(part.texname);
      CheckTerminated(part.meshname);
    }
    std::memset(static_cast<void*>(&t), 0, sizeof(t));
  }
  for (int32_t i = 0; i < kMaxTextures; ++i) {
    CheckTerminated(world.textureInfo[i].name);
    if (world.textures[i] && gfx) gfx->ReleaseTexture(world.textures[i]);
    world.textures[i] = nullptr;
    world.textureInfo[i] = TextureInfo{};
  }
  for (MeshstoreEntry& entry : world.meshstore) {
    CheckTerminated(entry.name);
    if (entry.mesh && gfx) gfx->ReleaseMesh(entry.mesh);
    delete[] entry.materials;
    std::memset(static_cast<void*>(&entry), 0, sizeof(entry));
  }
  CheckAndClearBoardsets(world);
  std::memset(static_cast<void*>(e.themes), 0, sizeof(e.themes));
  e.ListLog[0] = '\0';
  e.MessageQueue[0] = '\0';
  e.logMode = 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallSdlGlBackends();
  g_platform = HeadlessBackend();
  ResetEngine();
  CopyField(TheEngine().magic, "tb10");
  SetMeshImportHelperBinary("/bin/false");
  std::snprintf(s_folder, sizeof(s_folder), "/tmp/pellix-fuzz-assets-XXXXXX");
  if (!mkdtemp(s_folder) || chdir(s_folder) != 0 || mkdir("Images", 0755) != 0) abort();
  atexit(RemoveScratchFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t nameLength = 0;
  while (nameLength < size && nameLength < kMaxName && data[nameLength] != '\n') ++nameLength;
  char name[kMaxName + 1];
  std::memcpy(name, data, nameLength);
  name[nameLength] = '\0';
  CheckCut(name);  // as given, up to its first NUL

  for (size_t i = 0; i < nameLength; ++i)
    if (name[i] == '/' || name[i] == '\0') name[i] = '_';
  if (nameLength == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return 0;
  CheckCut(name);
  char path[kMaxName + 16];
  std::snprintf(path, sizeof(path), "Images/%s", name);
  FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  const size_t skip = nameLength < size ? nameLength + 1 : size;
  std::fwrite(data + skip, 1, size - skip, file);
  std::fclose(file);

  Engine& e = TheEngine();
  if (LoadAssetFolder(e, "Images\\") != 1) abort();
  remove(path);
  CheckAndClear(e);
  return 0;
}
