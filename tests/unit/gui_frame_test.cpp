// The start of the GUI frame: pointer, button state, selection box, world point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_frame.h"
#include "gui_test_support.h"
#include "render/matrices.h"

namespace {
Engine& E() { return TheEngine(); }

struct GuiFrame : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
};

TEST_F(GuiFrame, ButtonStateCountsAPressThroughItsRelease) {
  struct Case {
    std::vector<bool> down;
    std::vector<int32_t> states;
  } cases[] = {
      {{true, true, true, false, false, false, false}, {3, 2, 2, 1, 0, -1, -1}},
      {{true, false, false, false}, {3, 2, 1, 0}},  // seen down in one frame only
      {{false, false}, {-1, -1}},
  };
  for (const Case& c : cases) {
    StartGuiEngine();
    std::vector<FakeMouseRead> reads;
    for (bool d : c.down) reads.push_back(FakeMouseRead{0, 0, d});
    ScriptFakeMouse(reads.data(), static_cast<int32_t>(reads.size()));
    for (size_t i = 0; i < c.states.size(); ++i) {
      BeginGuiFrame(E());
      EXPECT_EQ(E().buttonState, c.states[i]) << "frame " << i;
    }
  }
}

TEST_F(GuiFrame, PointerFollowsTheMouseAfterTheFirstFrame) {
  StartGuiEngine(1024, 768);
  E().mouse.SetPosition(511, 383);
  E().guiMouse.x = 7;
  E().guiMouse.y = 8;
  BeginGuiFrame(E());  // the first frame keeps the old position
  EXPECT_EQ(E().guiMouse.x, 7);
  EXPECT_EQ(E().trackPointer, 1);
  BeginGuiFrame(E());
  EXPECT_EQ(E().guiMouse.x, 399);
  EXPECT_EQ(E().guiMouse.y, 299);
  EXPECT_EQ(E().guiMouse.prevX, 7);
  EXPECT_EQ(E().guiMouse.prevY, 8);
}

TEST_F(GuiFrame, MouseMotionIsPolledAndScaled) {
  FakeMouseRead reads[] = {{10, 20, false}, {0, 0, false}};
  ScriptFakeMouse(reads, 2);
  E().mouse.SetSpeed(0.75f);
  E().mouse.SetPosition(100, 100);
  E().trackPointer = 1;
  BeginGuiFrame(E());
  EXPECT_EQ(E().mouse.x, 107);
  EXPECT_EQ(E().mouse.y, 115);
  EXPECT_EQ(E().guiMouse.x, 107 * 800 / 799);
}

// Scaled motion keeps the part of a pixel it leaves over: one count at 0.75 moves nothing
// alone but slow moves add up, and moves to the left undo moves to the right exactly.
TEST_F(GuiFrame, SlowMovesAddUpAndComeBackWhereTheyStarted) {
  struct Case {
    float speed;
    int32_t count, step;  // `count` reads of `step` counts right, then as many left
    int32_t movedRight;   // pixels after the moves to the right
  } cases[] = {{0.75f, 40, 1, 30}, {0.75f, 1, 1, 0},  {0.25f, 10, 1, 2},
               {1.5f, 7, 1, 10},   {0.75f, 9, 3, 20}, {1.0f, 5, 2, 10}};
  for (const Case& c : cases) {
    std::vector<FakeMouseRead> reads;
    for (int32_t i = 0; i < c.count; ++i) reads.push_back({c.step, c.step, false});
    for (int32_t i = 0; i < c.count; ++i) reads.push_back({-c.step, -c.step, false});
    ScriptFakeMouse(reads.data(), static_cast<int32_t>(reads.size()));
    E().mouse.SetSpeed(c.speed);
    E().mouse.SetPosition(400, 300);
    for (int32_t i = 0; i < c.count; ++i) E().mouse.Poll();
    EXPECT_EQ(E().mouse.x, 400 + c.movedRight) << c.speed << " x" << c.count;
    EXPECT_EQ(E().mouse.y, 300 + c.movedRight) << c.speed << " x" << c.count;
    for (int32_t i = 0; i < c.count; ++i) E().mouse.Poll();
    EXPECT_EQ(E().mouse.x, 400) << c.speed << " x" << c.count;
    EXPECT_EQ(E().mouse.y, 300) << c.speed << " x" << c.count;
  }
  // A new position drops what was left over; at an edge the pointer stops.
  FakeMouseRead slow[] = {{1, 0, false}, {1, 0, false}};
  ScriptFakeMouse(slow, 2);
  E().mouse.SetSpeed(0.75f);
  E().mouse.SetPosition(10, 10);
  E().mouse.Poll();
  E().mouse.SetPosition(10, 10);
  E().mouse.Poll();
  EXPECT_EQ(E().mouse.x, 10);
  FakeMouseRead far[] = {{-5000, 0, false}};
  ScriptFakeMouse(far, 1);
  E().mouse.Poll();
  EXPECT_EQ(E().mouse.x, 0);
}

