// The light and the depth cues on the OpenGL device (SDL_VIDEODRIVER=offscreen): with
// Lighting on, the top, the near side and the left side of a cube each show a brightness
// of their own, where the unlit cube shows its one texture colour as before; and a ball
// over a floor darkens the floor right under itself, which it does not do unlit. Each
// board is one line written here, the templates and meshes are the shipped ones and the
// textures solid colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"
#include "game/editor.h"
#include "render/device_startup.h"
#include "render/render_frame.h"

namespace {
const Rgb kGrey{200, 200, 200}, kFloor{160, 160, 160}, kRed{255, 0, 0};

struct LightingRender : ::testing::Test {
  std::string dir;
  ChildLeakCheckOff leakCheckOff;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    dir = MakeTempFolder("lighting-render");
    const std::string copy = "cp -r " + std::string(PELLIX_SOURCE_DIR) + "/tests/data/render/board/. " + dir +
                             " && mkdir -p " + dir + "/Images " + dir + "/Objects";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    const std::string assets = std::string(PELLIX_SOURCE_DIR) + "/assets/";
    for (const char* f :
         {"Objects/Block.wob", "Objects/box.x", "Objects/bevelbox.x", "Objects/Floor.wob", "Objects/floor.x",
          "Objects/Ball.wob", "Objects/sphere.x", "Images/shadow.png", "Images/trail.png"})
      WriteFile(dir + "/" + f, ReadFile(assets + f));
    WriteSolidPng(dir + "/Images/block.png", kGrey);
    WriteSolidPng(dir + "/Images/floor.png", kFloor);
    WriteSolidPng(dir + "/Images/ball.png", kRed);
  }
  // Plays the board (its object lines) for six frames with Lighting as given; the
  // picture of frame 5 and the state at the end.
  Picture Play(const std::string& objects, int lighting, nlohmann::json* state) {
    WriteFile(dir + "/Boards/Render.brd", "`tb10,Render,Light,\nboard`Light,Light,\n" + objects);
    const std::string settings =
        ReadFile(std::string(PELLIX_SOURCE_DIR) + "/tests/data/render/board/settings.txt");
    WriteFile(dir + "/settings.txt", settings + "runfunct`Lighting=" + std::to_string(lighting) + ";,\n");
    const std::string name = "lighting" + std::to_string(lighting);
    std::string out;
    EXPECT_EQ(RunPellixBinary("--data " + dir + " --frames 6 --fps 60 --screenshot 5:" + dir + "/" + name +
                                  ".png --state " + dir + "/state.json",
                              &out),
              0)
        << out;
    Picture p;
    EXPECT_TRUE(p.Load(dir + "/" + name + ".png"));
    KeepPicture(p, name.c_str());
    *state = nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
    return p;
  }
};

// Pixels of the lower half (the messages stay above) by grey level, in steps of 8; only
// levels holding at least `least` pixels count.
std::map<int, int> GreyLevels(const Picture& p, int least) {
  std::map<int, int> levels, kept;
  for (int32_t y = 300; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const Rgb c = p.At(x, y);
      if (c.r > 20 && std::abs(c.r - c.b) < 12) ++levels[c.r / 8];
    }
  for (const auto& [level, count] : levels)
    if (count >= least) kept[level] = count;
  return kept;
}

TEST_F(LightingRender, ALitCubeShowsItsFacesUnlitItShowsItsTexture) {
  const std::string cube = "\to`Block,Dest;NFNL;50Points;,10,0,4,\t\\\\0\n";
  nlohmann::json state;
  const std::map<int, int> unlit = GreyLevels(Play(cube, 0, &state), 40);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["vars"]["Lighting"], 0);
  ASSERT_EQ(unlit.size(), 1u) << "one colour unlit";
  EXPECT_EQ(unlit.begin()->first, kGrey.r / 8);
  const std::map<int, int> lit = GreyLevels(Play(cube, 1, &state), 40);
  EXPECT_EQ(state["vars"]["Lighting"], 1);
  ASSERT_GE(lit.size(), 3u) << "the top and two sides each of their own brightness";
  for (const auto& [level, count] : lit)
    EXPECT_LE(level, kGrey.r / 8) << "the light never brightens the texture";
}

TEST_F(LightingRender, ABallDarkensTheFloorUnderItOnlyWhenLit) {
  const std::string board = "\to`Floor,none;,0,0,0,\t\\\\0\n\to`Ball,Ball;,10,0,4,\t\\\\0\n";
  nlohmann::json state;
  const Picture unlit = Play(board, 0, &state);
  const Picture lit = Play(board, 1, &state);
  ASSERT_FALSE(state.is_discarded());
  nlohmann::json ball;
  for (const nlohmann::json& o : state["eobj"])
    if (o["name"] == "Ball") ball = o;
  ASSERT_FALSE(ball.is_null());

  // Where the engine projects the floor point under the ball, with that frame's camera.
  StartCleanEngineWithoutDevice();
  Engine& e = TheEngine();
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  e.aspect = 800.0f / 600.0f;
  e.windowed = 1;
  ASSERT_EQ(StartDevice(e, nullptr), 0);
  const nlohmann::json& cam = state["camera"];
  e.camera = Camera{cam["x"].get<float>(), cam["y"].get<float>(), cam["z"].get<float>(),
                    cam["a"].get<float>(), cam["b"].get<float>()};
  e.gamemode = 1;
  ASSERT_EQ(RenderFrame(e), 0);
  const PointI under = ProjectToScreen(e, ball["x"].get<float>(), kFloorHeight, ball["z"].get<float>());
  StartCleanEngine();

  // Floor pixels (neither red in either picture) that the lit picture shows darker.
  double sx = 0, sy = 0;
  int darker = 0;
  for (int32_t y = 0; y < lit.height; ++y)
    for (int32_t x = 0; x < lit.width; ++x) {
      const Rgb a = unlit.At(x, y), b = lit.At(x, y);
      if (!Near(a, kFloor, 8) || Near(b, kRed, 120)) continue;
      if (b.r < a.r - 20) {
        sx += x;
        sy += y;
        ++darker;
      }
    }
  ASSERT_GT(darker, 15) << "no shadow on the floor";
  const double gx = under.x * 799.0 / 800.0, gy = under.y * 599.0 / 600.0;
  EXPECT_NEAR(sx / darker, gx, 12);
  EXPECT_NEAR(sy / darker, gy, 12);
  EXPECT_LT(darker, 2000) << "a shadow, not a darker floor";
}
}  // namespace
