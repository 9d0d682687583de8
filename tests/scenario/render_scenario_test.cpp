// Frames of the real program on the OpenGL device (SDL_VIDEODRIVER=offscreen, Mesa's
// software GL), saved with --screenshot and looked at region by region: a panel with its
// background, a button and its caption, the arrow cursor; the info panel on F3 over its
// dark blue; the list log over the whole screen while F2 is held; a textured cube of a
// board where the engine projects it. The data (tests/data/render) holds settings,
// themes and a board; the images are solid colours written here, so each part is known
// by its colour, and the cube's template and mesh come from the shipped assets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"
#include "game/editor.h"
#include "render/device_startup.h"
#include "render/render_frame.h"
#include "render_scenario_fixture.h"

namespace {

TEST_F(RenderScenario, APanelItsButtonAndTheArrowCursorStandWhereTheyBelong) {
  CopyData("gui");
  GuiImages();
  // The pointer at GUI (600, 450): device pixels 600 x 799 / 800 and 450 x 599 / 600.
  Run(4, "0 mouse 600 450\n", {"3:gui"});
  Picture p = Shot("gui");
  // The panel's background over 100,100 - 400,300 beside its button.
  EXPECT_GT(p.ShareOf(220, 150, 395, 295, kPann), 0.99);
  EXPECT_GT(p.ShareOf(105, 145, 395, 295, kPann), 0.99);
  // The button over 110,110 - 210,140 with its caption centred on it.
  EXPECT_GT(p.ShareOf(112, 112, 208, 138, kButton, 40), 0.6);
  double x = 0, y = 0;
  ASSERT_TRUE(p.CentreOf(112, 112, 208, 138, Rgb{255, 255, 255}, &x, &y, 60));
  EXPECT_NEAR(x, 160, 8);
  EXPECT_NEAR(y, 125, 8);
  // The arrow with its top-left corner on the pointer, 50 units square; black around.
  EXPECT_GT(p.ShareOf(603, 453, 645, 495, kArrowUp), 0.99);
  EXPECT_LT(p.ShareOf(560, 400, 595, 445, kArrowUp), 0.01);
  EXPECT_GT(p.ShareOf(450, 100, 790, 300, kBlack, 4), 0.99);
}

// As in play and its pause: frames without a cursor while the pointer moves on, then the
// arrow again, shown in a frame in which the pointer stands still. With CursorTrack it is
// drawn where the pointer is, not where it was last drawn (where the clicks do not go).
TEST_F(RenderScenario, AfterFramesWithoutACursorTheArrowShowsWhereThePointerIs) {
  CopyData("gui");
  GuiImages();
  // The panel's rule: the arrow while paused (Enter toggles), no cursor otherwise.
  WriteFile(dir + "/Themes/Default.txt",
            "Cursor theme`tb10,\ntheme`Cursor,The arrow only while paused,\n"
            "pan`0,0,0,0,,m.type=0;if(paused==1){m.type=1;};,\n");
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`Gamemode=4;CursorTrack=1;,\n");
  // Shown at 200,150; hidden; the pointer moves to 600,450 while hidden; shown again.
  Run(30,
      "0 mouse 200 150\n2 key 13 down\n4 key 13 up\n10 key 13 down\n12 key 13 up\n"
      "15 mouse 600 450\n20 key 13 down\n22 key 13 up\n",
      {"8:first", "26:again"});
  Picture first = Shot("first");
  Picture again = Shot("again");
  EXPECT_GT(first.ShareOf(203, 153, 245, 195, kArrowUp), 0.99);
  EXPECT_GT(again.ShareOf(603, 453, 645, 495, kArrowUp), 0.99) << "the arrow stands on the pointer";
  EXPECT_LT(again.ShareOf(150, 100, 300, 250, kArrowUp), 0.01) << "nothing is left where it was";
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  EXPECT_EQ(state["guiMouse"]["x"], 600);
  EXPECT_EQ(state["guiMouse"]["y"], 450);
  EXPECT_EQ(state["vars"]["paused"], 1);
}

// Sliding panels, as a finished game shows them with PannSteady: the first frame shows no
// panel that is not open (the theme's panels are read closed and would roll away from
// their homes, all of them over each other), and a backdrop over the whole screen is there
// in full from the first frame it is open instead of rolling down squashed.
TEST_F(RenderScenario, PanelsAreOnlySeenWhereTheyAreMeantToBe) {
  const Rgb kBackdrop{200, 90, 0};
  CopyData("gui");
  GuiImages();
  WriteSolidPng(dir + "/Images/backdrop.png", kBackdrop);
  // Panel 0 is the backdrop, shown while paused (Enter toggles), panel 1 a plain one that
  // never opens.
  WriteFile(dir + "/Themes/Default.txt",
            "Slides theme`tb10,\ntheme`Slides,A backdrop and a panel,\n"
            "pan`0,0,800,600,backdrop,,\npan`100,100,400,300,pann,,\n"
            "pan`0,0,0,0,,p0=0;if(paused==1){p0=1;};,\n");
  WriteFile(dir + "/settings.txt",
            ReadFile(dir + "/settings.txt") + "runfunct`PannAnim=1;AQuality=0;Quality=5;PannSteady=1;,\n");
  // The backdrop opens once the averaged frame rate is near the 60 of the clock.
  Run(100, "0 mouse 600 450\n70 key 13 down\n72 key 13 up\n", {"0:start", "74:open"});
  Picture start = Shot("start");
  Picture open = Shot("open");
  EXPECT_LT(start.ShareOf(0, 0, 800, 600, kBackdrop, 10), 0.001);
  EXPECT_LT(start.ShareOf(0, 0, 800, 600, kPann, 10), 0.001);
  EXPECT_GT(start.ShareOf(603, 453, 645, 495, kArrowUp), 0.99) << "the arrow is drawn";
  EXPECT_GT(open.ShareOf(0, 60, 800, 600, kBackdrop, 10), 0.95);
  EXPECT_LT(open.ShareOf(0, 0, 800, 600, kPann, 10), 0.001);
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  EXPECT_EQ(state["panels"][0]["open"], 1);
  EXPECT_EQ(state["panels"][1]["cur"], nlohmann::json::array({100, 0, 400, 0}));
}

TEST_F(RenderScenario, F3ShowsTheInfoPanelOverItsDarkBlue) {
  CopyData("gui");
  GuiImages();
  std::remove((dir + "/Images/pann.png").c_str());  // no background: the clear colour shows
  Run(4, "0 mouse 600 450\n1 key 114 down\n2 key 114 up\n", {"3:info"});
  Picture p = Shot("info");
  EXPECT_GT(p.ShareOf(0, 0, 800, 600, kInfoBlue, 2), 0.6);
  EXPECT_GT(p.ShareOf(0, 40, 9, 600, kInfoBlue, 2), 0.99);
  // The title bar is a button (buttup) labelled with the title; the state lines below
  // the list-log window; the theme's panel is not drawn.
  EXPECT_GT(p.ShareOf(12, 12, 788, 28, kButton, 40), 0.7);
  EXPECT_GT(p.ShareBright(300, 10, 500, 30), 0.02);
  EXPECT_GT(RowsWithText(p, 15, 410, 300, 510), 30);
  EXPECT_EQ(p.ShareOf(0, 0, 800, 600, kPann, 10), 0.0);
  // The list log shows in its window, 20,40 - 790,390.
  EXPECT_GT(RowsWithText(p, 20, 40, 790, 390), 100);
  EXPECT_GT(p.ShareOf(603, 453, 645, 495, kArrowUp), 0.9);
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  EXPECT_EQ(state["engine"]["infoPanelShown"], 1);
}

TEST_F(RenderScenario, F2ShowsTheListLogOverTheWholeScreen) {
  CopyData("gui");
  GuiImages();
  // Every image found is a line of the log: enough of them that the log is longer than
  // the 85 lines the overlay shows.
  for (int32_t i = 0; i < 90; ++i)
    WriteSolidPng(dir + "/Images/fill" + std::to_string(100 + i) + ".png", kBlack, 1, 1);
  Run(4, "0 mouse 600 450\n1 key 113 down\n", {"0:before", "3:f2"});
  Picture before = Shot("before");
  Picture f2 = Shot("f2");
  // The log's lines from the top-left corner to the bottom of the screen, over the
  // panel too; the frame rates stand above 60.
  EXPECT_EQ(RowsWithText(before, 0, 60, 95, 600), 0);
  EXPECT_GT(RowsWithText(f2, 0, 60, 95, 600), 250);
  EXPECT_GT(RowsWithText(f2, 0, 560, 95, 600), 15);
  EXPECT_GT(RowsWithText(f2, 105, 150, 395, 295), 60);
}

TEST_F(RenderScenario, ATexturedCubeStandsWhereTheEngineProjectsIt) {
  CopyData("board");
  WriteSolidPng(dir + "/Images/block.png", kBlock);
  std::string assets = std::string(PELLIX_SOURCE_DIR) + "/assets/Objects/";
  WriteFile(dir + "/Objects/Block.wob", ReadFile(assets + "Block.wob"));
  WriteFile(dir + "/Objects/box.x", ReadFile(assets + "box.x"));
  Run(6, "", {"5:cube"});
  Picture p = Shot("cube");
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  ASSERT_EQ(state["vars"]["Gamemode"], 1);
  const nlohmann::json& cam = state["camera"];
  nlohmann::json slot;
  for (const nlohmann::json& o : state["eobj"])
    if (o["name"] == "Block") slot = o;
  ASSERT_FALSE(slot.is_null());
  EXPECT_EQ(slot["x"], 2);
  EXPECT_EQ(slot["z"], 20);

  // The engine's own projection of the cube's centre (its box stands from 0 to 1 above
  // the cell), with the device and view of that frame.
  StartCleanEngineWithoutDevice();
  Engine& e = TheEngine();
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  e.aspect = 800.0f / 600.0f;
  e.windowed = 1;
  ASSERT_EQ(StartDevice(e, nullptr), 0);
  e.camera = Camera{cam["x"].get<float>(), cam["y"].get<float>(), cam["z"].get<float>(),
                    cam["a"].get<float>(), cam["b"].get<float>()};
  e.gamemode = 1;
  ASSERT_EQ(RenderFrame(e), 0);  // sets the view of this camera
  PointI gui =
      ProjectToScreen(e, slot["x"].get<float>(), slot["y"].get<float>() + 0.5f, slot["z"].get<float>());
  const double px = gui.x * 799.0 / 800.0, py = gui.y * 599.0 / 600.0;
  StartCleanEngine();

  EXPECT_TRUE(Near(p.At(static_cast<int32_t>(px), static_cast<int32_t>(py)), kBlock, 40))
      << "at " << px << ", " << py;
  double x = 0, y = 0;
  ASSERT_TRUE(p.CentreOf(0, 0, 800, 600, kBlock, &x, &y, 40));
  EXPECT_NEAR(x, px, 6);
  EXPECT_NEAR(y, py, 6);
  // One cube, not a smear: the magenta covers a small patch only.
  EXPECT_GT(p.ShareOf(0, 0, 800, 600, kBlock, 40), 0.0005);
  EXPECT_LT(p.ShareOf(0, 0, 800, 600, kBlock, 40), 0.05);
}
}  // namespace
