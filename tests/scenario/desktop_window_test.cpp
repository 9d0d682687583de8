// The real window under an X server, driven by xdotool: full screen (F11, Alt+Enter) and
// a resized window keep the clicks on the buttons they are aimed at, Alt+Enter does not
// pause, and losing the focus pauses play and lets the mouse go until the focus is back.
// Needs Xvfb and xdotool, and evilwm for full screen to fill the screen (skipped without
// them, failed under tools/dev.sh test, which installs them).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../unit/test_support.h"

namespace {
constexpr float kPointerSpeed = 0.75f;  // the Mouse's speed factor after device start-up
constexpr int kBackWidth = 800, kBackHeight = 600;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The exit status of a child within `seconds`, or -1 (and the child killed).
int WaitOrKill(pid_t pid, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    Sleep(50);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

pid_t Spawn(const char* file, const char* const* argv, const std::string& display) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The X client libraries that SDL loads leave a few blocks behind that LeakSanitizer
    // can only name as an unknown module; leaks of our own are caught by headless runs.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    execvp(file, const_cast<char* const*>(argv));
    _exit(127);
  }
  return pid;
}

// An X server of its own, 1024 x 768, with evilwm when it is installed.
struct XSession {
  pid_t server = -1, wm = -1;
  std::string display;
  XSession() {
    for (int n = 150 + getpid() % 50; n < 260; ++n) {
      if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
      display = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb",        display.c_str(), "-screen", "0",
                            "1024x768x24", "-nolisten",     "tcp",     nullptr};
      server = Spawn("Xvfb", argv, display);
      for (int i = 0; i < 300 && !Run("xdotool getmouselocation > /dev/null 2>&1"); ++i) Sleep(100);
      if (Have("evilwm")) {
        // "fixed" is the X server's own font: evilwm finds no other on a machine without
        // X fonts, and then exits at once.
        const char* wmArgv[] = {"evilwm", "-fn", "fixed", nullptr};
        wm = Spawn("evilwm", wmArgv, display);
        Sleep(300);
        int status;
        if (waitpid(wm, &status, WNOHANG) == wm) wm = -1;  // the window manager ended already
      }
      return;
    }
  }
  ~XSession() {
    for (pid_t p : {wm, server})
      if (p > 0) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
  }
  bool Run(const std::string& command) const {
    return std::system(("DISPLAY=" + display + " " + command).c_str()) == 0;
  }
  std::string Output(const std::string& command) const {
    std::string text;
    FILE* pipe = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
  }
  // The window of a process, once it is mapped; "" when none comes.
  std::string WindowOf(pid_t pid) const {
    for (int i = 0; i < 300; ++i) {
      std::string id = Output("xdotool search --onlyvisible --pid " + std::to_string(pid));
      if (!id.empty()) return id.substr(0, id.find('\n'));
      Sleep(100);
    }
    return "";
  }
  std::pair<int, int> Size(const std::string& window) const {
    std::string text = Output("xdotool getwindowgeometry --shell " + window);
    auto field = [&](const char* name) {
      size_t at = text.find(name);
      return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + std::strlen(name));
    };
    return {field("WIDTH="), field("HEIGHT=")};
  }
  // Waits until the window has the size; false when it never does.
  bool WaitForSize(const std::string& window, int w, int h) const {
    for (int i = 0; i < 200; ++i) {
      if (Size(window) == std::make_pair(w, h)) return true;
      Sleep(100);
    }
    return false;
  }
  // Relative motion in window pixels, in steps the screen always has room for.
  void Move(int dx, int dy) const {
    const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 150 + 1);
    int doneX = 0, doneY = 0;
    for (int i = 1; i <= steps; ++i) {
      const int x = dx * i / steps - doneX, y = dy * i / steps - doneY;
      doneX += x;
      doneY += y;
      Run("xdotool mousemove_relative -- " + std::to_string(x) + " " + std::to_string(y));
      Sleep(40);
    }
  }
  // Puts the game's pointer on a point of the back buffer of a window of this size, from
  // the top-left corner, and clicks there with the button held over a few frames.
  void ClickAt(const std::string& window, int x, int y) const {
    auto [w, h] = Size(window);
    const float perWindowPixel =
        std::max(static_cast<float>(kBackWidth) / w, static_cast<float>(kBackHeight) / h) * kPointerSpeed;
    Move(-3000, -3000);
    Move(static_cast<int>(x / perWindowPixel + 0.5f), static_cast<int>(y / perWindowPixel + 0.5f));
    Sleep(200);
    Run("xdotool mousedown 1");
    Sleep(300);
    Run("xdotool mouseup 1");
    Sleep(200);
  }
};

