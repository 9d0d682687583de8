// A lost device: while it is lost nothing can be drawn, and once it can be reset it gets
// the present parameters of start-up again. A device that will not reset ends the game.
#include "render/device_check.h"
#include "core/engine.h"

int32_t CheckDevice(Engine& e) {
  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;
  if (!gfx) return kGfxFail;
  const int32_t level = gfx->TestCooperativeLevel();
  if (level == kGfxOk) return 0;
  if (level == kGfxDeviceNotReset) {
    if (gfx->Reset(&e.presentParams) != kGfxOk) g_platform->PostQuit(0);
    return 0;
  }
  return kGfxFail;
}
