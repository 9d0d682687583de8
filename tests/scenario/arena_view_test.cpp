// The eye of play frames the board's arena (FrameArena, on in the shipped settings): at
// 1024 x 768 every block of every shipped board is at least 40 pixels wide on the screen,
// the arena with its walls covers at least 80 % of the picture and lies in it whole, and
// only its nearest row may lie under the in-game bar; a board that uses the whole grid is
// framed whole, as near as leaves its paddle's row just above the bar; with FrameArena off
// the eye is the board's own camera, as before. Headless: the projection is the engine's
// own (ProjectToScreen, in the GUI's 800 x 600 units) under the view the renderer set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "game/editor.h"
#include "game/game_world.h"
#include "platform/mesh_import.h"
#include "program/shell.h"
#include "render/matrices.h"
#include "script/script_variables.h"

namespace {
constexpr float kGuiWidth = 800.0f, kGuiHeight = 600.0f;
constexpr float kPixelsPerUnit = 1024.0f / kGuiWidth;  // the shipped 1024 x 768 window
// The top of the shipped theme's in-game bar (its panel runs from 0,562 to 800,600).
constexpr float kBarTop = 562.0f;

struct Point {
  float x, y;
};

// The convex hull of points (Andrew's monotone chain), counter-clockwise.
std::vector<Point> Hull(std::vector<Point> p) {
  std::sort(p.begin(), p.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// The polygon cut to the picture (Sutherland-Hodgman against its four edges).
std::vector<Point> ClipToPicture(std::vector<Point> poly) {
  struct Edge {
    bool vertical;
    float at, keep;  // keeps points whose coordinate minus `at` has the sign of `keep`
  };
  for (const Edge& edge :
       {Edge{true, 0, 1}, Edge{true, kGuiWidth, -1}, Edge{false, 0, 1}, Edge{false, kGuiHeight, -1}}) {
    auto c = [&](Point p) { return edge.vertical ? p.x : p.y; };
    auto inside = [&](Point p) { return (c(p) - edge.at) * edge.keep >= 0; };
    auto cut = [&](Point a, Point b) {
      const float t = (edge.at - c(a)) / (c(b) - c(a));
      return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    std::vector<Point> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Point a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i];
      if (inside(b)) {
        if (!inside(a)) out.push_back(cut(a, b));
        out.push_back(b);
      } else if (inside(a)) {
        out.push_back(cut(a, b));
      }
    }
    poly = out;
  }
  return poly;
}

float Area(const std::vector<Point>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2.0f;
}

Point Screen(Engine& e, float x, float y, float z) {
  const PointI p = ProjectToScreen(e, x, y, z);
  return Point{static_cast<float>(p.x), static_cast<float>(p.y)};
}

// What one board looked like in play.
struct Framing {
  std::string name;
  int32_t blocks = 0;
  float narrowestBlock = 1e9f;  // pixels at 1024 x 768: the narrower edge of a block's cell
  float coverage = 0.0f;        // the share of the picture the arena covers
  bool whole = true;            // every corner of the arena, floor and tops, in the picture
  bool closed = true;           // every cell on the arena's edge is a wall or a killer
  float secondRow = 0.0f;       // the picture's y where the arena's second row begins
};

bool Edge(const Object& o) { return std::strstr(o.act, "Standalone;") || std::strstr(o.act, "Killer;"); }

Framing Measure(Engine& e, const Board& board) {
  Framing f;
  f.name = board.name;
  // The arena: the box of the walls and killers around the field.
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
  std::vector<std::pair<int, int>> edgeCells;
  for (const Object& o : board.objects) {
    if (!o.used) continue;
    if (Edge(o)) {
      x0 = std::fmin(x0, o.x - 0.5f), x1 = std::fmax(x1, o.x + 0.5f);
      z0 = std::fmin(z0, o.z - 0.5f), z1 = std::fmax(z1, o.z + 0.5f);
      edgeCells.emplace_back(static_cast<int>(o.x), static_cast<int>(o.z));
    }
    if (!std::strstr(o.act, "Dest;") && !std::strstr(o.act, "HBlock;")) continue;
    ++f.blocks;
    const Point nl = Screen(e, o.x - 0.5f, 0, o.z - 0.5f), nr = Screen(e, o.x + 0.5f, 0, o.z - 0.5f);
    const Point fl = Screen(e, o.x - 0.5f, 0, o.z + 0.5f), fr = Screen(e, o.x + 0.5f, 0, o.z + 0.5f);
    f.narrowestBlock = std::fmin(f.narrowestBlock, std::fmin(nr.x - nl.x, fr.x - fl.x) * kPixelsPerUnit);
  }
  for (int c = static_cast<int>(x0 + 0.5f); c <= static_cast<int>(x1 - 0.5f); ++c)
    for (int r = static_cast<int>(z0 + 0.5f); r <= static_cast<int>(z1 - 0.5f); ++r) {
      const bool onEdge = c == static_cast<int>(x0 + 0.5f) || c == static_cast<int>(x1 - 0.5f) ||
                          r == static_cast<int>(z0 + 0.5f) || r == static_cast<int>(z1 - 0.5f);
      if (onEdge && std::find(edgeCells.begin(), edgeCells.end(), std::make_pair(c, r)) == edgeCells.end())
        f.closed = false;
    }
  f.secondRow = Screen(e, (x0 + x1) / 2.0f, 0.0f, z0 + 1.0f).y;
  std::vector<Point> corners;
  for (float x : {x0, x1})
    for (float y : {0.0f, 1.0f})
      for (float z : {z0, z1}) {
        const Point p = Screen(e, x, y, z);
        f.whole = f.whole && p.x >= 0 && p.x <= kGuiWidth && p.y >= 0 && p.y <= kGuiHeight;
        corners.push_back(p);
      }
  f.coverage = Area(ClipToPicture(Hull(corners))) / (kGuiWidth * kGuiHeight);
  return f;
}

// Starts every board of every loaded set in turn and measures it in the frame after its
// start, when the renderer has drawn it with the view of play.
struct Tour {
  std::vector<Framing> boards;
  int32_t frameArena = 1;
  int32_t set = 0, board = -1;
  bool done = false;
  std::vector<float> cameraView;  // with FrameArena 0: the view the camera alone gives
  std::vector<float> view;        // and the one the renderer set

  static void Step(int64_t frame, void* user) {
    Tour& t = *static_cast<Tour*>(user);
    Engine& e = TheEngine();
    if (t.done || frame < 5) return;
    if (t.board >= 0) {
      const Board& b = e.world.boardsets[t.set].boards[t.board];
      t.boards.push_back(Measure(e, b));
      if (t.frameArena == 0 && t.view.empty()) t.Note(e);
    }
    ++t.board;
    while (t.set < kMaxBoardsets && (!e.world.boardsets[t.set].used || t.board >= kMaxBoards ||
                                     !e.world.boardsets[t.set].boards[t.board].used)) {
      ++t.set;
      t.board = 0;
    }
    if (t.set >= kMaxBoardsets) {
      t.done = true;
      e.gamemode = 0;
      return;
    }
    e.frameArena = static_cast<uint8_t>(t.frameArena);
    e.inBoardset = t.set;
    e.inBoard = t.board;
    e.gamemode = 1;
    e.lives = 4;
    CopyField(e.MessageQueue, "reload.");
  }
  void Note(Engine& e) {
    const Camera& c = e.camera;
    const GfxMatrix m = MatrixLookAtLH(c.x, c.y, c.z, c.x + std::cos(c.a), c.y + std::sin(c.b),
                                       c.z + std::sin(c.a), 0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        cameraView.push_back(m.m[i][j]);
        view.push_back(e.view.m[i][j]);
      }
  }
};

struct ArenaView : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = MakeTempFolder("arena-view");
    CopyShippedContent(dir);
  }
  Tour Run(int32_t frameArena) {
    ScopedFolder in(dir);
    SetMeshImportHelperBinary(PELLIX_BINARY);
    StartCleanEngineWithoutDevice();
    RunnerOptions options{};
    options.headless = 1;
    options.frames = 200;
    options.fps = 60;
    options.seed = 1;
    Tour tour;
    tour.frameArena = frameArena;
    EXPECT_EQ(RunPellix(options, Tour::Step, &tour), 0);
    EXPECT_TRUE(tour.done) << "the run ended before every board was seen";
    return tour;
  }
};

