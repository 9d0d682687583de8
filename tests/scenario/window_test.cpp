// The real window under an X server: it opens and ends cleanly on Escape. Needs Xvfb and
// xdotool; skipped without them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "../unit/test_support.h"

namespace {
// Waits for a child for up to `seconds`; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Waits up to 30 s for the game in the folder to reach its message loop.
bool WaitForLoop(const std::string& dir) {
  for (int i = 0; i < 300; ++i) {
    if (ReadFile(dir + "/Log.txt").find("Entering Message Loop") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

struct Xvfb {
  pid_t pid = -1;
  std::string display;
  Xvfb() {
    for (int n = 90 + getpid() % 50; n < 200; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(lock.c_str(), F_OK) == 0) continue;
      display = ":" + std::to_string(n);
      pid = fork();
      if (pid == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      // Ready once it answers a client, however busy the machine is.
      const std::string probe = "DISPLAY=" + display + " xdotool getmouselocation > /dev/null 2>&1";
      for (int i = 0; i < 300 && std::system(probe.c_str()) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return;
    }
  }
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

TEST(Window, OpensUnderXAndEndsOnEscape) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("Xvfb", "xdotool");
  Xvfb x;
  ASSERT_GT(x.pid, 0);
  std::string dir = MakeTempFolder("window");
  WriteFile(dir + "/settings.txt", "`tb10,\nsettings`1,800,600,1,0,5,\n");
  pid_t game = fork();
  if (game == 0) {
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The X client libraries that SDL loads at run time leave a few blocks behind that
    // LeakSanitizer can only name as an unknown module; leaks of our own are caught by the
    // headless runs.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(PELLIX_BINARY, PELLIX_BINARY, "--data", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string env = "DISPLAY=" + x.display + " ";
  bool found = false;
  for (int i = 0; i < 300 && !found; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    found = std::system((env + "xdotool search --name 'Tobrask - Pellix' > /dev/null 2>&1").c_str()) == 0;
  }
  EXPECT_TRUE(found) << "no window titled Tobrask - Pellix";
  EXPECT_TRUE(WaitForLoop(dir));
  EXPECT_EQ(std::system((env + "xdotool mousemove 200 200 key Escape > /dev/null 2>&1").c_str()), 0);
  int status = WaitFor(game, 30);
  if (status < 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  EXPECT_EQ(status, 0);
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("Entering Message Loop"), std::string::npos);
}

TEST(Window, SigtermEndsTheGameLikeEscape) {
  std::string dir = MakeTempFolder("sigterm");
  pid_t game = fork();
  if (game == 0) {
    execl(PELLIX_BINARY, PELLIX_BINARY, "--headless", "--data", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_TRUE(WaitForLoop(dir));
  kill(game, SIGTERM);
  int status = WaitFor(game, 30);
  if (status < 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  EXPECT_EQ(status, 0);
}
}  // namespace
