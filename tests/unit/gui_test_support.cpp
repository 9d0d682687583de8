// Fake mouse and keyboard devices and small helpers for the GUI tests.
#include "gui_test_support.h"

#include <cstring>
#include <vector>

#include "content/name_indexes.h"
#include "gui/message_boxes.h"
#include "test_support.h"

namespace {
// Replaces the platform's mouse and keyboard reads with functions that answer from the state held
// here, which tests fill in. The mouse plays a script, one entry per read, and the keyboard copies
// out a key table. StartGuiEngine installs both and empties their state, so scripts and keys are
// set after it.
std::vector<FakeMouseRead> s_reads;
int32_t s_readCount = 0;
uint8_t s_keys[256];

int32_t FakeMouseRead_(MouseDeviceState* state) {
  std::memset(state, 0, sizeof(*state));
  if (!s_reads.empty()) {
    size_t i = static_cast<size_t>(s_readCount);
    // Past the script's end the motion is zero but the last entry's button stays: after {0, 0,
    // true}, {11, 11, true} a third read is still, button held.
    const FakeMouseRead& r = i < s_reads.size() ? s_reads[i] : s_reads.back();
    if (i < s_reads.size()) {
      state->dx = r.dx;
      state->dy = r.dy;
    }
    state->buttons[0] = r.left ? 0x80 : 0;
  }
  // Counts reads beyond the script, and without one, too.
  ++s_readCount;
  return 0;
}

void FakeKeyboard(uint8_t keys[256]) { std::memcpy(keys, s_keys, 256); }
}  // namespace

void StartGuiEngine(int32_t width, int32_t height) {
  StartCleanEngine();
  s_reads.clear();
  s_readCount = 0;
  std::memset(s_keys, 0, sizeof(s_keys));
  g_platform->MouseRead = FakeMouseRead_;
  g_platform->GetKeyboardState = FakeKeyboard;
  Engine& e = TheEngine();
  e.deviceWidth = width;
  e.deviceHeight = height;
  for (ScreenVertex& v : e.queues.quads) {
    v.rhw = 1.0f;
    v.colour = 0xFFFFFFFF;
  }
  LayOutMessageSlots(e);
  e.mouse.SetSpeed(1.0f);
  e.mouse.Create(nullptr, width, height);
  e.mouse.SetPosition(0, 0);
}

void ScriptFakeMouse(const FakeMouseRead* reads, int32_t count) {
  s_reads.assign(reads, reads + count);
  // Rewinds, so the new script plays from its first entry.
  s_readCount = 0;
}

int32_t FakeMouseReads() { return s_readCount; }

void SetFakeKeys(const std::vector<int32_t>& down) {
  // Keys missing from the new list are released; codes index the table directly, so they must be 0
  // to 255.
  std::memset(s_keys, 0, sizeof(s_keys));
  for (int32_t k : down) s_keys[k] = 0x80;
}

int32_t AddTexture(const char* name, int32_t frames) {
  Engine& e = TheEngine();
  int32_t slot = FirstFreeTexture(e.world);
  if (slot < 0) return -1;
  SetTextureName(e.world, slot, name);
  e.world.textureInfo[slot].frames = frames;
  return slot;
}

void SetPointer(int32_t x, int32_t y, int32_t buttonState) {
  Engine& e = TheEngine();
  e.guiMouse.x = x;
  e.guiMouse.y = y;
  e.buttonState = buttonState;
}

std::string QueuedTexts() {
  const Engine& e = TheEngine();
  std::string all;
  for (int32_t i = 0; i < e.queues.textCount; ++i) {
    // Texts "A" and "B" give "A|B".
    if (i) all += '|';
    all += e.queues.texts[i].text;
  }
  return all;
}
