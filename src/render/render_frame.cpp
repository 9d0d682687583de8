// One rendered frame: the render queues that the pass filled are sent to the device and
// drawn (world meshes with the view of the previous frame, world strips, GUI quads, the
// cursor, the frame-rate figures and the texts), the text, quad and mesh queues are
// emptied, the frame is presented and the keyboard is polled. GUI quads that did not
// change since the picture kept of them come back from the device (gui_cache.h).
//
// A failed lock ends the frame before anything is drawn and leaves every queue as it was,
// so the next pass appends behind it and both are drawn together.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "platform/saturating_sum.h"
#include "render/board_look.h"
#include "render/device_check.h"
#include "render/frame_parts.h"
#include "render/gui_cache.h"
#include "render/info_panel.h"
#include "render/keyboard.h"
#include "render/matrices.h"
#include "render/render_frame.h"
#include "render/screenshot.h"
#include "render/texture_lookup.h"

namespace {
constexpr uint32_t kInfoPanelClear = 0xFF000037;
constexpr uint32_t kGameClear = 0xFF000000;
constexpr int32_t kVkF3 = 114;

int32_t Bounded(int32_t count, int32_t capacity) { return std::clamp(count, 0, capacity); }

// Copies a queue into its vertex buffer by one lock; false when the buffer is missing or
// will not lock.
bool Upload(const GfxDevice* gfx, GfxVertexBuffer* buffer, const void* data, uint32_t bytes) {
  if (!buffer) return false;
  void* target = gfx->Lock(buffer, bytes);
  if (!target) return false;
  if (bytes > 0) std::memcpy(target, data, bytes);
  gfx->Unlock(buffer);
  return true;
}

bool UploadQueues(Engine& e, const GfxDevice* gfx) {
  const RenderQueues& q = e.queues;
  uint32_t quadBytes = static_cast<uint32_t>(Bounded(q.quadCount, kMaxQuadVertices)) * sizeof(ScreenVertex);
  if (!Upload(gfx, e.frontobject, q.quads, quadBytes)) return false;
  if (e.gamemode > 0) {
    uint32_t worldBytes =
        static_cast<uint32_t>(Bounded(q.worldCount, kMaxWorldVertices)) * sizeof(WorldVertex);
    if (!Upload(gfx, e.vertexobject, q.world, worldBytes)) return false;
  }
  return true;
}

GfxTexture* TextureAt(const Engine& e, int32_t index) {
  return index >= 0 && index < kMaxTextures ? e.world.textures[index] : nullptr;
}

// The world vertices as strips by their marks: a strip runs from the vertex after the
// last free or last-of-strip mark up to the next last-of-strip mark, which names its
// texture.
void DrawWorldStrips(Engine& e, const GfxDevice* gfx) {
  const int32_t count = Bounded(e.queues.worldCount, kMaxWorldVertices);
  int32_t start = 0;
  for (int32_t i = 0; i < count; ++i) {
    const StripMark& mark = e.queues.marks[i];
    if (mark.mark == StripFree) {
      start = i + 1;
    } else if (mark.mark == StripLast) {
      int32_t texture = mark.texture;
      if (texture >= 0) gfx->SetTexture(e.world.textures[texture]);
      gfx->DrawStrip(e.vertexobject, start, i - start - 1);
      start = i + 1;
    }
  }
}

// The game world; false when the view cannot be set (the frame then ends).
bool DrawWorld(Engine& e, const GfxDevice* gfx) {
  if (e.lighting) {
    DrawLitMeshes(e, gfx);
  } else {
    DrawMeshInstances(e, gfx, MeshSelection::kAll, -1, false);
  }
  e.queues.meshCount = 0;
  GfxMatrix identity = MatrixIdentity();
  gfx->SetTransform(kTransformWorld, &identity);
  const Camera& c = e.camera;
  const ArenaView& a = e.arenaView;
  GfxMatrix view = ArenaViewShown(e) ? MatrixLookAtLH(a.eye[0], a.eye[1], a.eye[2], a.look[0], a.look[1],
                                                      a.look[2], 0.0f, 1.0f, 0.0f)
                                     : MatrixLookAtLH(c.x, c.y, c.z, c.x + std::cos(c.a), c.y + std::sin(c.b),
                                                      c.z + std::sin(c.a), 0.0f, 1.0f, 0.0f);
  if (gfx->SetTransform(kTransformView, &view) != kGfxOk) {
    e.Log("Failed to set View Transform.");
    return false;
  }
  e.view = view;
  DrawWorldStrips(e, gfx);
  return true;
}

void DrawQuads(Engine& e, const GfxDevice* gfx) {
  const int32_t count = Bounded(e.queues.quadCount, kMaxQuadVertices);
  for (int32_t first = 0; first + 4 <= count; first += 4) {
    gfx->SetTexture(TextureAt(e, e.queues.quadTexture[first + 3]));
    gfx->DrawStrip(e.frontobject, first, 2);
  }
}

// The rate of this frame smoothed over the last few (current) and over about forty
// (average); a rate below 1 counts as 1.
void UpdateFrameRates(Engine& e) {
  e.fpsPrevious = e.fpsCurrent;
  e.timer.Tick();
  float measured = std::max(e.timer.Fps(), 1.0f);
  e.fpsCurrent = (3.0f * e.fpsPrevious + measured) / 4.0f;
  e.fpsAverage = (40.0f * e.fpsAverage + e.fpsPrevious + e.fpsCurrent) / 42.0f;
}
}  // namespace

