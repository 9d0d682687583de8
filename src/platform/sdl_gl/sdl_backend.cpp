// The SDL2 backend.
#include "platform/sdl_gl/sdl_backend.h"

#include <SDL.h>

#include <cstring>

#include "platform/message_queue.h"
#include "platform/picture_scale.h"
#include "platform/saturating_sum.h"
#include "platform/sdl_gl/audio_sdl.h"
#include "platform/sdl_gl/frame_pacing.h"
#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/raster_threads.h"
#include "platform/sdl_gl/sdl_gamepad.h"
#include "platform/sdl_gl/sdl_keys.h"
#include "platform/sdl_gl/sdl_video.h"
#include "platform/wall_clock.h"

namespace {
SDL_Window* s_window = nullptr;
uint8_t s_keys[256];
// Keys that went down since the game last read the state: a key pressed and let go
// between two reads is still seen down once.
uint8_t s_pressed[256];
MouseDeviceState s_mouse;
// A button let go before the game polled its press: it reads as down once, then up, so a
// quick click during a slow frame is not lost.
bool s_releaseAfterPoll[4];
bool s_pressUnpolled[4];  // pressed since the game's last poll
bool s_mouseCreated = false;
bool s_mouseWanted = false;  // acquired by the game: grabbed whenever the window has the focus
bool s_focused = true;
bool s_enterTaken = false;  // the Enter of an Alt+Enter, held
// Relative motion in back-buffer pixels not yet whole.
float s_restX = 0.0f, s_restY = 0.0f;
// Why no display opened at the last start; empty when one did.
char s_displayProblem[400];

int32_t RegisterWindowClass(const char*) {
  std::memset(s_keys, 0, sizeof(s_keys));
  std::memset(s_pressed, 0, sizeof(s_pressed));
  s_mouse = MouseDeviceState{};
  s_mouseWanted = false;
  s_focused = true;
  s_enterTaken = false;
  s_restX = s_restY = 0.0f;
  if (!StartSdlVideo(s_displayProblem, sizeof(s_displayProblem))) return 0;
  // Before any thread of the game starts and before GL is loaded.
  ChooseRasterThreads(FramePacing());
  StartGamepads();
  StartOpeningAudio();
  return 1;
}

void UnregisterWindowClass(const char*) {
  StopOpeningAudio();
  StopGamepads();
  if (s_window) SDL_DestroyWindow(s_window);
  s_window = nullptr;
  SDL_Quit();
}

void* CreateWindow(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, int32_t windowed) {
  // The device multisamples its own back buffer; the window is asked for no samples.
  GlSetWindowAttributes(0);
  // On a high-density screen the drawable has more pixels than the window has points:
  // the device draws into all of them.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen keeps the desktop's mode; the device scales its back buffer to it.
  if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window is at most as large as the screen can show (a larger one only costs memory).
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    width = width < usable.w ? width : usable.w;
    height = height < usable.h ? height : usable.h;
  }
  s_window = SDL_CreateWindow(title, x, y, width, height, flags);
  return s_window;
}

void ShowWindow(void* window) {
  if (window) SDL_ShowWindow(static_cast<SDL_Window*>(window));
}

void SetKey(int32_t vk, bool down) {
  if (vk <= 0 || vk >= 256) return;
  s_keys[vk] = down ? 0x80 : 0;
  if (down) s_pressed[vk] = 0x80;
}

// Keeps the key state that the game reads, including the common Shift, Control and Alt.
void TrackKey(const SDL_KeyboardEvent& key, bool down) {
  int32_t vk = VirtualKeyOf(key.keysym.sym);
  SetKey(vk, down);
  auto either = [](int32_t a, int32_t b) { return (s_keys[a] | s_keys[b]) != 0; };
  SetKey(16, either(0xA0, 0xA1));
  SetKey(17, either(0xA2, 0xA3));
  SetKey(18, either(0xA4, 0xA5));
}

