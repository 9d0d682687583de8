// Clean exits mid-play: the shipped game is started headless, a game is begun from the main
// menu and played for a few seconds, then paused, and SIGTERM or SIGINT arrives while it
// runs. The game must end as after Escape: the state is still that of play, Highscore.txt
// is complete (its first line and every loaded board set with the scores it had), the
// shut-down lines close Log.txt, and the exit status is 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../unit/test_support.h"

namespace {
std::string CopyAssets(const char* prefix) {
  std::string dir = MakeTempFolder(prefix);
  CopyShippedContent(dir);
  return dir;
}

// Waits for a child for up to `seconds`; its exit status, 128 + the signal that ended
// it, or -1 when it is still running.
int WaitFor(pid_t pid, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

bool WaitForText(const std::string& path, const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ReadFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// New Game once the main menu has slid into place, the paddle moved for a few seconds,
// then Enter: the game stays paused in play for as long as the run lasts.
constexpr const char* kInput =
    "130 mouse 511 345\n132 button 0 down\n135 button 0 up\n"
    "200 move 30 0\n230 move -60 0\n260 move 40 0\n290 move -20 0\n"
    "400 key 13 down\n403 key 13 up\n";

// Scores of two shipped sets, in the order opposite to their slots.
constexpr const char* kOldScores =
    "Highscore file\nsetboardset`Classic,\nhighscore`Ann,300,\n"
    "setboardset`Tutorial,\nhighscore`Bob,200,\nhighscore`Cy,20,\n";
constexpr const char* kWrittenScores =
    "Highscore file\nsetboardset`Tutorial,\nhighscore`Bob,200,\nhighscore`Cy,20,\n"
    "setboardset`Classic,\nhighscore`Ann,300,\nsetboardset`Arena,\nsetboardset`Glacier,\n"
    "setboardset`Volcano,\nsetboardset`Nebula,\n";

class CleanExit : public ::testing::TestWithParam<int> {};

TEST_P(CleanExit, ASignalMidPlayEndsTheGameLikeEscape) {
  const int signal = GetParam();
  const std::string dir = CopyAssets("clean-exit");
  WriteFile(dir + "/input.txt", kInput);
  WriteFile(dir + "/Highscore.txt", kOldScores);
  const std::string data = dir;  // execl needs the texts to outlive the fork
  const std::string input = dir + "/input.txt", state = dir + "/state.json";
  pid_t game = fork();
  if (game == 0) {
    execl(PELLIX_BINARY, PELLIX_BINARY, "--headless", "--data", data.c_str(), "--fps", "60", "--frames",
          "1000000000", "--input", input.c_str(), "--state", state.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);
  // The board is loaded a few frames after the click; six seconds later the game has long
  // been paused (the 270 frames in between take a fifth of a second under the sanitizers,
  // and a few seconds on a machine busy with other builds).
  const bool started = WaitForText(dir + "/Log.txt", "' Loaded", 30);
  if (started) std::this_thread::sleep_for(std::chrono::seconds(6));
  kill(game, signal);
  int status = WaitFor(game, 30);
  if (status < 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  ASSERT_TRUE(started) << "no board was loaded";
  EXPECT_EQ(status, 0);

  // The signal came in play, with the game paused on the first tutorial board.
  nlohmann::json s = nlohmann::json::parse(ReadFile(state), nullptr, false);
  ASSERT_FALSE(s.is_discarded()) << "no state written";
  EXPECT_EQ(s["vars"]["Gamemode"], 1);
  EXPECT_EQ(s["vars"]["paused"], 1);
  EXPECT_EQ(s["vars"]["in_pan"], 2);
  EXPECT_GT(s["engine"]["frameCount64"].get<int64_t>(), 400);

  EXPECT_EQ(ReadFile(dir + "/Highscore.txt"), kWrittenScores);
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("Boardset[0]'Tutorial' Board[0]'First Steps' Loaded"), std::string::npos);
  const size_t saved = log.find("\nSaving Highscore File Done\nShutting Down...\n");
  EXPECT_NE(saved, std::string::npos) << log.substr(log.size() > 600 ? log.size() - 600 : 0);
  const std::string end = "\nMouse successfully released\nFonts successfully released Done";
  EXPECT_EQ(log.rfind(end), log.size() - end.size());
}

INSTANTIATE_TEST_SUITE_P(Signals, CleanExit, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });
}  // namespace
