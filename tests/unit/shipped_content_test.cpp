// The shipped content behind the working folder: reads fall back to it, writes never go
// there, folder listings merge both with the working folder's entry winning, and the
// engine loads settings, textures and board sets through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/asset_loading.h"
#include "content/engine_file.h"
#include "platform/files.h"
#include "test_support.h"

namespace {
struct ShippedContent : ::testing::Test {
  std::string work = MakeTempFolder("shipped-work");
  std::string shipped = MakeTempFolder("shipped-content");
  ScopedFolder inWork{work};
  void SetUp() override { SetShippedDataFolder(shipped.c_str()); }
  void TearDown() override { SetShippedDataFolder(""); }
};

std::string ReadData(const char* path) {
  FILE* file = OpenDataFile(path, "rb");
  if (!file) return "(none)";
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::vector<std::string> Names(const char* folder, int32_t maxEntries = kMaxFolderEntries) {
  static FolderEntry entries[kMaxFolderEntries];
  const int32_t count = ListFolder(folder, entries, maxEntries);
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) names.push_back(entries[i].name);
  return names;
}

TEST_F(ShippedContent, ReadsComeFromTheWorkingFolderFirstThenTheShippedOne) {
  struct Case {
    const char* path;     // as the game names it
    const char* working;  // null: not in the working folder
    const char* inShipped;
    const char* expected;
  } cases[] = {
      {"settings.txt", nullptr, "shipped", "shipped"},
      {"Themes\\Default.txt", nullptr, "shipped theme", "shipped theme"},
      {"Highscore.txt", "mine", "shipped scores", "mine"},
      {"Boards\\Boardsaved.brd", "my board", nullptr, "my board"},
      {"Log.txt", nullptr, nullptr, "(none)"},
  };
  mkdir((work + "/Themes").c_str(), 0755);
  mkdir((work + "/Boards").c_str(), 0755);
  mkdir((shipped + "/Themes").c_str(), 0755);
  mkdir((shipped + "/Boards").c_str(), 0755);
  for (const Case& c : cases) {
    char host[256];
    HostPath(c.path, host, sizeof(host));
    if (c.working) WriteFile(work + "/" + host, c.working);
    if (c.inShipped) WriteFile(shipped + "/" + host, c.inShipped);
  }
  for (const Case& c : cases) EXPECT_EQ(ReadData(c.path), c.expected) << c.path;

  // Without a shipped folder only the working folder counts, as in a plain game folder.
  SetShippedDataFolder("");
  EXPECT_EQ(ReadData("settings.txt"), "(none)");
  EXPECT_EQ(ReadData("Highscore.txt"), "mine");
}

TEST_F(ShippedContent, WritesGoToTheWorkingFolderAndLeaveTheShippedFilesAlone) {
  mkdir((work + "/Boards").c_str(), 0755);
  mkdir((shipped + "/Boards").c_str(), 0755);
  WriteFile(shipped + "/Log.txt", "shipped log");
  WriteFile(shipped + "/Boards/Boardsaved.brd", "shipped board");

  FILE* log = OpenDataFile("Log.txt", "wb");
  ASSERT_NE(log, nullptr);
  std::fputs("new log", log);
  std::fclose(log);
  const char board[] = "saved board";
  ASSERT_EQ(ReplaceFileAtomically("Boards\\Boardsaved.brd", board, sizeof(board) - 1), 1);

  EXPECT_EQ(ReadFile(work + "/Log.txt"), "new log");
  EXPECT_EQ(ReadFile(work + "/Boards/Boardsaved.brd"), "saved board");
  EXPECT_EQ(ReadFile(shipped + "/Log.txt"), "shipped log");
  EXPECT_EQ(ReadFile(shipped + "/Boards/Boardsaved.brd"), "shipped board");
  EXPECT_EQ(ReadData("Boards\\Boardsaved.brd"), "saved board");
}

TEST_F(ShippedContent, ListingsMergeBothFoldersSortedByNameTheWorkingEntryWinning) {
  mkdir((work + "/Boards").c_str(), 0755);
  mkdir((shipped + "/Boards").c_str(), 0755);
  mkdir((shipped + "/Boards/Old").c_str(), 0755);
  WriteFile(shipped + "/Boards/01-Tutorial.brd", "t");
  WriteFile(shipped + "/Boards/02-Classic.brd", "shipped classic");
  WriteFile(work + "/Boards/02-Classic.brd", "my classic");
  WriteFile(work + "/Boards/Boardsaved.brd", "b");

  const std::vector<std::string> expected = {
      ".", "..", "01-Tutorial.brd", "02-Classic.brd", "Boardsaved.brd", "Old"};
  EXPECT_EQ(Names("Boards\\"), expected);
  EXPECT_EQ(Names("Boards"), expected);
  EXPECT_EQ(ReadData("Boards\\02-Classic.brd"), "my classic");
  EXPECT_EQ(Names("Boards\\", 3).size(), 3u);

  // An entry of the shipped folder keeps its kind.
  FolderEntry entries[16];
  const int32_t count = ListFolder("Boards\\", entries, 16);
  ASSERT_EQ(count, 6);
  EXPECT_EQ(entries[5].attributes & kAttributeDirectory, kAttributeDirectory);
  EXPECT_EQ(entries[2].attributes & kAttributeDirectory, 0u);

  // A folder only the shipped content has lists whole; one neither has lists empty.
  mkdir((shipped + "/Images").c_str(), 0755);
  WriteFile(shipped + "/Images/ball.png", "x");
  EXPECT_EQ(Names("Images\\"), (std::vector<std::string>{".", "..", "ball.png"}));
  EXPECT_TRUE(Names("Objects\\").empty());

  SetShippedDataFolder("");
  EXPECT_EQ(Names("Boards\\"), (std::vector<std::string>{".", "..", "02-Classic.brd", "Boardsaved.brd"}));
}

// A folder with more entries than a listing holds lists the first names of all of them,
// both folders together, whatever order the file system gives them in, and the log says
// how many were left out: a crowded working folder cannot push out what sorts before it.
TEST_F(ShippedContent, AFullListingKeepsTheFirstNamesOfAllEntriesAndSaysSo) {
  StartCleanEngine();
  mkdir((work + "/Images").c_str(), 0755);
  mkdir((shipped + "/Images").c_str(), 0755);
  std::vector<std::string> all = {".", ".."};
  for (int i = 0; i < kMaxFolderEntries + 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "img%05d.png", i);
    WriteFile(work + "/Images/" + name, "");
    all.push_back(name);
  }
  WriteFile(shipped + "/Images/Ball.png", "shipped");  // sorts before every "img"
  WriteFile(shipped + "/Images/img00000.png", "the working folder's wins");
  all.push_back("Ball.png");
  std::sort(all.begin(), all.end());
  all.resize(kMaxFolderEntries);
  EXPECT_EQ(Names("Images\\"), all);
  EXPECT_NE(
      std::string(TheEngine().ListLog)
          .find("'Images\\' holds more entries than the 4096 listed: the 103 last by name are left out"),
      std::string::npos)
      << TheEngine().ListLog;
  EXPECT_EQ(ReadData("Images\\img00000.png"), "");
}