// A game folder of a window of 800 x 600 and a theme of two buttons away from the middle,
// on a panel the second one keeps open.
std::string MakeGameFolder(const char* extraSettings) {
  std::string dir = MakeTempFolder("desktop-window");
  WriteFile(dir + "/settings.txt", std::string("`tb10,\nsettings`1,800,600,1,0,5,\n") + extraSettings);
  EXPECT_EQ(std::system(("mkdir -p '" + dir + "/Themes'").c_str()), 0);
  WriteFile(dir + "/Themes/Default.txt",
            "Two buttons\n`tb10,\ntheme`Test,Two buttons,\npan`0,0,800,600,,,\n"
            "\tb`600,450,700,500,Score=11;,One,\n"
            "\tb`470,380,560,440,Lives=22;,Two,\n"
            "pan`0,0,0,0,,p0=1;,\n");  // keeps the first panel open
  return dir;
}

pid_t StartGame(const XSession& x, const std::string& dir) {
  const std::string state = dir + "/state.json";
  const char* argv[] = {PELLIX_BINARY, "--data", dir.c_str(), "--state", state.c_str(), nullptr};
  return Spawn(PELLIX_BINARY, argv, x.display);
}

// Waits until the game runs its message loop.
bool WaitForLoop(const std::string& dir) {
  for (int i = 0; i < 300; ++i) {
    if (ReadFile(dir + "/Log.txt").find("Entering Message Loop") != std::string::npos) return true;
    Sleep(100);
  }
  return false;
}

TEST(DesktopWindow, FullScreenAndResizeKeepTheClicksOnTheButtons) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("Xvfb", "xdotool", "evilwm");
  XSession x;
  ASSERT_GT(x.server, 0);
  ASSERT_GT(x.wm, 0) << "evilwm ended at once";
  const std::string dir = MakeGameFolder("");
  const pid_t game = StartGame(x, dir);
  const std::string window = x.WindowOf(game);
  ASSERT_FALSE(window.empty()) << "no window";
  ASSERT_TRUE(WaitForLoop(dir));
  EXPECT_EQ(x.Size(window), std::make_pair(800, 600));

  // Full screen: the picture is scaled up; button One is still where it is drawn.
  x.Run("xdotool key F11");
  if (x.wm > 0)
    EXPECT_TRUE(x.WaitForSize(window, 1024, 768)) << "full screen fills the screen";
  else
    std::printf("no window manager: full screen keeps the window's size here\n");
  x.ClickAt(window, 650, 475);

  // Alt+Enter held over several frames: back to the window, and no pause.
  x.Run("xdotool keydown alt keydown Return");
  Sleep(400);
  x.Run("xdotool keyup Return keyup alt");
  EXPECT_TRUE(x.WaitForSize(window, 800, 600));

  // A wide window: bars left and right, the picture scaled up by 500 / 600 in height.
  x.Run("xdotool windowsize " + window + " 1000 500");
  EXPECT_TRUE(x.WaitForSize(window, 1000, 500));
  x.ClickAt(window, 515, 410);

  x.Run("xdotool key Escape");
  ASSERT_EQ(WaitOrKill(game, 30), 0);
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["vars"]["Score"], 11) << "button One missed in full screen";
  EXPECT_EQ(state["vars"]["Lives"], 22) << "button Two missed in the resized window";
  EXPECT_EQ(state["vars"]["paused"], 0) << "Alt+Enter reached the game as Enter";
  EXPECT_NEAR(state["mouse"]["x"].get<int>(), 515, 6) << state["mouse"];
  EXPECT_NEAR(state["mouse"]["y"].get<int>(), 410, 6) << state["mouse"];
}

TEST(DesktopWindow, LosingTheFocusPausesPlayAndLetsTheMouseGo) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("Xvfb", "xdotool");
  XSession x;
  ASSERT_GT(x.server, 0);
  const std::string dir = MakeGameFolder("runfunct`Gamemode=1;,\n");
  const pid_t game = StartGame(x, dir);
  const std::string window = x.WindowOf(game);
  ASSERT_FALSE(window.empty()) << "no window";
  ASSERT_TRUE(WaitForLoop(dir));
  x.Run("xdotool windowfocus --sync " + window);
  Sleep(300);
  x.Move(40, 0);  // 30 back-buffer pixels at the speed factor

  // A second window takes the focus; motion meanwhile is not the game's.
  const std::string other = MakeGameFolder("");
  const pid_t second = StartGame(x, other);
  const std::string otherWindow = x.WindowOf(second);
  ASSERT_FALSE(otherWindow.empty());
  ASSERT_TRUE(WaitForLoop(other));
  x.Run("xdotool windowfocus --sync " + otherWindow);
  Sleep(400);
  x.Move(200, 0);
  x.Run("xdotool key Escape");  // ends the second game
  EXPECT_EQ(WaitOrKill(second, 30), 0);

  // Back: the mouse is the game's again.
  x.Run("xdotool windowfocus --sync " + window);
  Sleep(400);
  x.Move(40, 0);
  x.Run("xdotool key Escape");
  ASSERT_EQ(WaitOrKill(game, 30), 0);
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["vars"]["Gamemode"], 1);
  EXPECT_EQ(state["vars"]["paused"], 1) << "play went on without the focus";
  EXPECT_EQ(state["mouse"]["x"], 400 + 30 + 30) << "only the motion while the game had the focus counts";
}
}  // namespace
