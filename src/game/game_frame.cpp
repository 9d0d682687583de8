// The game frame: by Gamemode it runs the panels, plays, edits, or runs the panels with
// the camera, then the message boxes, and ends by rendering.
#include "game/game_frame.h"

#include "core/engine.h"

void GameFrame() {
  Engine& e = TheEngine();
  e.frameCount64 += 1;
}
