// The replay folder: the newest replays and the best of each board set are kept, the
// rest removed; files still being written are no replays.
#include "core/replay_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  EXPECT_EQ(HighestReplayNumber(), 26);
  EXPECT_EQ(PruneReplayFolder(20), 4);  // games 1, 2, 3 and 6
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(Kept(n), n >= 7 || n == 4 || n == 5) << "game " << n;
  struct stat info;
  EXPECT_EQ(stat("Replays/game-000027.pxr.tmp-abc123", &info), 0);

  ReplayListEntry list[40];
  ASSERT_EQ(ListReplays(list, 40), 22);
  EXPECT_EQ(std::string(list[0].path), "Replays\\game-000026.pxr");
  EXPECT_EQ(list[0].header.score, 126);
}
}  // namespace
