// The headless backend: no window and no display. A stand-in window, the null graphics
// device, no mouse motion or keys unless scripted input is installed, and the real
// monotonic clock unless the virtual clock is.
#pragma once
#include "platform/backend.h"

PlatformBackend* HeadlessBackend();

// What a test can tell the headless backend, and what it saw.
struct HeadlessControl {
  int32_t messageBoxAnswer;  // what every yes/no box answers: 1 yes (default), 0 no
  int32_t messageBoxesShown;
  char lastMessageBoxText[1200];
  char lastMessageBoxCaption[100];
  int32_t windowFails;  // CreateWindow gives no window
  int32_t mouseCreateFails;
  int32_t cursorX, cursorY;  // where the system cursor was put
};
HeadlessControl* HeadlessBackendControl();
