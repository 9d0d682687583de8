// The headless backend.
#include "platform/headless_backend.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/gfx_null.h"
#include "platform/message_queue.h"
#include "platform/wall_clock.h"

namespace {
// Starts with yes as the box answer and everything else zero or empty. HeadlessBackend does not
// reset this, so settings and counts carry over between calls to it.
HeadlessControl s_control = {1, 0, "", "", 0, 0, 0, 0};
// Only its address matters: a non-null window handle with nothing behind it.
int s_standInWindow;

int32_t RegisterWindowClass(const char*) { return 1; }
void UnregisterWindowClass(const char*) {}
void* CreateWindow(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return s_control.windowFails ? nullptr : &s_standInWindow;
}
void ShowWindow(void*) {}
int32_t PeekMessage(PlatformMessage* message) { return PopPostedMessage(message); }
// Quitting goes through the same queue that PeekMessage pops from, so the exit code arrives there
// as a message.
void PostQuit(int32_t exitCode) { PushPostedMessage(PlatformMessage{kMsgQuit, 0, exitCode}); }
void GetKeyboardState(uint8_t keys[256]) { std::memset(keys, 0, 256); }
void SetCursorPos(int32_t x, int32_t y) {
  s_control.cursorX = x;
  s_control.cursorY = y;
}
int32_t MessageBoxYesNo(const char* text, const char* caption) {
  ++s_control.messageBoxesShown;
  // snprintf cuts a longer text to the field's size and keeps the terminating zero.
  std::snprintf(s_control.lastMessageBoxText, sizeof(s_control.lastMessageBoxText), "%s", text);
  std::snprintf(s_control.lastMessageBoxCaption, sizeof(s_control.lastMessageBoxCaption), "%s", caption);
  return s_control.messageBoxAnswer;
}
// Counted and recorded like a yes/no box; the answer is dropped.
void MessageBoxOk(const char* text, const char* caption) { MessageBoxYesNo(text, caption); }
// Ticks per second, which must match the nanoseconds CounterRead returns: 2 s and 5 ns read as
// 2000000005.
int64_t CounterFrequency() { return 1000000000; }
int64_t CounterRead() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
// The failure value is negative once cast to int32_t; 0 means success.
int32_t MouseCreate(void*) { return s_control.mouseCreateFails ? static_cast<int32_t>(0x80004005) : 0; }
int32_t MouseAcquire() { return 0; }
int32_t MouseRead(MouseDeviceState* state) {
  // A zeroed state with a success result reads as a mouse at rest.
  std::memset(state, 0, sizeof(*state));
  return 0;
}
void MouseRelease() {}

PlatformBackend s_backend;
}  // namespace

// Every call refills the one static table and returns the same pointer, so entries a caller
// replaced go back to the headless ones.
PlatformBackend* HeadlessBackend() {
  s_backend = PlatformBackend{};
  s_backend.name = "headless";
  s_backend.RegisterWindowClass = RegisterWindowClass;
  s_backend.UnregisterWindowClass = UnregisterWindowClass;
  s_backend.CreateWindow = CreateWindow;
  s_backend.ShowWindow = ShowWindow;
  s_backend.PeekMessage = PeekMessage;
  s_backend.PostQuit = PostQuit;
  s_backend.GetKeyboardState = GetKeyboardState;
  s_backend.SetCursorPos = SetCursorPos;
  s_backend.MessageBoxYesNo = MessageBoxYesNo;
  s_backend.MessageBoxOk = MessageBoxOk;
  s_backend.CounterFrequency = CounterFrequency;
  s_backend.CounterRead = CounterRead;
  s_backend.ReadLocalTime = ReadSystemLocalTime;
  s_backend.MouseCreate = MouseCreate;
  s_backend.MouseAcquire = MouseAcquire;
  s_backend.MouseRead = MouseRead;
  s_backend.MouseRelease = MouseRelease;
  s_backend.gfx = NullGfxDevice();
  s_backend.audio = NullAudioDevice();
  return &s_backend;
}

// Hands out the live block, not a copy: a changed setting applies from the next backend call that
// reads it.
HeadlessControl* HeadlessBackendControl() { return &s_control; }
