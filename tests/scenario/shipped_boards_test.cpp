// The shipped boards: full of things to hit, within what a board-set file and the engine's
// tables hold, harder from the first board of a set to its last, each set in its own look,
// and every board played for ten seconds with every piece staying inside its walls.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "content/board_file.h"
#include "game/game_world.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/shell.h"

namespace {
std::vector<std::string> BoardFiles() {
  std::vector<std::string> names;
  if (DIR* dir = opendir((ShippedContent() + "/Boards").c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".brd") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Destroyable(const Object& o) { return o.used == 1 && std::strstr(o.origact, "NFNL;") != nullptr; }
bool HardBlock(const Object& o) { return o.used == 1 && std::strstr(o.origact, "HBlock;") != nullptr; }

// What a board asks of a player: every hit its blocks take (a hard block two), more for a
// killer in the field and for a hard wall, ten for each piece the paddle is short of five,
// less for each ball beyond the first. tools/make_boards.py orders a set's boards by it.
int32_t Difficulty(const Board& board) {
  int32_t hits = 0, killers = 0, hardWalls = 0, paddle = 0, balls = 0;
  for (const Object& o : board.objects) {
    if (o.used != 1) continue;
    hits += Destroyable(o) + HardBlock(o);
    killers += std::strstr(o.origact, "Killer;") && o.z > 0.0f;
    hardWalls += std::strstr(o.origact, "HWall;") || std::strstr(o.origact, "H2Wall;");
    paddle += std::strstr(o.origact, "Paddle;") != nullptr;
    balls += std::strstr(o.origact, "Ball;") || std::strstr(o.origact, "Iball;");
  }
  return hits + 3 * killers + hardWalls + 10 * (5 - paddle) - 8 * (balls - 1);
}

struct Loaded {
  Loaded() {
    StartCleanEngine();
    CopyField(TheEngine().magic, "tb10");
    for (const std::string& file : BoardFiles())
      ReadBoardFile(TheEngine(), (ShippedContent() + "/Boards/" + file).c_str());
  }
};

TEST(ShippedBoards, AreManyFullAndWithinTheLimitsOfAFile) {
  const std::vector<std::string> files = BoardFiles();
  // A set beyond the ten slots is not loaded; two are left for the editor's saved copy
  // and a player's own set.
  EXPECT_GE(files.size(), 5u);
  EXPECT_LE(files.size(), static_cast<size_t>(kMaxBoardsets - 2));
  for (const std::string& file : files) {
    const std::string text = ReadFile(ShippedContent() + "/Boards/" + file);
    // The reader takes 900 records after the header line: a board past them would be
    // lost without a word.
    const size_t header = text.find('\n', text.find('`'));
    ASSERT_NE(header, std::string::npos) << file;
    EXPECT_LE(std::count(text.begin() + header + 1, text.end(), '\n'), 900) << file;
    size_t boards = 0;
    for (size_t at = text.find("\nboard`"); at != std::string::npos; at = text.find("\nboard`", at + 1))
      ++boards;
    EXPECT_LE(boards, static_cast<size_t>(kMaxBoards)) << file;
    EXPECT_NE(text.find("\nsetting`"), std::string::npos) << file << " has no look of its own";
  }

  Loaded loaded;
  std::vector<int32_t> pieces;
  for (int32_t s = 0; s < kMaxBoardsets; ++s) {
    const Boardset& set = TheEngine().world.boardsets[s];
    if (!set.used) continue;
    std::vector<int32_t> difficulty;
    for (const Board& board : set.boards) {
      if (!board.used) continue;
      int32_t count = 0, objects = 0;
      for (const Object& o : board.objects) {
        count += Destroyable(o);
        objects += o.used == 1;
      }
      EXPECT_GE(count, 30) << set.name << "/" << board.name;
      EXPECT_LT(objects, kMaxObjects) << set.name << "/" << board.name;
      pieces.push_back(count);
      difficulty.push_back(Difficulty(board));
    }
    // Harder as the set goes on: the first board is the easiest, and the second half of
    // the set asks more than the first.
    ASSERT_GE(difficulty.size(), 8u) << set.name;
    EXPECT_EQ(*std::min_element(difficulty.begin(), difficulty.end()), difficulty.front()) << set.name;
    const size_t half = difficulty.size() / 2;
    double early = 0.0, late = 0.0;
    for (size_t i = 0; i < difficulty.size(); ++i) (i < half ? early : late) += difficulty[i];
    EXPECT_GT(late / static_cast<double>(difficulty.size() - half), early / static_cast<double>(half))
        << set.name;
  }
  ASSERT_GE(pieces.size(), 100u);
  std::sort(pieces.begin(), pieces.end());
  EXPECT_GE(pieces[pieces.size() / 2], 60) << "the median board";
}

// Every set names a look whose pictures ship, and no two sets share one.
TEST(ShippedBoards, EverySetHasALookOfItsOwn) {
  Loaded loaded;
  std::vector<std::string> seen;
  for (int32_t s = 0; s < kMaxBoardsets; ++s) {
    if (!TheEngine().world.boardsets[s].used) continue;
    const BoardsetLook& look = TheEngine().world.looks[s];
    ASSERT_EQ(look.used, 1) << TheEngine().world.boardsets[s].name;
    std::vector<std::string> pictures = {look.floor, look.walls, look.backdrop};
    for (const char* block : {"block", "blockred", "blockblue", "blockgreen", "blockyellow", "blockpurple"})
      pictures.push_back(std::string(look.palette) + block);
    for (const std::string& picture : pictures)
      EXPECT_FALSE(ReadFile(ShippedContent() + "/Images/" + picture + ".png").empty()) << picture;
    for (const std::string& other : seen)
      EXPECT_NE(other, std::string(look.floor) + look.walls + look.backdrop);
    seen.push_back(std::string(look.floor) + look.walls + look.backdrop);
  }
  EXPECT_GE(seen.size(), 5u);
}

// Plays each board for 600 frames from its start, one after the other, steering the paddle
// under the nearest ball with the mouse and keeping the lives up, and notes any piece found outside the box
// of its board's walls (the killers' row is the near side).
struct TenSeconds {
  static constexpr int64_t kFramesABoard = 600;
  std::vector<std::pair<int32_t, int32_t>> boards;  // set, board
  size_t next = 0;
  int64_t startedAt = -1;
  bool done = false;
  int32_t framesChecked = 0;
  std::vector<std::string> outside;

  void StartNext(Engine& e, int64_t frame) {
    if (next >= boards.size()) {
      done = true;
      e.gamemode = 0;
      return;
    }
    e.inBoardset = boards[next].first;
    e.inBoard = boards[next].second;
    ++next;
    e.gamemode = 1;
    e.setFinished = 0;
    e.serve = 0;  // balls go at once
    CopyField(e.MessageQueue, "rlives.rscore.reload.");
    startedAt = frame;
  }
  void Check(Engine& e) {
    Board* board = CurrentBoard(e);
    // A board that was just cleared names the next one, whose pieces take their places
    // when its start is read from the queue in the coming frame.
    if (!board || std::strstr(e.MessageQueue, "reload.")) return;
    float left = 1e9f, right = -1e9f, far = -1e9f;
    for (const Object& o : board->objects)
      if (o.used == 1 && std::strcmp(o.name, "Wall") == 0 && std::strstr(o.origact, "Standalone;")) {
        left = std::fmin(left, o.x);
        right = std::fmax(right, o.x);
        far = std::fmax(far, o.z);
      }
    ++framesChecked;
    const ObjectTemplate* ball = nullptr;
    for (const Object& o : board->objects) {
      const ObjectTemplate* slot = LiveSlot(e, o);
      // The floor lies under the whole grid and the camera piece holds the eye.
      if (!slot || o.used != 1 || !std::strcmp(o.name, "Floor") || !std::strcmp(o.name, "Camera")) continue;
      if (slot->x < left - 0.5f || slot->x > right + 0.5f || slot->z < -0.5f || slot->z > far + 0.5f) {
        outside.push_back(std::string(e.world.boardsets[e.inBoardset].name) + "/" + board->name + ": " +
                          o.name + " at " + std::to_string(slot->x) + ", " + std::to_string(slot->z));
      }
      if (std::strstr(o.act, "Ball;") && (!ball || slot->z < ball->z)) ball = slot;
    }
    if (!ball) return;
    float sum = 0.0f;
    int32_t pieces = 0;
    for (const Object& o : board->objects)
      if (const ObjectTemplate* slot = LiveSlot(e, o); slot && std::strstr(o.act, "Paddle;")) {
        sum += slot->x;
        ++pieces;
      }
    if (pieces == 0) return;
    // Steered with the mouse, as a player does, toward the ball.
    const float want = std::fmax(left + 3.0f, std::fmin(right - 3.0f, ball->x));
    const float gap = want - sum / static_cast<float>(pieces);
    AddScriptedMotion(static_cast<int32_t>(std::fmax(-300.0f, std::fmin(300.0f, gap * 45.0f))), 0);
  }
  static void Step(int64_t frame, void* user) {
    TenSeconds& run = *static_cast<TenSeconds*>(user);
    Engine& e = TheEngine();
    if (run.done || frame < 5) return;
    if (run.startedAt < 0 || frame - run.startedAt >= kFramesABoard) return run.StartNext(e, frame);
    if (e.lives < 4) e.lives = 4;
    if (e.gamemode == 1 && frame > run.startedAt + 1) run.Check(e);
  }
};

TEST(ShippedBoards, EveryBoardPlaysTenSecondsWithEveryPieceInsideItsWalls) {
  const std::string dir = MakeTempFolder("ten-seconds");
  CopyShippedContent(dir);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  TenSeconds run;
  {
    Loaded loaded;
    for (int32_t s = 0; s < kMaxBoardsets; ++s)
      for (int32_t b = 0; b < kMaxBoards; ++b)
        if (TheEngine().world.boardsets[s].used && TheEngine().world.boardsets[s].boards[b].used)
          run.boards.emplace_back(s, b);
  }
  ASSERT_GE(run.boards.size(), 100u);
  StartCleanEngineWithoutDevice();
  RunnerOptions options{};
  options.headless = 1;
  options.frames = static_cast<int64_t>(run.boards.size() + 1) * TenSeconds::kFramesABoard + 10;
  options.fps = 60;
  options.seed = 1;
  ASSERT_EQ(RunPellix(options, TenSeconds::Step, &run), 0);
  EXPECT_TRUE(run.done) << "the run ended after " << run.next << " boards";
  EXPECT_GE(run.framesChecked, static_cast<int32_t>(run.boards.size()) * 500);
  std::string report;
  for (size_t i = 0; i < run.outside.size() && i < 20; ++i) report += run.outside[i] + "\n";
  EXPECT_TRUE(run.outside.empty()) << run.outside.size() << " times a piece stood outside its walls:\n"
                                   << report;
}
}  // namespace