bool IsFullScreen() { return s_window && (SDL_GetWindowFlags(s_window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Full screen at the desktop's resolution, or back to the window; the device draws its
// 4:3 picture into whatever the window becomes.
void SetFullScreen(int32_t fullScreen) {
  if (s_window) SDL_SetWindowFullscreen(s_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void ToggleFullScreen() { SetFullScreen(IsFullScreen() ? 0 : 1); }

void GetWindowMode(int32_t* fullScreen, int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (s_window) SDL_GetWindowSize(s_window, &w, &h);
  *fullScreen = IsFullScreen() ? 1 : 0;
  *width = w;
  *height = h;
}

// Alt+Enter belongs to the window: it switches full screen and the game never sees it
// (Enter alone pauses, so Alt+Enter must not reach the key state); true when taken. The
// Enter of an Alt+Enter stays the window's until it comes up, even when Alt is let go
// first and the key repeats. The game's own full-screen key (F11 unless the player chose
// another) reaches the game, which asks for the switch.
bool TakeWindowKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (enter && s_enterTaken) return true;
  const bool altEnter = enter && (key.keysym.mod & KMOD_ALT);
  if (!altEnter) return false;
  if (altEnter) s_enterTaken = true;
  if (!key.repeat) ToggleFullScreen();
  return true;
}

// The game's pointer keeps pace with the picture however large the window is. Motion
// comes in window coordinates, so the window's size counts, not the drawable's.
float MotionScale() {
  const GfxDevice* gfx = PacedGlGfxDevice();
  if (!s_window || !gfx || !gfx->GetViewport) return 1.0f;
  GfxViewport viewport{};
  gfx->GetViewport(&viewport);
  int w = 0, h = 0;
  SDL_GetWindowSize(s_window, &w, &h);
  return BackBufferPixelsPerWindowPixel(static_cast<int32_t>(viewport.width),
                                        static_cast<int32_t>(viewport.height), w, h);
}

// Whole back-buffer pixels of a motion; the fraction waits for the next one.
int32_t TakeWhole(float* rest, float motion) {
  // A burst far beyond any screen is cut to a size an int holds.
  constexpr float kLargestMotion = 1e9f;
  *rest += motion;
  if (!(*rest < kLargestMotion)) *rest = *rest > 0.0f ? kLargestMotion : 0.0f;  // also NaN
  if (*rest < -kLargestMotion) *rest = -kLargestMotion;
  const int32_t whole = static_cast<int32_t>(*rest);
  *rest -= static_cast<float>(whole);
  return whole;
}

void LoseFocus() {
  s_focused = false;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  // Keys and buttons let go elsewhere never come back up here.
  std::memset(s_keys, 0, sizeof(s_keys));
  std::memset(s_pressed, 0, sizeof(s_pressed));
  s_mouse = MouseDeviceState{};
  std::memset(s_releaseAfterPoll, 0, sizeof(s_releaseAfterPoll));
  std::memset(s_pressUnpolled, 0, sizeof(s_pressUnpolled));
  s_enterTaken = false;
  s_restX = s_restY = 0.0f;
}

void GainFocus() {
  s_focused = true;
  if (s_mouseCreated && s_mouseWanted) SDL_SetRelativeMouseMode(SDL_TRUE);
}

int32_t ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

int32_t PeekMessage(PlatformMessage* message) {
  if (PopPostedMessage(message)) return 1;
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return 0;
  *message = PlatformMessage{kMsgOther, 0, 0};
  if (TakeGamepadEvent(event, message)) return 1;
  switch (event.type) {
    case SDL_QUIT: message->kind = kMsgDestroy; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: message->kind = kMsgDestroy; break;
        case SDL_WINDOWEVENT_EXPOSED: message->kind = kMsgPaint; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          LoseFocus();
          message->kind = kMsgFocusLost;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          GainFocus();
          message->kind = kMsgFocusGained;
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      if (TakeWindowKey(event.key)) break;
      TrackKey(event.key, true);
      message->kind = kMsgKeyDown;
      message->key = VirtualKeyOf(event.key.keysym.sym);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) s_enterTaken = false;
      TrackKey(event.key, false);
      break;
    case SDL_MOUSEMOTION: {
      // Without the focus the mouse belongs to other windows.
      if (!s_focused) break;
      const float scale = MotionScale();
      const float dx = static_cast<float>(event.motion.xrel) * scale;
      const float dy = static_cast<float>(event.motion.yrel) * scale;
      s_mouse.dx = SaturatingAdd(s_mouse.dx, TakeWhole(&s_restX, dx));
      s_mouse.dy = SaturatingAdd(s_mouse.dy, TakeWhole(&s_restY, dy));
      break;
    }
    case SDL_MOUSEWHEEL:
      if (s_focused) s_mouse.dz = SaturatingAdd(s_mouse.dz, event.wheel.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!s_focused) break;
      int32_t index = ButtonIndex(event.button.button);
      if (index < 0) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        s_mouse.buttons[index] = 0x80;
        s_releaseAfterPoll[index] = false;
      } else if (s_mouse.buttons[index] && s_pressUnpolled[index]) {
        s_releaseAfterPoll[index] = true;
      } else {
        s_mouse.buttons[index] = 0;
      }
      s_pressUnpolled[index] = event.type == SDL_MOUSEBUTTONDOWN || s_releaseAfterPoll[index];
      break;
    }
    default: break;
  }
  return 1;
}

void PostQuit(int32_t exitCode) { PushPostedMessage(PlatformMessage{kMsgQuit, 0, exitCode}); }

void GetKeyboardState(uint8_t keys[256]) {
  for (int32_t i = 0; i < 256; ++i) keys[i] = s_keys[i] | s_pressed[i];
  std::memset(s_pressed, 0, sizeof(s_pressed));
}

void SetCursorPos(int32_t x, int32_t y) {
  if (s_window) SDL_WarpMouseInWindow(s_window, x, y);
}

int32_t MessageBoxYesNo(const char* text, const char* caption) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, s_window, caption, text, 2, buttons, nullptr};
  int answer = 1;
  // Where no box can be shown (no display server), the start-up goes on as after Yes.
  if (SDL_ShowMessageBox(&box, &answer) != 0) return 1;
  return answer == 1 ? 1 : 0;
}

