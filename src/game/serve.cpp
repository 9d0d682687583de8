// The serve and the board clock.
#include "game/serve.h"

#include <cmath>

#include "game/game_world.h"
#include "render/key_bindings.h"

namespace {
constexpr int32_t kClick = 1;  // buttonState of the frame the left button is released
}  // namespace

void BeginServeWait(Engine& e) { e.serving = e.serve ? 1 : 0; }

bool BallsWait(const Engine& e) { return e.serve && e.serving; }

bool ServeKeyPressed(const Engine& e) { return ActionKeyPressed(e, kActionServe); }

void TakeServe(Engine& e) {
  // Serve switched off while balls waited: they go at once.
  if (!e.serve) e.serving = 0;
  if (!e.serving || e.paused) return;
  // A widget that takes a click sets buttonState to 0, so a click still 1 here fell on
  // no widget.
  if (e.buttonState == kClick || ServeKeyPressed(e)) e.serving = 0;
}

void AdvanceBoardClock(Engine& e) {
  if (e.paused || BallsWait(e)) return;
  e.boardTime += SecondsPerFrame(e);
}

int32_t BoardSecondsLeft(const Engine& e) {
  const float left = std::ceil(kBoardSeconds - e.boardTime);
  if (!(left > 0.0f)) return 0;
  return left < kBoardSeconds ? static_cast<int32_t>(left) : static_cast<int32_t>(kBoardSeconds);
}