TEST_F(ArenaView, EveryShippedBoardFillsThePictureWithBlocksForty) {
  const Tour tour = Run(1);
  ASSERT_GE(tour.boards.size(), 40u);
  for (const Framing& f : tour.boards) {
    EXPECT_GT(f.blocks, 0) << f.name;
    EXPECT_GE(f.narrowestBlock, 40.0f) << f.name << ": the narrowest block in pixels";
    EXPECT_GE(f.coverage, 0.80f) << f.name << ": the share of the picture the arena covers";
    EXPECT_TRUE(f.whole) << f.name << ": part of the arena lies outside the picture";
    EXPECT_TRUE(f.closed) << f.name << ": the arena's edge has a gap";
    EXPECT_LE(f.secondRow, kBarTop) << f.name << ": the paddle's row lies under the in-game bar";
  }
}

TEST_F(ArenaView, ABoardOnTheWholeGridIsFramedWhole) {
  // Walls round the whole grid, killers along its near side, a paddle and a ball.
  std::string board = "`tb10,Whole,The whole grid,\nboard`Whole,Walls round the grid,\n";
  for (int r = 49; r >= 0; --r) {
    board += "\traw`" + std::to_string(r) + ",";
    for (int c = 0; c < 50; ++c) {
      const bool side = c == 0 || c == 49 || r == 49;
      board += r == 0                 ? "5,"
               : side                 ? "1,"
               : (r == 1 && c == 24)  ? "3,"
               : (r == 3 && c == 24)  ? "4,"
               : (r == 30 && c == 24) ? "2,"
                                      : "0,";
    }
    board += "\n";
  }
  ASSERT_EQ(std::system(("rm -f '" + dir + "'/Boards/*.brd").c_str()), 0);
  WriteFile(dir + "/Boards/01-Whole.brd", board);
  const Tour tour = Run(1);
  ASSERT_EQ(tour.boards.size(), 1u);
  EXPECT_TRUE(tour.boards[0].whole);
  EXPECT_TRUE(tour.boards[0].closed);
  EXPECT_GE(tour.boards[0].coverage, 0.5f);
  // The eye comes as near as the in-game bar lets it: only the nearest row (the killers)
  // may lie under the bar; the paddle's row begins just above it.
  EXPECT_LE(tour.boards[0].secondRow, kBarTop) << "the paddle's row lies under the in-game bar";
  EXPECT_GE(tour.boards[0].secondRow, kBarTop - 15.0f) << "the eye stands farther back than the bar needs";
}

TEST_F(ArenaView, WithFrameArenaOffTheEyeIsTheBoardsCamera) {
  const Tour tour = Run(0);
  ASSERT_GE(tour.boards.size(), 40u);
  ASSERT_EQ(tour.view.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(tour.view[i], tour.cameraView[i]) << i;
  // The shipped boards, seen by the camera made for the whole grid, are small.
  EXPECT_LT(tour.boards[0].narrowestBlock, 40.0f);
}
}  // namespace
