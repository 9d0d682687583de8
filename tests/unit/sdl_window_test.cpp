// The SDL backend's window keys and focus, fed with SDL events under the offscreen video
// driver: Alt+Enter switches full screen and never reaches the game's key state, the
// game's full-screen key (F11) reaches the game, which switches through the backend,
// losing the focus lets keys, buttons and motion go until the focus comes back, and a quick
// click between two polls is still seen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl_gl/sdl_backend.h"
#include "render_test_support.h"

namespace {
constexpr int32_t kVkEnter = 13, kVkAlt = 18, kVkA = 65, kVkF11 = 122;

struct SdlWindow : ::testing::Test {
  PlatformBackend* backend = nullptr;
  SDL_Window* window = nullptr;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend = SdlBackend();
    if (!backend->RegisterWindowClass("test")) GTEST_SKIP() << SDL_GetError();
    window = static_cast<SDL_Window*>(backend->CreateWindow("test", 10, 10, 800, 600, 1));
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    PinLoadedLibraries();
    Drain();
    ASSERT_EQ(backend->MouseCreate(window), 0);
    backend->MouseAcquire();
  }
  void TearDown() override {
    if (!backend) return;
    backend->MouseRelease();
    backend->UnregisterWindowClass("test");
  }
  // Every message the backend gives for what is queued now.
  std::vector<PlatformMessage> Drain() {
    std::vector<PlatformMessage> got;
    PlatformMessage m;
    while (backend->PeekMessage(&m)) got.push_back(m);
    return got;
  }
  void Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = SDL_GetWindowID(window);
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
  }
  void Window(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window);
    ev.window.event = what;
    SDL_PushEvent(&ev);
  }
  void Motion(int32_t dx, int32_t dy) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = SDL_GetWindowID(window);
    ev.motion.xrel = dx;
    ev.motion.yrel = dy;
    SDL_PushEvent(&ev);
  }
  void Button(bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = SDL_GetWindowID(window);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&ev);
  }
  uint8_t KeyState(int32_t vk) {
    uint8_t keys[256];
    backend->GetKeyboardState(keys);
    return keys[vk];
  }
  bool FullScreen() { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
  static bool HasKeyDown(const std::vector<PlatformMessage>& got, int32_t vk) {
    for (const PlatformMessage& m : got)
      if (m.kind == kMsgKeyDown && m.key == vk) return true;
    return false;
  }
};

TEST_F(SdlWindow, AltEnterSwitchesFullScreenAndNeverReachesTheGame) {
  ASSERT_FALSE(FullScreen());
  Key(SDLK_LALT, true, KMOD_LALT);
  Key(SDLK_RETURN, true, KMOD_LALT);
  std::vector<PlatformMessage> got = Drain();
  EXPECT_TRUE(FullScreen());
  EXPECT_EQ(KeyState(kVkEnter), 0);
  EXPECT_EQ(KeyState(kVkAlt), 0x80);
  EXPECT_FALSE(HasKeyDown(got, kVkEnter));
  // Alt let go first while Enter repeats: still the window's Enter, no switch back.
  Key(SDLK_LALT, false);
  Key(SDLK_RETURN, true, KMOD_NONE, 1);
  got = Drain();
  EXPECT_EQ(KeyState(kVkEnter), 0);
  EXPECT_FALSE(HasKeyDown(got, kVkEnter));
  EXPECT_TRUE(FullScreen());
  Key(SDLK_RETURN, false);
  Drain();
  // Enter alone is the game's (it pauses).
  Key(SDLK_RETURN, true);
  got = Drain();
  EXPECT_EQ(KeyState(kVkEnter), 0x80);
  EXPECT_TRUE(HasKeyDown(got, kVkEnter));
  EXPECT_TRUE(FullScreen());
  Key(SDLK_RETURN, false);
  // Alt+Enter again: back to the window.
  Key(SDLK_LALT, true, KMOD_LALT);
  Key(SDLK_RETURN, true, KMOD_LALT);
  Drain();
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(KeyState(kVkEnter), 0);
}

// F11 is the game's full-screen key, which the player may bind elsewhere: it reaches the
// game, and the game asks the window for the switch.
TEST_F(SdlWindow, F11ReachesTheGameWhichAsksForFullScreen) {
  Key(SDLK_F11, true);
  std::vector<PlatformMessage> got = Drain();
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(KeyState(kVkF11), 0x80);
  EXPECT_TRUE(HasKeyDown(got, kVkF11));
  int32_t full = -1, width = 0, height = 0;
  backend->SetFullScreen(1);
  backend->GetWindowMode(&full, &width, &height);
  EXPECT_TRUE(FullScreen());
  EXPECT_EQ(full, 1);
  backend->SetFullScreen(0);
  backend->GetWindowMode(&full, &width, &height);
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(full, 0);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
}

// The game reads the key state once a frame: a tap shorter than a frame still counts.
TEST_F(SdlWindow, AKeyTappedBetweenTwoReadsIsSeenDownOnce) {
  Key(SDLK_a, true);
  Key(SDLK_a, false);
  Drain();
  EXPECT_EQ(KeyState(kVkA), 0x80);
  EXPECT_EQ(KeyState(kVkA), 0);
}

TEST_F(SdlWindow, WithoutTheFocusKeysButtonsAndMotionAreLetGo) {
  Key(SDLK_a, true);
  Button(true);
  Motion(7, -3);
  Drain();
  ASSERT_EQ(KeyState(kVkA), 0x80);
  MouseDeviceState state{};
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.dx, 7);
  EXPECT_EQ(state.dy, -3);
  EXPECT_EQ(state.buttons[0], 0x80);

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  std::vector<PlatformMessage> got = Drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, kMsgFocusLost);
  EXPECT_EQ(KeyState(kVkA), 0) << "a key let go in another window never comes up here";
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  Motion(50, 50);
  Button(true);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.dx, 0);
  EXPECT_EQ(state.dy, 0);
  EXPECT_EQ(state.buttons[0], 0);

  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  got = Drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, kMsgFocusGained);
  Motion(4, 5);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.dx, 4);
  EXPECT_EQ(state.dy, 5);
}
}  // namespace

namespace {
// A click whose press and release both come between two polls (a slow frame) still reads
// as one poll with the button down and the next with it up; a held button stays down.
TEST_F(SdlWindow, AClickWithinOneFrameIsSeenDownThenUp) {
  MouseDeviceState state{};
  Button(true);
  Button(false);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.buttons[0], 0x80) << "the press";
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.buttons[0], 0) << "then the release";

  Button(true);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.buttons[0], 0x80) << "held across polls";
  Button(false);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.buttons[0], 0) << "a release after a polled press is at once";

  Button(true);
  Button(false);
  Button(true);
  Drain();
  ASSERT_EQ(backend->MouseRead(&state), 0);
  ASSERT_EQ(backend->MouseRead(&state), 0);
  EXPECT_EQ(state.buttons[0], 0x80) << "pressed again before the poll: down";
}
}  // namespace
