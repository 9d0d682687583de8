// Shut-down: every device resource goes back in a fixed order, each group logged, so the
// end of Log.txt shows how far the release came. Whatever was never created is skipped.
#include <cstdio>

#include "core/engine.h"

namespace {
template <typename T>
void Release(void (*release)(T*), T*& resource) {
  if (resource && release) release(resource);
  resource = nullptr;
}
}  // namespace

int32_t Engine::ShutDown() {
  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;
  char line[64];
  Log("Shutting Down...");

  // Meshes from the last slot down; the materials go with them.
  for (int32_t i = kMaxMeshes - 1; i >= 0; --i) {
    MeshstoreEntry& entry = world.meshstore[i];
    // A mesh loaded without a device has materials but no mesh: they go quietly.
    delete[] entry.materials;
    entry.materials = nullptr;
    if (!entry.mesh) continue;
    if (gfx) gfx->ReleaseMesh(entry.mesh);
    entry.mesh = nullptr;
    entry.materialCount = 0;
    std::snprintf(line, sizeof(line), "Meshstore[%d] released", i);
    Log(line);
  }
  Log("Meshstore[x] Released Successfully");

  int32_t released = 0;
  for (GfxTexture*& texture : world.textures) {
    if (!texture) continue;
    if (gfx) gfx->ReleaseTexture(texture);
    // Forgotten as well, so nothing can reach a released texture.
    texture = nullptr;
    ++released;
  }
  std::snprintf(line, sizeof(line), "%d Textures released successfully", released);
  Log(line);

  if (gfx) {
    Release(gfx->ReleaseVertexBuffer, vertexobject);
    Release(gfx->ReleaseVertexBuffer, frontobject);
    Release(gfx->ReleaseVertexBuffer, mouseobject);
    if (gfxDevice) gfx->ReleaseDevice();
    if (gfxInterface) gfx->ReleaseInterface();
  }
  gfxDevice = 0;
  gfxInterface = 0;
  Log("DX Buffers and Surfaces successfully released");

  if (mouse) mouse->Release();
  Log("Mouse successfully released");

  // The fonts go after the device they were made for.
  for (int32_t i = kFontCount - 1; i >= 0; --i) {
    if (gfx) Release(gfx->ReleaseFont, fonts[i]);
  }
  Log("Fonts successfully released");
  Log(" Done");
  return 0;
}