int32_t RenderFrame(Engine& e) {
  if (e.infoPanelShown) QueueInfoPanel(e);

  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;
  if (!gfx || !UploadQueues(e, gfx)) return kGfxFail;
  if (!e.gfxDevice) {
    e.Log(" No valid D3D Device");
    return kGfxFail;
  }
  // While F3 is held over the open info panel the device is left alone.
  if (!((e.keys[kVkF3] & 0x80) && e.infoPanelShown)) CheckDevice(e);

  if (gfx->SetSceneCap) gfx->SetSceneCap(e.sceneCap);
  const uint32_t clearColour = e.infoPanelShown ? kInfoPanelClear : kGameClear;
  const bool keepable = GuiKeepable(e, gfx);
  const bool unchanged = keepable && GuiUnchanged(e, clearColour);
  // A GUI put back covers every pixel's colour: then only the depth is cleared.
  if (e.infoPanelShown) {
    if (!unchanged) gfx->Clear(kClearTarget, clearColour, 1.0f, 0);
  } else {
    gfx->Clear(unchanged ? kClearZBuffer : kClearTarget | kClearZBuffer, clearColour, 1.0f, 0);
  }
  if (gfx->BeginScene() != kGfxOk) {
    e.Log(" Error Beginning Scene");
    return kGfxFail;
  }

  if (e.gamemode > 0 && !e.infoPanelShown && !DrawWorld(e, gfx)) {
    // The scene is closed so the next frame can open its own.
    gfx->EndScene();
    return 0;
  }
  if (!unchanged || !RestoreGui(e, gfx)) {
    // Refused by the device: the colour the picture would have covered is cleared now.
    if (unchanged) gfx->Clear(kClearTarget, clearColour, 1.0f, 0);
    DrawQuads(e, gfx);
    if (keepable) KeepGui(e, gfx, clearColour);
  }
  e.queues.quadCount = 0;
  if (DrawCursor(e, gfx) != 0) {
    gfx->EndScene();
    return kGfxFail;
  }

  UpdateFrameRates(e);
  DrawTexts(e, gfx);

  e.queues.textCount = 0;
  gfx->EndScene();
  e.loopCount = 0;
  e.frameCounter = CountOn(e.frameCounter);
  SaveScreenshotIfAsked(e, gfx);
  SavePlayerScreenshotIfAsked(e, gfx);
  gfx->Present();

  PollKeyboard(e);
  return 0;
}