// Holds the button with the pointer at an offset from the press point; the quads queued.
int32_t BoxQuadsWhenHeldAt(int32_t dx, int32_t dy, int32_t mType) {
  StartGuiEngine();
  AddTexture("box", 2);
  E().mType = mType;
  E().trackPointer = 1;
  FakeMouseRead reads[] = {{0, 0, true}, {dx, dy, true}};
  ScriptFakeMouse(reads, 2);
  E().mouse.SetPosition(300, 300);
  BeginGuiFrame(E());  // pressed at the pointer
  BeginGuiFrame(E());  // held, moved
  return E().queues.quadCount / 4;
}

TEST_F(GuiFrame, SelectionBoxNeedsMoreThanTenUnitsBothWays) {
  EXPECT_EQ(BoxQuadsWhenHeldAt(11, 11, 1), 1);
  EXPECT_EQ(BoxQuadsWhenHeldAt(-11, -11, 1), 1);
  EXPECT_EQ(BoxQuadsWhenHeldAt(10, 11, 1), 0);
  EXPECT_EQ(BoxQuadsWhenHeldAt(11, 10, 1), 0);
  EXPECT_EQ(BoxQuadsWhenHeldAt(11, 11, 0), 0);  // no box with m.type 0
}

TEST_F(GuiFrame, SelectionBoxSpansPressToPointerAndAnimates) {
  BoxQuadsWhenHeldAt(11, 11, 1);
  const int32_t px = 300 * 800 / 799, py = 300 * 600 / 599;
  const ScreenVertex* v = E().queues.quads;
  EXPECT_FLOAT_EQ(v[1].x, px / 800.0f * 799);  // top-left = the press point
  EXPECT_FLOAT_EQ(v[1].y, py / 600.0f * 599);
  EXPECT_FLOAT_EQ(v[2].x, static_cast<float>((311 * 800 / 799)) / 800.0f * 799);
  // frameCounter 7 on a 2-frame texture shows frame 1.
  BoxQuadsWhenHeldAt(11, 11, 1);
  E().queues.quadCount = 0;
  E().frameCounter = 7;
  FakeMouseRead held[] = {{1, 1, true}};
  ScriptFakeMouse(held, 1);
  BeginGuiFrame(E());
  EXPECT_FLOAT_EQ(E().queues.quads[0].u, 0.5f);
}

TEST_F(GuiFrame, MissingBoxIsLoggedEveryFrameItWouldShow) {
  E().mType = 1;
  E().trackPointer = 1;
  FakeMouseRead reads[] = {{0, 0, true}, {20, 20, true}};
  ScriptFakeMouse(reads, 2);
  for (int i = 0; i < 3; ++i) BeginGuiFrame(E());
  std::string log = E().ListLog;
  size_t first = log.find("Image 'box' Not found.");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("Image 'box' Not found.", first + 1), std::string::npos);
  EXPECT_EQ(E().queues.quadCount, 0);
}

TEST_F(GuiFrame, ScreenToWorldWithoutADeviceUsesIdentity) {
  Vec3f p = ScreenToWorld(E(), 600, 150);
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
}

TEST_F(GuiFrame, ScreenToWorldUndoesTheViewOfTheLastFrame) {
  E().projection = MatrixIdentity();
  E().projection.m[0][0] = 2.0f;
  E().projection.m[1][1] = 4.0f;
  E().view = MatrixTranslation(-5.0f, 0.0f, 3.0f);  // the eye at (5, 0, -3)
  Vec3f p = ScreenToWorld(E(), 600, 150);
  EXPECT_FLOAT_EQ(p.x, 0.25f + 5.0f);
  EXPECT_FLOAT_EQ(p.y, 0.125f);
  EXPECT_FLOAT_EQ(p.z, 1.0f - 3.0f);

  // BeginGuiFrame keeps the world point up to date while the game mode is above 0 and the
  // pointer moves.
  E().trackPointer = 1;
  E().mouse.SetPosition(599, 150);
  E().gamemode = 0;
  BeginGuiFrame(E());
  EXPECT_FLOAT_EQ(E().worldMouse.z, 0.0f);
  E().gamemode = 1;
  BeginGuiFrame(E());  // not moved since
  EXPECT_FLOAT_EQ(E().worldMouse.z, 0.0f);
  E().mouse.SetPosition(0, 0);
  BeginGuiFrame(E());
  EXPECT_FLOAT_EQ(E().worldMouse.x, -0.5f + 5.0f);
  EXPECT_FLOAT_EQ(E().worldMouse.z, -2.0f);
}
}  // namespace
