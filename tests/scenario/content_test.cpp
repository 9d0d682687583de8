// The content that ships with the game: it loads without complaints, every texture it or
// the engine asks for exists, every script runs, every board can be played, and the first
// tutorial board can be played to its end.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "content/board_file.h"
#include "content/engine_file.h"
#include "game/game_world.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/shell.h"
#include "script/interpreter.h"
#include "script/script_variables.h"

namespace {
// The shipped content, as the repository holds it.
const std::string& Assets() { return ShippedContent(); }

std::string CopyAssets() {
  std::string dir = MakeTempFolder("content");
  std::string command = "cp -r '" + Assets() + "/.' '" + dir + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

// The fields of every record with the given keyword in an engine text file.
std::vector<std::vector<std::string>> Records(const std::string& text, const std::string& keyword) {
  std::vector<std::vector<std::string>> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t tick = line.find('`');
    if (tick == std::string::npos || line.substr(0, tick) != keyword) continue;
    std::vector<std::string> fields;
    std::string rest = line.substr(tick + 1), field;
    std::istringstream parts(rest);
    while (std::getline(parts, field, ',')) fields.push_back(field);
    out.push_back(fields);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(Content, StartUpWithTheShippedContentLogsNoProblem) {
  std::string dir = CopyAssets();
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 30 --fps 60", &out), 0) << out;
  std::string log = ReadFile(dir + "/Log.txt");
  // The first start has no high-score file yet; that is the one expected complaint.
  const char* bad[] = {"Not found", "Unknown",    "unknown",  "Error",      "error",
                       "FATAL",     "unopenable", "made for", "Castle file"};
  for (const char* word : bad) EXPECT_EQ(log.find(word), std::string::npos) << word << "\n" << log;
  EXPECT_NE(log.find("Loading Board Set 'Tutorial'"), std::string::npos);
  EXPECT_NE(log.find("Loading Board Set 'Classic'"), std::string::npos);
}

TEST(Content, EveryTextureTheGameAsksForExists) {
  std::set<std::string> have;
  for (const std::string& file : FilesIn(Assets() + "/Images"))
    have.insert(Lower(file.substr(0, file.find_first_of("+."))));
  std::set<std::string> wanted = {"loadpan",      "dxlogo",     "tblogo",    "gear",       "arrow",
                                  "arrowdwn",     "buttup",     "buttdwn",   "buttsel",    "box",
                                  "pann",         "bonusscore", "bonusball", "bonusiball", "bonuskiller",
                                  "bonusnextlev", "bonuscount", "bonuslife", "debri",      "explosion",
                                  "explosion2",   "marble"};
  std::string theme = ReadFile(Assets() + "/Themes/Default.txt");
  for (auto& pan : Records(theme, "pan"))
    if (pan.size() > 4 && !pan[4].empty()) wanted.insert(Lower(pan[4]));
  for (auto& w : Records(theme, "\tp")) wanted.insert(Lower(w.at(4)));
  for (auto& w : Records(theme, "\to"))
    if (w.size() > 6 && !w[6].empty()) wanted.insert(Lower(w[6]));
  for (const std::string& file : FilesIn(Assets() + "/Objects")) {
    if (file.size() < 4 || file.substr(file.size() - 4) != ".wob") continue;
    for (auto& part : Records(ReadFile(Assets() + "/Objects/" + file), "xfile")) {
      wanted.insert(Lower(part.at(8)));
      std::string mesh = part.at(7);
      bool meshThere = false;
      for (const std::string& f : FilesIn(Assets() + "/Objects")) meshThere |= Lower(f) == Lower(mesh) + ".x";
      EXPECT_TRUE(meshThere) << file << " wants mesh " << mesh;
    }
  }
  for (const char* mesh : {"part", "spart", "espart", "hqpart"})
    EXPECT_TRUE(std::ifstream(Assets() + "/Objects/" + mesh + ".x").good()) << mesh;
  for (const std::string& name : wanted) EXPECT_TRUE(have.count(name)) << "no texture " << name;
}

TEST(Content, EveryThemeScriptRunsWithoutUnknownFunctions) {
  std::string dir = CopyAssets();
  ScopedFolder in(dir);
  StartCleanEngine();
  Engine& e = TheEngine();
  ReadEngineFile(e, "Themes\\Default.txt");
  e.ListLog[0] = '\0';
  int scripts = 0;
  for (Panel& p : e.themes[0].panels) {
    if (p.script[0]) {
      RunScript(e, p.script);
      ++scripts;
    }
    for (Widget& w : p.widgets)
      if (w.kind == WidgetButton && w.script[0]) {
        RunScript(e, w.script);
        ++scripts;
      }
  }
  EXPECT_GT(scripts, 30);
  EXPECT_EQ(std::strstr(e.ListLog, "unknown"), nullptr) << e.ListLog;
}

TEST(Content, EveryShippedBoardHasAPaddleABallAndBlocksToClear) {
  std::string dir = CopyAssets();
  ScopedFolder in(dir);
  StartCleanEngine();
  CopyField(TheEngine().magic, "tb10");
  int boards = 0;
  for (const std::string& file : FilesIn(dir + "/Boards"))
    ReadBoardFile(TheEngine(), ("Boards\\" + file).c_str());
  for (const Boardset& set : TheEngine().world.boardsets) {
    if (!set.used) continue;
    EXPECT_STRNE(set.name, "");
    EXPECT_STRNE(set.desc, "");
    for (const Board& b : set.boards) {
      if (!b.used) continue;
      ++boards;
      int paddles = 0, balls = 0, blocks = 0, walls = 0;
      for (const Object& o : b.objects) {
        if (!o.used) continue;
        paddles += std::strstr(o.act, "Paddle;") != nullptr;
        balls += std::strstr(o.act, "Ball;") != nullptr || std::strstr(o.act, "Iball;") != nullptr;
        bool nfnl = std::strstr(o.act, "NFNL;") != nullptr;
        blocks += nfnl && (std::strstr(o.act, "Dest;") || std::strstr(o.act, "HBlock;"));
        // Every block must be destroyable, or the board stays open for a minute.
        EXPECT_FALSE(nfnl && !std::strstr(o.act, "Dest;") && !std::strstr(o.act, "HBlock;")) << b.name;
        walls += o.z == 15 && std::strcmp(o.name, "Wall") == 0;
      }
      EXPECT_GE(paddles, 1) << b.name;
      EXPECT_GE(balls, 1) << b.name;
      EXPECT_GE(blocks, 1) << b.name;
      EXPECT_EQ(walls, 16) << b.name << ": the far wall of the arena";
      EXPECT_STRNE(b.name, "");
      EXPECT_STRNE(b.desc, "");
    }
  }
  EXPECT_GE(boards, 100);
  int sets = 0;
  for (const Boardset& set : TheEngine().world.boardsets) sets += set.used == 1;
  EXPECT_GE(sets, 5);
}

// The ball's middle stays between the side walls of the paddle's row: the inside of the
// board's arena.
struct Span {
  float lo = 1.0f, hi = 48.0f;
};
Span SideWalls(const Board& board, float row) {
  float left = 1e9f, right = -1e9f;
  for (const Object& o : board.objects)
    if (o.used && o.z == row && std::strcmp(o.name, "Wall") == 0) {
      left = std::fmin(left, o.x);
      right = std::fmax(right, o.x);
    }
  return left < right ? Span{left + 1.0f, right - 1.0f} : Span{};
}

// The x where a ball at (x, z) moving (vx, vz) reaches row `row`, bouncing off the side
// walls (the ball's middle stays within `span`); the x velocity it has there comes back
// in *vxThere.
float Reach(const Span& walls, float x, float z, float vx, float vz, float row, float* vxThere) {
  const float lo = walls.lo, hi = walls.hi, span = hi - lo;
  float unfolded = x - lo + vx / vz * (row - z);
  float m = std::fmod(unfolded, 2.0f * span);
  if (m < 0.0f) m += 2.0f * span;
  bool mirrored = m > span;
  if (vxThere) *vxThere = mirrored ? -vx : vx;
  return lo + (mirrored ? 2.0f * span - m : m);
}

// Keeps the paddle under the ball with the mouse and meets it with the piece whose bounce
// sends it at a block that still stands, the nearest first; the paddle comes to rest
// before the ball arrives, since its motion at the hit bends the bounce.
void Steer(Engine& e) {
  const Board& board = e.world.boardsets[e.inBoardset].boards[e.inBoard < 40 ? e.inBoard : 0];
  const ObjectTemplate* ball = nullptr;
  float paddleSum = 0.0f, paddleRow = 1.0f;
  int paddlePieces = 0;
  for (const Object& o : board.objects) {
    if (o.link >= kMaxLiveSlots || !e.world.liveSlots[o.link].used) continue;
    const ObjectTemplate& slot = e.world.liveSlots[o.link];
    bool isBall = std::strstr(o.act, "Ball;") || std::strstr(o.act, "Iball;");
    // The ball to meet: the first to reach the paddle row.
    auto arrival = [](const ObjectTemplate& b) { return b.vz < 0.0f ? b.z / -b.vz : 1e9f + b.z; };
    if (isBall && (!ball || arrival(slot) < arrival(*ball))) ball = &slot;
    if (std::strstr(o.act, "Paddle;")) {
      paddleSum += slot.x;
      paddleRow = slot.z;
      ++paddlePieces;
    }
  }
  if (!ball || paddlePieces == 0) return;
  // The pieces stand side by side: their mean is the paddle's middle.
  const float paddleX = paddleSum / static_cast<float>(paddlePieces);
  const float hitRow = paddleRow + 1.0f;
  const Span walls = SideWalls(board, paddleRow);
  float want = ball->x;
  if (ball->vz < 0.0f) {
    float vxAtHit = 0.0f;
    float meet = Reach(walls, ball->x, ball->z, ball->vx, ball->vz, hitRow, &vxAtHit);
    float best = 1e9f;
    int bestPiece = 2;
    for (const Object& o : board.objects) {
      bool block = std::strstr(o.act, "Dest;") || std::strstr(o.act, "HBlock;");
      if (!block || o.link >= kMaxLiveSlots || !e.world.liveSlots[o.link].used) continue;
      // The end pieces are left alone: a ball that comes in at an angle can slip past them.
      for (int piece = 1; piece < 4; ++piece) {
        float vx = std::fmax(-0.9f, std::fmin(0.9f, (piece - 2) / 2.0f + vxAtHit / 1.5f));
        float x = Reach(walls, std::floor(meet + 0.5f), hitRow, vx, std::sqrt(1 - vx * vx), o.z, nullptr);
        // A near block is worth more than a far one hit as closely.
        float miss = std::fabs(x - o.x) + 0.02f * (o.z - hitRow);
        if (miss < best) {
          best = miss;
          bestPiece = piece;
        }
      }
    }
    want = std::floor(meet + 0.5f) - static_cast<float>(bestPiece - 2);
    want = std::fmax(walls.lo + 2.0f, std::fmin(walls.hi - 2.0f, want));
  }
  float gap = want - paddleX;
  bool arriving = ball->vz < 0.0f && ball->z - hitRow < 3.0f;
  if (arriving && std::fabs(gap) < 0.4f) return;  // at rest for the hit
  AddScriptedMotion(static_cast<int32_t>(std::fmax(-300.0f, std::fmin(300.0f, gap * 45.0f))), 0);
}

// Plays like a careful player: clicks "New Game" in the main menu, then steers.
struct Autopilot {
  int64_t firstBoardCleared = -1;
  int32_t livesLost = 0;    // while the first board was in play
  int32_t scoreByPlay = 0;  // points on the first board before its minute ran out
  static void Step(int64_t frame, void* user) {
    Autopilot& pilot = *static_cast<Autopilot*>(user);
    Engine& e = TheEngine();
    // The New Game button of the main menu, in device pixels of the 1024 x 768 window.
    if (frame == 5) e.mouse.SetPosition(511, 345);
    if (frame == 6) SetScriptedButton(0, 1);
    if (frame == 7) SetScriptedButton(0, 0);
    if (e.gamemode != 1) return;
    // A waiting ball is served with Space (down one frame, up the next).
    SetScriptedKey(0x20, GetScriptValue(e, "Serving") == 1 && (frame & 1) == 0);
    if (e.inBoard == 1 && pilot.firstBoardCleared < 0) pilot.firstBoardCleared = frame;
    if (pilot.firstBoardCleared < 0) {
      pilot.livesLost = 4 - e.lives;
      if (e.boardTime < 59.0f) pilot.scoreByPlay = e.score;
    }
    Steer(e);
  }
};

TEST(Content, TheFirstTutorialBoardCanBePlayedToItsEnd) {
  std::string dir = CopyAssets();
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  // RunPellix starts its engine afresh: what an earlier test's engine holds goes back first.
  StartCleanEngineWithoutDevice();
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 60 * 70;  // the board ends within a minute whatever happens
  options.fps = 60;
  options.seed = 1;
  Autopilot pilot;
  ASSERT_EQ(RunPellix(options, Autopilot::Step, &pilot), 0);
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("Board[0]'First Steps' Loaded"), std::string::npos);
  EXPECT_NE(log.find("Board[1]'Hard Walls' Loaded"), std::string::npos) << log.substr(log.size() - 2000);
  ASSERT_GT(pilot.firstBoardCleared, 0);
  // The pilot kept the ball in play and broke blocks with it; what was left when the
  // board's minute ran out exploded and ended the board.
  EXPECT_EQ(pilot.livesLost, 0);
  EXPECT_GE(pilot.scoreByPlay, 3 * 10);
}

// The sideways speed of a ball leaving the paddle at x, row that reaches a block soonest
// on a straight line; false when no block stands.
bool AimAtABlock(const Engine& e, const Board& board, const Span& walls, float x, float row, float* bestVx) {
  const Object* target = nullptr;
  float bestCost = 1e9f;
  for (const Object& o : board.objects) {
    bool block = std::strstr(o.act, "Dest;") || std::strstr(o.act, "HBlock;");
    if (!block || o.link >= kMaxLiveSlots || !e.world.liveSlots[o.link].used) continue;
    for (float vx = -0.85f; vx <= 0.85f; vx += 0.01f) {
      float vz = std::sqrt(1 - vx * vx);
      float at = Reach(walls, x, row, vx, vz, o.z - 0.5f, nullptr);
      // Straight on counts most; a block the line only touches is worth little.
      float miss = std::fabs(at - o.x);
      float cost = (o.z - row) / vz + (miss < 0.35f ? 0.0f : 100.0f + miss);
      if (cost < bestCost) {
        bestCost = cost;
        *bestVx = vx;
        target = &o;
      }
    }
  }
  return target != nullptr;
}

// The pilot of the whole-set run, a quick and exact hand working on the paddle itself:
// it takes the paddle's middle under the ball (at most a cell and a half a frame) and, as
// the ball arrives, gives the paddle the sideways motion that bends the bounce toward the
// lowest block still standing, as a player does by moving the mouse at the hit.
void SteerByHand(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  const ObjectTemplate* ball = nullptr;
  float paddleSum = 0.0f, paddleRow = 1.0f;
  int paddlePieces = 0;
  auto arrival = [](const ObjectTemplate& b) { return b.vz < 0.0f ? b.z / -b.vz : 1e9f + b.z; };
  for (const Object& o : board->objects) {
    if (o.link >= kMaxLiveSlots || !e.world.liveSlots[o.link].used) continue;
    const ObjectTemplate& slot = e.world.liveSlots[o.link];
    bool isBall = std::strstr(o.act, "Ball;") || std::strstr(o.act, "Iball;");
    if (isBall && (!ball || arrival(slot) < arrival(*ball))) ball = &slot;
    if (std::strstr(o.act, "Paddle;")) {
      paddleSum += slot.x;
      paddleRow = slot.z;
      ++paddlePieces;
    }
  }
  if (!ball || paddlePieces == 0) return;
  const float paddleX = paddleSum / static_cast<float>(paddlePieces);
  const float hitRow = paddleRow + 1.0f;
  const Span walls = SideWalls(*board, paddleRow);
  float want = ball->x, spin = 0.0f;
  if (ball->vz < 0.0f) {
    float vxAtHit = 0.0f;
    want = Reach(walls, ball->x, ball->z, ball->vx, ball->vz, hitRow, &vxAtHit);
    float bestVx = 0.0f;
    if (AimAtABlock(e, *board, walls, want, hitRow, &bestVx)) {
      // The middle piece adds nothing of its own: the bounce is the ball's drift and the
      // paddle's motion.
      spin = (bestVx - vxAtHit / 1.5f) / (0.1f * 60.0f);
    }
  }
  // The arrow that skips the board is let fall past: the paddle steps aside, or, when the
  // ball comes down first, meets it with the end piece away from the arrow. The arrow
  // drifts sideways as it falls (its x speed keeps 95 % a frame): it is dodged where it
  // lands.
  const float ballFrames = ball->vz < 0.0f ? (ball->z - hitRow) / (-ball->vz * 10.0f / 60.0f) : 1e9f;
  float endPiece = 0.0f;   // -1 or 1: the ball meets that end of the paddle
  float lowArrow = -1.0f;  // where an arrow near the paddle row lands
  for (const Bonus& b : e.world.bonuses) {
    if (b.type != 5 || b.z > 20.0f) continue;
    // It falls faster and faster, about 0.0075 units a frame more each frame, to at most
    // 0.8 a frame.
    float v = std::fmax(-b.vz, 0.0f), drop = std::fmax(b.z - 1.0f, 0.0f);
    float bonusFrames = (std::sqrt(v * v + 2.0f * 0.0075f * drop) - v) / 0.0075f;
    const float x = b.x + b.vx * (1.0f - std::pow(0.95f, bonusFrames)) / 0.05f;
    if (b.z <= 8.0f) lowArrow = x;
    if (std::fabs(x - want) > 3.5f) continue;
    if (ballFrames >= bonusFrames - 3.0f) {
      want = x + (want >= x ? 4.0f : -4.0f);
    } else {
      endPiece = want >= x ? -1.0f : 1.0f;
    }
  }
  if (endPiece != 0.0f) {
    spin -= endPiece / (0.1f * 60.0f);
    want -= 2.0f * endPiece;
  }
  // As an arrow comes low the paddle keeps to its roomier side, where no wall holds it
  // under the arrow (the arena is narrow); it crosses while the arrow is high.
  if (lowArrow >= 0.0f) {
    const bool right = lowArrow - walls.lo < walls.hi - lowArrow;
    want = right ? std::fmax(want, lowArrow + 3.5f) : std::fmin(want, lowArrow - 3.5f);
  }
  want = std::fmax(walls.lo + 2.0f, std::fmin(walls.hi - 2.0f, want));
  float step = std::fmax(-1.5f, std::fmin(1.5f, want - paddleX));
  bool arriving = ball->vz < 0.0f && ball->z - hitRow < 0.6f;
  for (const Object& o : board->objects) {
    if (o.link >= kMaxLiveSlots || !std::strstr(o.act, "Paddle;")) continue;
    ObjectTemplate& piece = e.world.liveSlots[o.link];
    piece.x += step;
    piece.vx = arriving ? spin : 0.0f;
  }
}

// Plays every board of every shipped set in turn, as the set's Play button starts it, and
// notes for each board whether the pilot cleared it within its minute and how many balls
// it lost. A lost ball is given back at once, so one hard board does not end the run.
struct SetPilot {
  struct Result {
    std::string name;
    bool cleared = false;
    int32_t livesLost = 0;
    float seconds = 0.0f;  // how long the board lasted
    int32_t standing = 0;  // blocks left when it ended
  };
  std::vector<Result> results;
  int32_t set = -1, board = -1;
  float lastBoardTime = 0.0f;
  bool done = false;

  // Whether board `index` of the set being played still has a block standing.
  bool StandingBlocks(Engine& e, int32_t index) const {
    if (index < 0 || index >= kMaxBoards) return false;
    const Board* b = &e.world.boardsets[set].boards[index];
    for (const Object& o : b->objects)
      if (o.used && o.link < kMaxLiveSlots && e.world.liveSlots[o.link].used && std::strstr(o.act, "NFNL;"))
        return true;
    return false;
  }
  void StartSet(Engine& e, int32_t s) {
    set = s;
    board = 0;
    e.inBoardset = s;
    e.inBoard = 0;
    e.inPan = 2;
    e.gamemode = 1;
    e.setFinished = 0;
    e.lives = 4;
    e.serve = 0;  // a pilot serves at once
    CopyField(e.MessageQueue, "rlives.rscore.reload.");
  }
  // The board just left: cleared by play when no block stands and its minute had not run
  // out. Its pieces still hold their slots until the next board starts.
  void CloseBoard(Engine& e) {
    Result& r = results.back();
    r.cleared = r.cleared || (lastBoardTime <= 60.0f && !StandingBlocks(e, board));
    r.seconds = lastBoardTime;
  }
  static void Step(int64_t frame, void* user) {
    SetPilot& p = *static_cast<SetPilot*>(user);
    Engine& e = TheEngine();
    if (p.done || frame < 5) return;
    if (p.set < 0) {
      e.mouse.SetPosition(511, 383);
      p.StartSet(e, 0);
      return;
    }
    if (e.gamemode != 1) return;
    if (e.inBoard != p.board || e.setFinished) {
      if (!p.results.empty()) p.CloseBoard(e);
      if (e.setFinished) {
        int32_t next = p.set + 1;
        while (next < kMaxBoardsets && !e.world.boardsets[next].used) ++next;
        if (next >= kMaxBoardsets) {
          p.done = true;
          e.gamemode = 0;
          return;
        }
        p.StartSet(e, next);
        return;
      }
      p.board = e.inBoard;
    }
    const Board* b = CurrentBoard(e);
    if (b && b->used &&
        (p.results.empty() ||
         p.results.back().name != std::string(e.world.boardsets[p.set].name) + "/" + b->name)) {
      Result r;
      r.name = std::string(e.world.boardsets[p.set].name) + "/" + b->name;
      p.results.push_back(r);
    }
    if (p.results.empty()) return;
    p.lastBoardTime = e.boardTime;
    if (e.lives < 4 && e.lives >= -1) {
      p.results.back().livesLost += 4 - e.lives;
      e.lives = 4;
    }
    SteerByHand(e);
  }
};

// The boards are full: a board is a round of a minute, after which what still stands
// explodes. The pilot plays each to its end; it clears the first board of every set
// without losing a ball, as a new player would, and more than half of all the boards.
TEST(Content, ThePilotPlaysEveryBoardToItsEndAndClearsEachSetsFirst) {
  std::string dir = CopyAssets();
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 110 * 62 * 60;
  options.fps = 60;
  options.seed = 1;
  SetPilot pilot;
  ASSERT_EQ(RunPellix(options, SetPilot::Step, &pilot), 0);
  EXPECT_TRUE(pilot.done) << "the run ended before the last set was finished";
  int32_t cleared = 0, withoutLoss = 0;
  std::string report, firstBoards;
  std::set<std::string> sets;
  for (const SetPilot::Result& r : pilot.results) {
    cleared += r.cleared;
    withoutLoss += r.cleared && r.livesLost == 0;
    // Every board ends within its minute, whatever stands on it.
    EXPECT_LE(r.seconds, 61.0f) << r.name;
    const std::string set = r.name.substr(0, r.name.find('/'));
    if (sets.insert(set).second && !(r.cleared && r.livesLost == 0)) firstBoards += r.name + "\n";
    report += r.name + (r.cleared ? " cleared" : " NOT cleared") + " after " +
              std::to_string(static_cast<int32_t>(r.seconds)) + " s, balls lost " +
              std::to_string(r.livesLost) + "\n";
  }
  EXPECT_GE(static_cast<int32_t>(pilot.results.size()), 100) << report;
  EXPECT_GE(sets.size(), 5u);
  EXPECT_TRUE(firstBoards.empty()) << "first boards not cleared without a loss:\n" << firstBoards << report;
  EXPECT_GT(2 * cleared, static_cast<int32_t>(pilot.results.size())) << report;
  EXPECT_GE(withoutLoss, 40) << report;
}
}  // namespace
