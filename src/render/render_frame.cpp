// One rendered frame: the render queues that the pass filled are drawn and emptied, the
// frame-rate figures and the frame counter move on, and the keyboard is polled.
//
// For now the frame does everything that needs no device; the drawing of the world
// meshes, world quads, GUI quads, cursor and texts goes in at the places marked below.
#include <algorithm>

#include "core/engine.h"

namespace {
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

int32_t Engine::RenderFrame() {
  // World: the mesh instances of this pass are drawn (with the view of the previous
  // frame), then the view is set and the world quads are drawn.
  if (gamemode > 0 && !infoPanelShown) queues.meshCount = 0;

  // GUI quads, then the cursor.
  queues.quadCount = 0;

  UpdateFrameRates(*this);

  // Texts: the frame rates, the text items in queue order and the list log.

  queues.textCount = 0;
  loopCount = 0;
  frameCounter += 1;
  // The frame counts as presented here; the device's Present takes this over once the
  // frame is drawn.
  NoteFramePresented();

  PollKeyboard();
  return 0;
}
