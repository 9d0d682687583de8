// The serve and the board clock. With Serve on, the balls of a starting board and the
// balls that "addball." sets up again wait, still, until the player serves them: a click
// that no widget took, or the serve key. While they wait the board clock stands still;
// it also stands still while the game is paused.
#pragma once
#include <cstdint>

#include "core/engine.h"

// The seconds a board lasts before its remaining blocks explode.
constexpr float kBoardSeconds = 60.0f;

// Balls were just set up (board start, "addball."): with Serve on they wait from now.
void BeginServeWait(Engine& e);
// At the end of a play frame, after the panels and the message boxes: a click that no
// widget took, or the serve key newly down, serves the waiting balls (they move from the
// next frame on). Nothing is served while paused.
void TakeServe(Engine& e);
// True while balls wait for the serve (Serve on and nothing served yet).
bool BallsWait(const Engine& e);
// The serve key (Space unless the player chose another, render/key_bindings.h) went down
// since the last frame.
bool ServeKeyPressed(const Engine& e);
// The board clock's step at the end of a play frame: one frame's time, unless the game
// is paused or the balls wait.
void AdvanceBoardClock(Engine& e);
// Whole seconds left of the board's minute, rounded up (60 when it starts), never below 0.
int32_t BoardSecondsLeft(const Engine& e);
