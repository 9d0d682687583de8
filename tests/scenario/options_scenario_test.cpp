// The player's options as a player meets them, through the real program: choices made on
// the Options screen are in options.txt after quitting and come back in the next run; a
// broken options.txt starts the game with the defaults and one log line; a key bound to
// another one moves the paddle in its place; the screenshot key saves the picture.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/test_support.h"

namespace {
std::string CopyFolder(const std::string& from, const char* prefix) {
  const std::string dir = MakeTempFolder(prefix);
  EXPECT_EQ(std::system(("cp -r '" + from + "/.' '" + dir + "'").c_str()), 0);
  return dir;
}

nlohmann::json RunGame(const std::string& dir, const std::string& arguments) {
  std::string out;
  EXPECT_EQ(RunPellixBinary("--data " + dir + " --fps 60 --state " + dir + "/state.json " + arguments, &out),
            0)
      << out;
  return nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
}

int32_t CountOf(const std::string& text, const std::string& what) {
  int32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The shipped game at 1024 x 768: the main menu's Options button, then the Options
// screen's steps (once the panel has slid in): paddle speed + three times (50 to 80),
// mouse sensitivity - three times (75 to 45), then Escape.
TEST(OptionsScenario, OptionsScreenChoicesComeBackInTheNextRun) {
  const std::string dir = CopyFolder(ShippedContent(), "options-screen");
  WriteFile(dir + "/input.txt",
            "60 mouse 511 537\n62 button 0 down\n64 button 0 up\n"
            "160 mouse 434 233\n162 button 0 down\n164 button 0 up\n"
            "168 button 0 down\n170 button 0 up\n174 button 0 down\n176 button 0 up\n"
            "180 mouse 307 290\n182 button 0 down\n184 button 0 up\n"
            "188 button 0 down\n190 button 0 up\n194 button 0 down\n196 button 0 up\n"
            "220 key 27 down\n");
  nlohmann::json first = RunGame(dir, "--headless --frames 400 --input " + dir + "/input.txt");
  ASSERT_FALSE(first.is_discarded());
  EXPECT_EQ(first["vars"]["Mousespeed"], 80);
  EXPECT_EQ(first["vars"]["EMSpeed"], 45);
  const std::string kept = ReadFile(dir + "/options.txt");
  EXPECT_NE(kept.find("`tb10,\n"), std::string::npos);
  EXPECT_NE(kept.find("runfunct`Mousespeed=80;,\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("runfunct`EMSpeed=45;,\n"), std::string::npos) << kept;

  // The second run starts with them (the mouse speed survives the device start-up).
  nlohmann::json second = RunGame(dir, "--headless --frames 3");
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(second["vars"]["Mousespeed"], 80);
  EXPECT_EQ(second["vars"]["EMSpeed"], 45);
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("Loading Options 'options.txt'.... Done."), std::string::npos);
}

TEST(OptionsScenario, ABrokenOptionsFileStartsWithTheDefaultsAndOneLogLine) {
  const std::string dir = CopyFolder(ShippedContent(), "options-broken");
  const std::string field(5000, '7');
  const std::vector<std::string> broken = {
      "\x89PNG\r\n\x1a\n garbage \x01\x02`",
      "`tb10,\nruNfunct`Mousespeed=77;,\n",
      "`tb10,\nrunfunct`Mousespeed=80;,\nrunfunct`EMSpeed=" + field + ";,\n",
      "`tb10,\nrunfunct`Mousespeed=80;,\nrunfunct`KeyLeft=300;,\n",
  };
  for (const std::string& text : broken) {
    WriteFile(dir + "/options.txt", text);
    nlohmann::json state = RunGame(dir, "--headless --frames 3");
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["vars"]["Mousespeed"], 50)
        << "nothing of a broken file is applied: " << text.substr(0, 40);
    EXPECT_EQ(state["vars"]["EMSpeed"], 75);
    EXPECT_EQ(state["vars"]["KeyLeft"], 37);
    const std::string log = ReadFile(dir + "/Log.txt");
    EXPECT_EQ(CountOf(log, "\nLoading Options"), 1) << log;
    EXPECT_EQ(CountOf(log, "options.txt"), 2) << "one line: ignored, and where it is kept\n" << log;
    EXPECT_NE(log.find("Loading Options 'options.txt'.... Ignored ("), std::string::npos) << log;
    EXPECT_NE(log.find("the defaults hold; kept as 'options.txt.broken'.\n"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(dir + "/options.txt.broken"), text);
  }
}

// The first paddle piece's x after the run.
float PaddleX(const nlohmann::json& state) {
  for (const nlohmann::json& slot : state["eobj"])
    if (slot["name"] == "Paddle") return slot["x"].get<float>();
  ADD_FAILURE() << "no paddle";
  return 0.0f;
}

TEST(OptionsScenario, AReboundKeyMovesThePaddleAndTheOldOneNoLongerDoes) {
  const std::string dir = CopyFolder(PELLIX_SOURCE_DIR "/tests/data/game", "options-keys");
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`SaveOptions=1;,\n");
  auto paddleAfter = [&](const std::string& input, const std::string& options) {
    WriteFile(dir + "/options.txt", options);
    WriteFile(dir + "/input.txt", input);
    return PaddleX(RunGame(dir, "--headless --seed 3 --frames 60 --input " + dir + "/input.txt"));
  };
  // The paddle's left end stands at the wall: it is pushed to the right.
  const std::string d = "20 key 68 down\n", right = "20 key 39 down\n", none = "";
  const std::string arrows = "`tb10,\n", letters = "`tb10,\nrunfunct`KeyLeft=65;,\nrunfunct`KeyRight=68;,\n";
  const float still = paddleAfter(none, arrows);
  EXPECT_GT(paddleAfter(right, arrows), still + 1.0f) << "the arrow key moves the paddle by default";
  EXPECT_GT(paddleAfter(d, letters), still + 1.0f) << "D, bound to paddle right, moves it";
  EXPECT_EQ(paddleAfter(right, letters), still) << "the arrow key no longer does";
}

// --fullscreen and --windowed win over the settings (windowed here) and the player's
// options.
TEST(OptionsScenario, TheCommandLineChoosesFullScreenOrAWindow) {
  const std::string dir = CopyFolder(PELLIX_SOURCE_DIR "/tests/data/game", "options-display");
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`SaveOptions=1;,\n");
  struct Case {
    const char* arguments;
    const char* options;
    int32_t windowed;
  } cases[] = {
      {"", "`tb10,\n", 1},
      {"--fullscreen", "`tb10,\n", 0},
      {"", "`tb10,\nrunfunct`FullScreen=1;,\n", 0},
      {"--windowed", "`tb10,\nrunfunct`FullScreen=1;,\n", 1},
  };
  for (const Case& c : cases) {
    WriteFile(dir + "/options.txt", c.options);
    nlohmann::json state = RunGame(dir, std::string("--headless --frames 2 ") + c.arguments);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["engine"]["windowed"], c.windowed) << c.arguments << " " << c.options;
    EXPECT_EQ(state["vars"]["FullScreen"], 1 - c.windowed);
  }
}

// The game of tests/data/game with the screenshot key F12, pressed once, on the GL device.
nlohmann::json RunWithOneScreenshot(const std::string& dir) {
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`KeyShot=123;,\n");
  WriteFile(dir + "/input.txt", "10 key 123 down\n11 key 123 up\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The GL driver is unloaded before the program ends, and LeakSanitizer cannot name the
  // few blocks it leaves (the render scenarios do the same).
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string kept = asan ? asan : "";
  setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  nlohmann::json state = RunGame(dir, "--frames 20 --input " + dir + "/input.txt");
  if (asan)
    setenv("ASAN_OPTIONS", kept.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  return state;
}

TEST(OptionsScenario, TheScreenshotKeySavesThePictureWithAMessage) {
  const std::string dir = CopyFolder(PELLIX_SOURCE_DIR "/tests/data/game", "options-shot");
  nlohmann::json state = RunWithOneScreenshot(dir);
  ASSERT_FALSE(state.is_discarded());
  std::vector<std::string> shots;
  if (DIR* folder = opendir((dir + "/Screenshots").c_str())) {
    while (dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') shots.push_back(entry->d_name);
    closedir(folder);
  }
  ASSERT_EQ(shots.size(), 1u);
  // pellix-YYYY-MM-DD-HH-MM-SS.png
  EXPECT_EQ(shots[0].size(), std::string("pellix-2026-12-21-07-45-12.png").size()) << shots[0];
  EXPECT_EQ(shots[0].rfind("pellix-20", 0), 0u) << shots[0];
  const std::string png = ReadFile(dir + "/Screenshots/" + shots[0]);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("Screenshot saved as Screenshots/" + shots[0]),
            std::string::npos);
  bool shown = false;
  for (const nlohmann::json& m : state["messages"])
    shown = shown || m["text"].get<std::string>().find("Screenshot saved") != std::string::npos;
  EXPECT_TRUE(shown) << "a brief message says so";
}

// A Screenshots/ that is a link points at someone else's files: the picture is not
// written through it, and the log and the message say it could not be saved.
TEST(OptionsScenario, AScreenshotIsNotWrittenThroughALinkedFolder) {
  const std::string dir = CopyFolder(PELLIX_SOURCE_DIR "/tests/data/game", "options-shot-link");
  const std::string target = MakeTempFolder("options-shot-target");
  ASSERT_EQ(symlink(target.c_str(), (dir + "/Screenshots").c_str()), 0);
  nlohmann::json state = RunWithOneScreenshot(dir);
  ASSERT_FALSE(state.is_discarded());
  int32_t written = 0;
  if (DIR* folder = opendir(target.c_str())) {
    while (dirent* entry = readdir(folder)) written += entry->d_name[0] != '.';
    closedir(folder);
  }
  EXPECT_EQ(written, 0);
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("'Screenshots' is a symbolic link: nothing is written or removed through it"),
            std::string::npos);
  EXPECT_NE(log.find("Screenshot could not be saved as Screenshots/pellix-"), std::string::npos);
}
}  // namespace
