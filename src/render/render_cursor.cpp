// The cursor: one quad in its own vertex buffer, drawn over the GUI. The arrow (pressed or
// not) stands with its top-left corner on the pointer, the animated gear is centred on it.
// Its corners are only recomputed when the pointer moved, so a change of kind while the
// pointer stands still keeps the old corners until it moves; with CursorTrack they are
// recomputed every frame the cursor is drawn.
#include "core/engine.h"
#include "render/frame_parts.h"
#include "render/gui_units.h"
#include "render/texture_lookup.h"

namespace {
constexpr float kArrowSize = 50.0f;  // GUI units from the pointer to the far corner
constexpr float kGearHalfSize = 15.0f;

enum CursorKind { kNoCursor, kArrow, kGear };

CursorKind KindOf(const Engine& e) {
  if (e.infoPanelShown || e.mType == 1) return kArrow;
  if (e.mType == 2) return kGear;
  return kNoCursor;
}

void PlaceCorners(const Engine& e, CursorKind kind, ScreenVertex* v) {
  const float px = static_cast<float>(e.guiMouse.x), py = static_cast<float>(e.guiMouse.y);
  float x1, y1, x2, y2;
  if (kind == kArrow) {
    x1 = GuiToDeviceX(e, px);
    y1 = GuiToDeviceY(e, py);
    x2 = GuiToDeviceX(e, px + kArrowSize);
    y2 = GuiToDeviceY(e, py + kArrowSize);
  } else {
    x1 = GuiToDeviceX(e, px - kGearHalfSize);
    y1 = GuiToDeviceY(e, py - kGearHalfSize);
    x2 = GuiToDeviceX(e, px + kGearHalfSize);
    y2 = GuiToDeviceY(e, py + kGearHalfSize);
  }
  const float maxX = static_cast<float>(e.deviceWidth - 1), maxY = static_cast<float>(e.deviceHeight - 1);
  if (x2 > maxX) x2 = maxX;
  if (y2 > maxY) y2 = maxY;
  if (kind == kGear) {
    if (x1 < 0.0f) x1 = 0.0f;
    if (y1 < 0.0f) y1 = 0.0f;
  }
  const float xs[4] = {x1, x1, x2, x2};
  const float ys[4] = {y2, y1, y2, y1};
  for (int32_t i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
  }
}

// u across the texture, or across the frame of the frame counter for an animation.
void SetTextureCoordinates(const Engine& e, int32_t texture, ScreenVertex* v) {
  const int32_t frames = e.world.textureInfo[texture].frames;
  float u0 = 0.0f, u1 = 1.0f;
  if (frames >= 2) {
    int32_t f = static_cast<int32_t>(static_cast<uint32_t>(e.frameCounter) % static_cast<uint32_t>(frames));
    u0 = static_cast<float>(f) / static_cast<float>(frames);
    u1 = static_cast<float>(f + 1) / static_cast<float>(frames);
  }
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {1.0f, 0.0f, 1.0f, 0.0f};
  for (int32_t i = 0; i < 4; ++i) {
    v[i].u = us[i];
    v[i].v = vs[i];
  }
}
}  // namespace

int32_t DrawCursor(Engine& e, const GfxDevice* gfx) {
  const CursorKind kind = KindOf(e);
  if (kind == kNoCursor) return 0;
  const char* name = kind == kGear ? "gear" : (e.buttonState > 0 ? "arrow" : "arrowdwn");
  const int32_t texture = FindTextureQuietly(e, name);
  if (texture >= 0) {
    if (!e.mouseobject) return kGfxFail;
    ScreenVertex* v = static_cast<ScreenVertex*>(gfx->Lock(e.mouseobject, 4 * sizeof(ScreenVertex)));
    if (!v) return kGfxFail;
    // CursorTrack places them every frame: after frames that drew no cursor (play) the
    // pointer has moved on, and after a change of kind the corners are the other kind's.
    const bool moved = e.guiMouse.x != e.guiMouse.prevX || e.guiMouse.y != e.guiMouse.prevY;
    if (moved || e.cursorTrack) PlaceCorners(e, kind, v);
    SetTextureCoordinates(e, texture, v);
    gfx->Unlock(e.mouseobject);
    gfx->SetTexture(e.world.textures[texture]);
  }
  // Not found: the quad is drawn with the texture and corners it already has.
  gfx->DrawStrip(e.mouseobject, 0, 2);
  return 0;
}
