// The platform layer: the window and its messages, keyboard state, the system cursor,
// yes/no boxes, the high-resolution counter and the local date, the mouse device, the
// graphics device and the audio device.
// One backend is chosen at start-up (SDL2 + OpenGL, or headless) and fills this table;
// the engine calls only through it.
//
// The engine library holds only the headless backend. The others are libraries of their
// own (src/platform/sdl_gl/, src/platform/assimp/) that the program links and hands to
// the engine through PlatformBackends before the shell starts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/source_chain.h"

enum PlatformMessageKind : int32_t {
  kMsgNone = 0,
  kMsgQuit,     // the quit message; exitCode holds its code
  kMsgDestroy,  // the window was destroyed (closed)
  kMsgPaint,
  kMsgKeyDown,  // key holds the virtual-key code
  kMsgOther,
  kMsgFocusLost,       // the window lost the keyboard focus; the mouse is let go
  kMsgFocusGained,     // the window has the focus again; the mouse is grabbed again
  kMsgGamepadAdded,    // a gamepad came; key holds its slot (GamepadName)
  kMsgGamepadRemoved,  // a gamepad went; key holds its slot, its name is still known
};

struct PlatformMessage {
  int32_t kind;
  int32_t key;
  int32_t exitCode;
};

// What the mouse device reports per read: relative motion and four buttons.
struct MouseDeviceState {
  int32_t dx, dy, dz;
  uint8_t buttons[4];
};

// The buttons and axes of a gamepad laid out as the common game controller: A, B, X, Y on
// the right, Back and Start in the middle, the d-pad on the left.
enum GamepadButton : int32_t {
  kPadA = 0,
  kPadB,
  kPadX,
  kPadY,
  kPadBack,
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadUp,
  kPadDown,
  kPadLeft,
  kPadRight,
  kPadButtonCount
};
enum GamepadAxis : int32_t { kPadLeftX = 0, kPadLeftY, kPadRightX, kPadRightY, kPadAxisCount };

// What the connected gamepads report together: a button is down when it is down on any
// pad, an axis is the one farthest from rest (-32768 .. 32767, y grows downwards).
struct GamepadState {
  int32_t connected;  // pads connected
  uint8_t buttons[kPadButtonCount];
  int16_t axes[kPadAxisCount];
};

// A moment of the local clock: the calendar day and the time of day.
struct LocalDateTime {
  int32_t year, month, day;  // 2027, 1 .. 12, 1 .. 31
  int32_t hour, minute, second;
};

struct PlatformBackend {
  const char* name;

  // Window and messages.
  int32_t (*RegisterWindowClass)(const char* className);
  void (*UnregisterWindowClass)(const char* className);
  void* (*CreateWindow)(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t windowed);
  void (*ShowWindow)(void* window);
  int32_t (*PeekMessage)(PlatformMessage* message);  // 1 and a message taken, or 0
  void (*PostQuit)(int32_t exitCode);

  // Keyboard: 256 bytes by virtual-key code, bit 7 set while down.
  void (*GetKeyboardState)(uint8_t keys[256]);

  // System cursor and boxes.
  void (*SetCursorPos)(int32_t x, int32_t y);
  int32_t (*MessageBoxYesNo)(const char* text, const char* caption);  // 1 yes, 0 no
  void (*MessageBoxOk)(const char* text, const char* caption);        // a notice, one button

  // High-resolution counter.
  int64_t (*CounterFrequency)();
  int64_t (*CounterRead)();
  // The local date and time of day (what a replay's header and a screenshot's name carry).
  void (*ReadLocalTime)(LocalDateTime* out);

  // Mouse device: relative motion and buttons, exclusive while the window has the focus.
  int32_t (*MouseCreate)(void* window);  // 0 or kGfxFail
  int32_t (*MouseAcquire)();
  int32_t (*MouseRead)(MouseDeviceState* state);  // 0 or kGfxFail
  void (*MouseRelease)();

  // Gamepads, connected and gone at any time; null where the backend has none.
  void (*ReadGamepads)(GamepadState* state);
  const char* (*GamepadName)(int32_t slot);

  // The window's mode: full screen or not, and its size while it is a window (window
  // pixels). Null where the window cannot change.
  void (*GetWindowMode)(int32_t* fullScreen, int32_t* width, int32_t* height);
  void (*SetFullScreen)(int32_t fullScreen);
  // Why RegisterWindowClass found no display to open a window on (one line), or null
  // when it did; null where the backend needs none.
  const char* (*DisplayProblem)();

  const GfxDevice* gfx;
  const AudioDevice* audio;

  // The input and clock sources a run puts over the devices (platform/source_chain.h):
  // the entries above that they give are bound to them, never written by hand.
  SourceChain sources;
};

extern PlatformBackend* g_platform;

// What the program was built with beside the headless backend; all null in the engine
// library alone (no window, no paced presentation, only DDS pictures).
struct PlatformBackends {
  PlatformBackend* (*windowed)();   // the window backend
  void (*setFramePacing)(bool on);  // at most 60 presented frames a second when on
  // PNG, JPEG or BMP (type "PNG", "JPG", "BMP") from memory into out; 1, or 0 and out
  // untouched. Sizes are checked before it is called.
  int32_t (*decodePicture)(const uint8_t* data, size_t size, const char* type, DecodedImage* out);
};
extern PlatformBackends g_backends;

// Every backend's Present calls this, so the virtual clock can count presented frames.
void NoteFramePresented();
int64_t FramesPresented();
