// What the GUI, input and frame tests share: a clean headless engine of a given device
// size with a Mouse on a fake device the test steers read by read, a fake keyboard, and
// named textures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"

// One read of the fake mouse device: relative motion and whether the left button is down.
struct FakeMouseRead {
  int32_t dx, dy;
  bool left;
};

// Resets the engine on the headless backend with the device size, lays out the message
// slots, gives the quad list its presets and creates the Mouse on the fake device.
void StartGuiEngine(int32_t width = 800, int32_t height = 600);
// Reads the mouse device gives from now on, in order; after the last, the last again
// (with no motion). An empty script reads still, button up.
void ScriptFakeMouse(const FakeMouseRead* reads, int32_t count);
int32_t FakeMouseReads();  // reads taken so far
// The key state the next keyboard polls read (bit 7 = down); keys not named are up.
void SetFakeKeys(const std::vector<int32_t>& down);
// Names the first free texture slot; returns its index.
int32_t AddTexture(const char* name, int32_t frames = 1);
// The GUI pointer and button state as BeginGuiFrame would leave them.
void SetPointer(int32_t x, int32_t y, int32_t buttonState);
// Texts queued so far, in order, joined by '|'.
std::string QueuedTexts();
