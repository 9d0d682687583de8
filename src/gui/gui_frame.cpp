// The start of every GUI frame: the pointer in GUI units taken from the Mouse, the left
// button's state as the widgets see it, the selection box while the button is held, and
// the world point under the pointer.

#include "core/engine.h"
#include "render/gui_units.h"
#include "render/matrices.h"
#include "render/texture_lookup.h"

namespace {
constexpr int32_t kPressFirstFrame = 4;  // counted down to 3 before the widgets see it
constexpr int32_t kHeld = 3;             // counted down to 2
constexpr int32_t kBoxDistance = 10;     // GUI units the pointer must move in x and in y

GfxMatrix DeviceTransform(int32_t kind) {
  GfxMatrix m = MatrixIdentity();
  if (g_platform && g_platform->gfx && g_platform->gfx->GetTransform)
    g_platform->gfx->GetTransform(kind, &m);
  return m;
}
}  // namespace

int32_t Engine::BeginGuiFrame() {
  guiMouse.prevX = guiMouse.x;
  guiMouse.prevY = guiMouse.y;
  if (mouse) mouse->Poll();
  if (trackPointer == 1) {
    if (mouse) {
      guiMouse.x = DeviceToGuiX(*this, mouse->x);
      guiMouse.y = DeviceToGuiY(*this, mouse->y);
    }
  } else {
    // The first frame, and the frame after an option list held the pointer, keep the old
    // position.
    trackPointer = 1;
  }
  if ((guiMouse.x != guiMouse.prevX || guiMouse.y != guiMouse.prevY) && gamemode > 0)
    worldMouse = ScreenToWorld(guiMouse.x, guiMouse.y);

  if (mouse && mouse->ButtonDown(0)) {
    if (buttonState <= 1) {
      buttonState = kPressFirstFrame;
      guiMouse.pressX = guiMouse.x;
      guiMouse.pressY = guiMouse.y;
    } else {
      buttonState = kHeld;
      int32_t x = guiMouse.x, y = guiMouse.y;
      bool farX = guiMouse.pressX < x - kBoxDistance || guiMouse.pressX > x + kBoxDistance;
      bool farY = guiMouse.pressY < y - kBoxDistance || guiMouse.pressY > y + kBoxDistance;
      if (farX && farY && mType > 0) {
        int32_t box = LookUpTexture(*this, "box");
        if (box >= 0) {
          int32_t frames = TextureFrames(*this, box);
          int32_t frame = static_cast<int32_t>(static_cast<uint32_t>(frameCounter) %
                                               static_cast<uint32_t>(frames));
          Image(RectF{static_cast<float>(guiMouse.pressX), static_cast<float>(guiMouse.pressY),
                      static_cast<float>(x), static_cast<float>(y)},
                box, frame, frames);
        }
      }
    }
  }
  if (buttonState < 0) buttonState = 0;
  buttonState -= 1;
  return 1;
}

Vec3f Engine::ScreenToWorld(int32_t x, int32_t y) {
  GfxMatrix projection = DeviceTransform(kTransformProjection);
  GfxMatrix view = DeviceTransform(kTransformView);
  // The point at view depth 1 on the ray from the eye through the pointer.
  float p[3] = {(2.0f * static_cast<float>(x) / 800.0f - 1.0f) / projection.m[0][0],
                -(2.0f * static_cast<float>(y) / 600.0f - 1.0f) / projection.m[1][1], 1.0f};
  GfxMatrix inverse;
  MatrixInverse(view, &inverse);
  float out[3];
  Vec3TransformCoord(p, inverse, out);
  return Vec3f{out[0], out[1], out[2]};
}
