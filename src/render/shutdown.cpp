// Shut-down: every device resource goes back in a fixed order, each group logged, so the
// end of Log.txt shows how far the release came. Whatever was never created is skipped.
#include <cstdio>

#include "core/engine.h"
#include "render/shutdown.h"

namespace {
template <typename T>
void Release(void (*release)(T*), T*& resource) {
  if (resource && release) release(resource);
  resource = nullptr;
}
}  // namespace

int32_t ShutDown(Engine& e) {
  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;
  char line[64];
  e.Log("Shutting Down...");

  // Meshes from the last slot down; the materials go with them.
  for (int32_t i = kMaxMeshes - 1; i >= 0; --i) {
    MeshstoreEntry& entry = e.world.meshstore[i];
    // A mesh loaded without a device has materials but no mesh: they go quietly.
    delete[] entry.materials;
    entry.materials = nullptr;
    if (!entry.mesh) continue;
    if (gfx) gfx->ReleaseMesh(entry.mesh);
    entry.mesh = nullptr;
    entry.materialCount = 0;
    std::snprintf(line, sizeof(line), "Meshstore[%d] released", i);
    e.Log(line);
  }
  e.Log("Meshstore[x] Released Successfully");

  // A look's picture held off the device counts as the texture it stands for.
  int32_t released = 0;
  for (int32_t t = 0; t < kMaxTextures; ++t) {
    GfxTexture*& texture = e.world.textures[t];
    if (texture && gfx) gfx->ReleaseTexture(texture);
    if (texture || e.world.heldPictures.held[t]) ++released;
    // Forgotten as well, so nothing can reach a released texture.
    texture = nullptr;
    e.world.heldPictures.held[t] = 0;
  }
  std::snprintf(line, sizeof(line), "%d Textures released successfully", released);
  e.Log(line);

  if (gfx) {
    Release(gfx->ReleaseVertexBuffer, e.vertexobject);
    Release(gfx->ReleaseVertexBuffer, e.frontobject);
    Release(gfx->ReleaseVertexBuffer, e.mouseobject);
    if (e.gfxDevice) gfx->ReleaseDevice();
    if (e.gfxInterface) gfx->ReleaseInterface();
  }
  e.gfxDevice = 0;
  e.gfxInterface = 0;
  e.Log("DX Buffers and Surfaces successfully released");

  e.mouse.Release();
  e.Log("Mouse successfully released");

  // The fonts go after the device they were made for.
  for (int32_t i = kFontCount - 1; i >= 0; --i) {
    if (gfx) Release(gfx->ReleaseFont, e.fonts[i]);
  }
  e.Log("Fonts successfully released");
  e.Log(" Done");
  return 0;
}
