// The replay folder: the newest replays and the best of each board set are kept, the
// rest removed; files still being written are no replays.
#include "program/replay_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "test_support.h"

namespace {
void WriteReplay(int number, const char* set, int score) {
  char path[64];
  std::snprintf(path, sizeof(path), "Replays/game-%06d.pxr", number);
  WriteFile(path, "pellix replay 1\nversion 1.0.0\nboardset " + std::string(set) + "\nboardhash 0\nscore " +
                      std::to_string(score) + "\nframes 0\nframes\nend of replay\n");
}

bool Kept(int number) {
  char path[64];
  std::snprintf(path, sizeof(path), "Replays/game-%06d.pxr", number);
  struct stat info;
  return stat(path, &info) == 0;
}

TEST(ReplayFolder, KeepsTheNewestAndTheBestOfEachSet) {
  const std::string folder = MakeTempFolder("replay-folder");
  ScopedFolder in(folder);
  ASSERT_EQ(mkdir("Replays", 0755), 0);
  // 26 games: set A scores its best (900) in game 2 and ties it in game 4; set B in game 5.
  for (int n = 1; n <= 26; ++n) {
    const bool b = n % 5 == 0;
    int score = 100 + n;
    if (n == 2 || n == 4) score = 900;
    if (n == 5) score = 950;
    WriteReplay(n, b ? "B" : "A", score);
  }
  WriteFile("Replays/game-000027.pxr.tmp-abc123", "being written");
  EXPECT_EQ(HighestReplayNumber(TheEngine()), 26);
  EXPECT_EQ(PruneReplayFolder(TheEngine(), 20), 4);  // games 1, 2, 3 and 6
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(Kept(n), n >= 7 || n == 4 || n == 5) << "game " << n;
  struct stat info;
  EXPECT_EQ(stat("Replays/game-000027.pxr.tmp-abc123", &info), 0);

  ReplayListEntry list[40];
  ASSERT_EQ(ListReplays(TheEngine(), list, 40), 22);
  EXPECT_EQ(std::string(list[0].path), "Replays\\game-000026.pxr");
  EXPECT_EQ(list[0].header.score, 126);
}

// A folder with more replays than one listing holds is judged by all of them: the next
// game is numbered past the highest there (so no kept replay is overwritten), the list
// shows the newest, and pruning, the newest listing at a time, keeps the best of the set
// however old it is.
TEST(ReplayFolder, AFolderOfMoreReplaysThanAListingIsJudgedByAllOfThem) {
  const std::string folder = MakeTempFolder("replay-folder-full");
  ScopedFolder in(folder);
  ASSERT_EQ(mkdir("Replays", 0755), 0);
  constexpr int kGames = 3000;
  for (int n = 1; n <= kGames; ++n) WriteReplay(n, "A", n == 7 ? 90000 : n);  // game 7 the best
  EXPECT_EQ(HighestReplayNumber(TheEngine()), kGames);
  static ReplayListEntry list[kMaxListedReplays];
  ASSERT_EQ(ListReplays(TheEngine(), list, kMaxListedReplays), kMaxListedReplays);
  int32_t inOrder = 0;  // the newest first, one after another
  for (int k = 0; k < kMaxListedReplays; ++k) {
    char path[64];
    std::snprintf(path, sizeof(path), "Replays\\game-%06d.pxr", kGames - k);
    inOrder += std::strcmp(list[k].path, path) == 0;
  }
  EXPECT_EQ(inOrder, kMaxListedReplays);
  int removed = 0;
  for (int round = 0; round < 20; ++round) removed += PruneReplayFolder(TheEngine(), 20);
  EXPECT_EQ(removed, kGames - 21);
  std::string wrong;  // the games kept that should have gone, or gone that should be kept
  for (int n = 1; n <= kGames; ++n)
    if (Kept(n) != (n == 7 || n > kGames - 20)) wrong += " " + std::to_string(n);
  EXPECT_EQ(wrong, "");
}
}  // namespace