// Where no box can be shown (no display server) the caller's other report stands alone.
void MessageBoxOk(const char* text, const char* caption) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, s_window);
}

int64_t CounterFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
int64_t CounterRead() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

int32_t MouseCreate(void* window) {
  if (!window) return static_cast<int32_t>(0x80004005);
  s_mouseCreated = true;
  return 0;
}

int32_t MouseAcquire() {
  if (!s_mouseCreated) return static_cast<int32_t>(0x80004005);
  // The offscreen driver has no relative mode (-1); the motion events still arrive.
  // Without the focus the grab waits until the window has it again.
  s_mouseWanted = true;
  if (s_focused) SDL_SetRelativeMouseMode(SDL_TRUE);
  return 0;
}

int32_t MouseRead(MouseDeviceState* state) {
  if (!s_mouseCreated) return static_cast<int32_t>(0x80004005);
  *state = s_mouse;
  s_mouse.dx = s_mouse.dy = s_mouse.dz = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (s_releaseAfterPoll[i]) s_mouse.buttons[i] = 0;
    s_releaseAfterPoll[i] = s_pressUnpolled[i] = false;
  }
  return 0;
}

void MouseRelease() {
  if (!s_mouseCreated) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  s_mouseCreated = false;
  s_mouseWanted = false;
}

// Without the focus the pads belong to whatever the player is doing elsewhere.
void ReadGamepads(GamepadState* state) {
  if (s_focused)
    ReadSdlGamepads(state);
  else
    *state = GamepadState{};
}

const char* DisplayProblem() { return s_displayProblem[0] ? s_displayProblem : nullptr; }

PlatformBackend s_backend;
}  // namespace

PlatformBackend* SdlBackend() {
  s_backend = PlatformBackend{};
  s_backend.name = "sdl";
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
  s_backend.ReadGamepads = ReadGamepads;
  s_backend.GamepadName = SdlGamepadName;
  s_backend.GetWindowMode = GetWindowMode;
  s_backend.SetFullScreen = SetFullScreen;
  s_backend.DisplayProblem = DisplayProblem;
  s_backend.gfx = PacedGlGfxDevice();
  s_backend.audio = SdlAudioDevice();
  return &s_backend;
}
