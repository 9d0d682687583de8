// The start of every GUI frame: the pointer in GUI units taken from the Mouse, the left
// button's state as the widgets see it, the selection box while the button is held, and
// the world point under the pointer.

#include "gui/gui_frame.h"
#include "core/engine.h"
#include "gui/widgets.h"
#include "render/gui_units.h"
#include "render/matrices.h"
#include "render/texture_lookup.h"

namespace {
constexpr int32_t kPressFirstFrame = 4;  // counted down to 3 before the widgets see it
constexpr int32_t kHeld = 3;             // counted down to 2
constexpr int32_t kBoxDistance = 10;     // GUI units the pointer must move in x and in y

}  // namespace

int32_t BeginGuiFrame(Engine& e) {
  e.guiMouse.prevX = e.guiMouse.x;
  e.guiMouse.prevY = e.guiMouse.y;
  e.mouse.Poll(&e);
  if (e.trackPointer == 1) {
    e.guiMouse.x = DeviceToGuiX(e, e.mouse.x);
    e.guiMouse.y = DeviceToGuiY(e, e.mouse.y);
  } else {
    // The first frame, and the frame after an option list held the pointer, keep the old
    // position.
    e.trackPointer = 1;
  }
  if ((e.guiMouse.x != e.guiMouse.prevX || e.guiMouse.y != e.guiMouse.prevY) && e.gamemode > 0)
    e.worldMouse = ScreenToWorld(e, e.guiMouse.x, e.guiMouse.y);

  if (e.mouse.ButtonDown(0)) {
    if (e.buttonState <= 1) {
      e.buttonState = kPressFirstFrame;
      e.guiMouse.pressX = e.guiMouse.x;
      e.guiMouse.pressY = e.guiMouse.y;
    } else {
      e.buttonState = kHeld;
      int32_t x = e.guiMouse.x, y = e.guiMouse.y;
      bool farX = e.guiMouse.pressX < x - kBoxDistance || e.guiMouse.pressX > x + kBoxDistance;
      bool farY = e.guiMouse.pressY < y - kBoxDistance || e.guiMouse.pressY > y + kBoxDistance;
      if (farX && farY && e.mType > 0) {
        int32_t box = LookUpTexture(e, "box");
        if (box >= 0) {
          int32_t frames = TextureFrames(e, box);
          int32_t frame =
              static_cast<int32_t>(static_cast<uint32_t>(e.frameCounter) % static_cast<uint32_t>(frames));
          Image(e,
                RectF{static_cast<float>(e.guiMouse.pressX), static_cast<float>(e.guiMouse.pressY),
                      static_cast<float>(x), static_cast<float>(y)},
                box, frame, frames);
        }
      }
    }
  }
  if (e.buttonState < 0) e.buttonState = 0;
  e.buttonState -= 1;
  return 1;
}

Vec3f ScreenToWorld(Engine& e, int32_t x, int32_t y) {
  const GfxMatrix& projection = e.projection;
  const GfxMatrix& view = e.view;
  // The point at view depth 1 on the ray from the eye through the pointer.
  float p[3] = {(2.0f * static_cast<float>(x) / 800.0f - 1.0f) / projection.m[0][0],
                -(2.0f * static_cast<float>(y) / 600.0f - 1.0f) / projection.m[1][1], 1.0f};
  GfxMatrix inverse;
  MatrixInverse(view, &inverse);
  float out[3];
  Vec3TransformCoord(p, inverse, out);
  return Vec3f{out[0], out[1], out[2]};
}
