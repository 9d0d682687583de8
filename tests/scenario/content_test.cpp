// The content that ships with the game: it loads without complaints, every texture it or
// the engine asks for exists, every script runs, every board can be played, and the first
// tutorial board can be played to its end.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <fstream>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "content/board_file.h"
#include "content/engine_file.h"
#include "core/shell.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "script/interpreter.h"
#include "script/script_variables.h"

namespace {
const std::string kAssets = std::string(PELLIX_SOURCE_DIR) + "/assets";

std::string CopyAssets() {
  std::string dir = MakeTempFolder("content");
  std::string command = "cp -r '" + kAssets + "/.' '" + dir + "'";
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
  const char* bad[] = {"Not found", "Unknown", "unknown", "Error", "error", "FATAL", "unopenable",
                       "made for", "Castle file"};
  for (const char* word : bad) EXPECT_EQ(log.find(word), std::string::npos) << word << "\n" << log;
  EXPECT_NE(log.find("Loading Board Set 'Tutorial'"), std::string::npos);
  EXPECT_NE(log.find("Loading Board Set 'Classic'"), std::string::npos);
}

TEST(Content, EveryTextureTheGameAsksForExists) {
  std::set<std::string> have;
  for (const std::string& file : FilesIn(kAssets + "/Images"))
    have.insert(Lower(file.substr(0, file.find_first_of("+."))));
  std::set<std::string> wanted = {
      "loadpan", "dxlogo", "tblogo", "gear", "arrow", "arrowdwn", "buttup", "buttdwn", "buttsel",
      "box", "pann", "bonusscore", "bonusball", "bonusiball", "bonuskiller", "bonusnextlev",
      "bonuscount", "bonuslife", "debri", "explosion", "explosion2", "marble"};
  std::string theme = ReadFile(kAssets + "/Themes/Default.txt");
  for (auto& pan : Records(theme, "pan"))
    if (pan.size() > 4 && !pan[4].empty()) wanted.insert(Lower(pan[4]));
  for (auto& w : Records(theme, "\tp")) wanted.insert(Lower(w.at(4)));
  for (auto& w : Records(theme, "\to"))
    if (w.size() > 6 && !w[6].empty()) wanted.insert(Lower(w[6]));
  for (const std::string& file : FilesIn(kAssets + "/Objects")) {
    if (file.size() < 4 || file.substr(file.size() - 4) != ".wob") continue;
    for (auto& part : Records(ReadFile(kAssets + "/Objects/" + file), "xfile")) {
      wanted.insert(Lower(part.at(8)));
      std::string mesh = part.at(7);
      bool meshThere = false;
      for (const std::string& f : FilesIn(kAssets + "/Objects")) meshThere |= Lower(f) == Lower(mesh) + ".x";
      EXPECT_TRUE(meshThere) << file << " wants mesh " << mesh;
    }
  }
  for (const char* mesh : {"part", "spart", "espart", "hqpart"})
    EXPECT_TRUE(std::ifstream(kAssets + "/Objects/" + mesh + ".x").good()) << mesh;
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
  for (Pannel& p : e.themes[0].pannels) {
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
  for (const std::string& file : FilesIn(dir + "/Boards")) ReadBoardFile(TheEngine(), ("Boards\\" + file).c_str());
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
        walls += o.z == 49 && std::strcmp(o.name, "Wall") == 0;
      }
      EXPECT_GE(paddles, 1) << b.name;
      EXPECT_GE(balls, 1) << b.name;
      EXPECT_GE(blocks, 1) << b.name;
      EXPECT_EQ(walls, 50) << b.name << ": walls around the field";
      EXPECT_STRNE(b.name, "");
      EXPECT_STRNE(b.desc, "");
    }
  }
  EXPECT_EQ(boards, 15);
}

// Plays like a careful player: clicks "New Game" in the main menu, then keeps the paddle
// under the ball with the mouse and meets it with the part of the paddle that sends it
// toward a block that is still standing.
struct Autopilot {
  int64_t firstBoardCleared = -1;
  int32_t livesLost = 0;     // while the first board was in play
  int32_t scoreByPlay = 0;   // points on the first board before its minute ran out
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
    const Board& board = e.world.boardsets[e.inBoardset].boards[e.inBoard < 40 ? e.inBoard : 0];
    const ObjectTemplate* ball = nullptr;
    float paddleX = NAN;
    for (const Object& o : board.objects) {
      if (o.link >= kMaxEObj || !e.world.eobj[o.link].used) continue;
      const ObjectTemplate& slot = e.world.eobj[o.link];
      if (std::strstr(o.act, "Ball;") && (!ball || slot.z < ball->z)) ball = &slot;
      if (std::strstr(o.act, "cam.x=my.x;")) paddleX = slot.x;
    }
    if (!ball || std::isnan(paddleX)) return;
    float centre = ball->x + 0.5f;
    float want = centre;
    if (ball->vz < 0) {
      // Where the ball meets the paddle row; then the piece (0..4 from the left) whose
      // bounce sends it closest to a block that still stands.
      float meet = centre - ball->vx / ball->vz * (ball->z - 2.0f);
      float best = 1e9f;
      int bestPiece = 2;
      for (const Object& o : board.objects) {
        if (!std::strstr(o.act, "Dest;") || o.link >= kMaxEObj) continue;
        for (int piece = 0; piece < 5; ++piece) {
          float vx = std::fmax(-0.9f, std::fmin(0.9f, (piece - 2) / 2.0f + ball->vx / 1.5f));
          float x = meet + vx / std::sqrt(1 - vx * vx) * (o.z - 3.0f);
          if (std::fabs(x - (o.x + 0.5f)) < best) {
            best = std::fabs(x - (o.x + 0.5f));
            bestPiece = piece;
          }
        }
      }
      want = std::floor(meet) - static_cast<float>(bestPiece - 2);
    }
    float gap = want - paddleX;
    AddScriptedMotion(static_cast<int32_t>(std::fmax(-400.0f, std::fmin(400.0f, gap * 60.0f))), 0);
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
}  // namespace