// The engine's own readers, from an empty working folder in front of the game's content.
TEST_F(ShippedContent, TheEngineLoadsSettingsTexturesAndBoardSetsThroughIt) {
  StartCleanEngine();
  SetShippedDataFolder(::ShippedContent().c_str());
  mkdir((work + "/Boards").c_str(), 0755);
  std::string mine = ReadFile(PELLIX_SOURCE_DIR "/tests/data/game/Boards/Game.brd");
  ASSERT_NE(mine.find("Game test"), std::string::npos);
  WriteFile(work + "/Boards/Mine.brd", mine);

  StartGameLog();
  Engine& e = TheEngine();
  ReadEngineFile(e, "settings.txt");
  EXPECT_EQ(e.deviceWidth, 1024);
  LoadAssetFolder(e, "Images\\");
  LoadAssetFolder(e, "Boards\\");

  int32_t decoded = 0;
  for (int32_t i = 0; i < kMaxTextures; ++i)
    if (e.world.textures[i]) ++decoded;
  EXPECT_GT(decoded, 30) << "the shipped images decode from the shipped folder";
  std::vector<std::string> sets;
  for (const Boardset& set : e.world.boardsets)
    if (set.used) sets.push_back(set.name);
  EXPECT_EQ(sets, (std::vector<std::string>{"Tutorial", "Classic", "Arena", "Glacier", "Volcano", "Nebula",
                                            "Game test"}));
  // The log went to the working folder, the shipped one has none.
  EXPECT_NE(ReadFile(work + "/Log.txt").find("Loading File 'settings.txt'"), std::string::npos);
  struct stat info;
  EXPECT_NE(stat((::ShippedContent() + "/Log.txt").c_str(), &info), 0);
}
}  // namespace
