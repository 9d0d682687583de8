// The board editor: the floor point, the preview, placing and painting, picking by box and
// by rubber band, the floor quad, the warnings, and the editor messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/action_text.h"
#include "content/board_file.h"
#include "content/name_indexes.h"
#include "game/editor.h"
#include "game/editor_messages.h"
#include "game/game_frame.h"
#include "gui/gui_frame.h"
#include "gui_test_support.h"
#include "render/keyboard.h"
#include "render/matrices.h"
#include "test_support.h"

namespace {
constexpr int32_t kVkLeftShift = 0xA0;
constexpr float kPi = 3.14159265358979f;

// A device that knows only its viewport, of an 800 x 600 screen. Every other operation
// is left out; the tests here call none.
void GetViewport(GfxViewport* vp) { *vp = GfxViewport{0, 0, 800, 600, 0.0f, 1.0f}; }
GfxDevice s_device;

int32_t Count(const std::string& text, const std::string& part) {
  int32_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Editor : ::testing::Test {
  void SetUp() override {
    StartGuiEngine(800, 600);
    savedDevice = g_platform->gfx;
    s_device = GfxDevice{};
    s_device.GetViewport = GetViewport;
    g_platform->gfx = &s_device;
    e.selectedTemplate = kNone;
    e.world.boardsets[0].used = 1;
    CopyField(e.world.boardsets[0].name, "Set");
    for (Board& b : e.world.boardsets[0].boards)
      for (Object& o : b.objects) o.link = kNone;
    e.world.boardsets[0].boards[0].used = 1;
    block = AddTemplate("Block");
    AddTemplate("Ball");
    AddTemplate("Paddle");
    AddTemplate("Gizmo");  // no default action
    SetCamera(24.0f);
    e.frameCount64 = 1;  // not a frame of the board warnings
  }
  void TearDown() override { g_platform->gfx = savedDevice; }

  // The camera as the shell and the renderer leave it: eye height 30, eye z -20, looking
  // along z and down.
  void SetCamera(float eyeX) {
    e.camera = Camera{eyeX, 30.0f, -20.0f, kPi / 2.0f, -1.0f};
    const Camera& c = e.camera;
    e.view = MatrixLookAtLH(c.x, c.y, c.z, c.x + std::cos(c.a), c.y + std::sin(c.b), c.z + std::sin(c.a),
                            0.0f, 1.0f, 0.0f);
    e.projection = MatrixPerspectiveFovLH(kPi / 4.0f, 800.0f / 600.0f, 1.0f, 100.0f);
  }
  int32_t AddTemplate(const char* name) {
    int32_t t = FirstFreeTemplate(e.world);
    ObjectTemplate& tmpl = e.world.objectstore[t];
    tmpl.used = 1;
    CopyField(tmpl.name, name);
    tmpl.minx = tmpl.minz = -0.5f;
    tmpl.maxx = tmpl.maxz = 0.5f;
    tmpl.maxy = 1.0f;
    tmpl.parts[0] = TemplatePart{kPartMesh, "tex", "box", -0.5f, 0, -0.5f, 0.5f, 1, 0.5f, -1, -1};
    SetPartKind(e.world, tmpl, 0, kPartMesh);  // the part end, and the indexes of the names
    return t;
  }
  Board& TheBoard() { return e.world.boardsets[e.inBoardset].boards[e.inBoard]; }
  Object& Obj(int32_t i) { return TheBoard().objects[i]; }
  ObjectTemplate& Slot(int32_t s) { return e.world.liveSlots[s]; }
  // The floor point under the pointer, as the frame leaves it.
  void PointAt(float x, float z) { e.worldMouse = Vec3f{x, kFloorHeight, z}; }
  // One editor pass with the pointer over floor point (x, z) and the given button state.
  void Pass(float x, float z, int32_t buttonState) {
    PointAt(x, z);
    e.buttonState = buttonState;
    RunEditorPass(e);
  }
  // A piece standing in slot s for Object i, as a reload would leave it.
  void Piece(int32_t i, int32_t s, const char* name, const char* act, float x, float z) {
    ObjectTemplate& slot = Slot(s);
    slot = e.world.objectstore[FindTemplate(e.world, name)];
    slot.x = x;
    slot.z = z;
    slot.used = 1;
    slot.shown = 1;
    Object& o = Obj(i);
    CopyField(o.name, name);
    SetActionText(o, act);
    CopyField(o.origact, act);
    o.x = x;
    o.z = z;
    o.used = 1;
    o.link = s;
  }
  // Holds the left button down (and Shift when asked) in the fake devices.
  void HoldLeft(bool shift) {
    FakeMouseRead held{0, 0, true};
    ScriptFakeMouse(&held, 1);
    e.mouse.Poll();
    SetFakeKeys(shift ? std::vector<int32_t>{kVkLeftShift} : std::vector<int32_t>{});
    PollKeyboard(e);
  }
  void Release() {
    FakeMouseRead up{0, 0, false};
    ScriptFakeMouse(&up, 1);
    e.mouse.Poll();
    SetFakeKeys({});
    PollKeyboard(e);
  }
  void Send(const char* message) {
    CopyField(e.MessageQueue, message);
    RunEditorMessages(e);
    e.MessageQueue[0] = '\0';
  }

  Engine& e = TheEngine();
  const GfxDevice* savedDevice = nullptr;
  int32_t block = 0;
};

TEST_F(Editor, ThePointerMeetsTheFloorWhereTheProjectionShowsIt) {
  // A floor point projected onto the screen and taken back through the pointer lands on
  // the same floor point.
  for (Vec3f floor : {Vec3f{10.0f, 0.5f, 10.0f}, Vec3f{30.0f, 0.5f, 2.0f}, Vec3f{24, 0.5f, 40}}) {
    PointI p = ProjectToScreen(e, floor.x, floor.y, floor.z);
    ASSERT_GT(p.x, 0);
    ASSERT_LT(p.x, 800);
    ASSERT_GT(p.y, 0);
    ASSERT_LT(p.y, 600);
    e.worldMouse = ScreenToWorld(e, p.x, p.y);
    MoveMouseOntoFloor(e);
    EXPECT_FLOAT_EQ(e.worldMouse.y, 0.5f);
    // Within the width of a GUI unit at that distance.
    EXPECT_NEAR(e.worldMouse.x, floor.x, 0.3f);
    EXPECT_NEAR(e.worldMouse.z, floor.z, 0.3f);
  }
  // The eye's own column is the middle of the screen; farther rows stand higher on it.
  EXPECT_EQ(ProjectToScreen(e, 24, 0.5f, 10).x, 400);
  EXPECT_LT(ProjectToScreen(e, 24, 0.5f, 30).y, ProjectToScreen(e, 24, 0.5f, 10).y);
  // A point level with the eye never meets the floor: the point is kept.
  e.worldMouse = Vec3f{3.0f, 30.0f, 7.0f};
  MoveMouseOntoFloor(e);
  EXPECT_FLOAT_EQ(e.worldMouse.x, 3.0f);
  EXPECT_FLOAT_EQ(e.worldMouse.y, 30.0f);
}

TEST_F(Editor, ThePreviewFollowsThePointerSnappedAndIsNotLive) {
  e.selectedTemplate = block;
  Pass(3.4f, 7.6f, 0);
  const ObjectTemplate& g = Slot(0);
  EXPECT_EQ(g.shown, 1);
  EXPECT_EQ(g.used, 0);
  EXPECT_STREQ(g.name, "Block");
  EXPECT_FLOAT_EQ(g.x, 3.0f);
  EXPECT_FLOAT_EQ(g.y, 0.0f);
  EXPECT_FLOAT_EQ(g.z, 8.0f);
  EXPECT_EQ(e.queues.meshCount, 1);  // the preview is drawn
  // The right button drops the template and the preview goes.
  FakeMouseRead right{0, 0, false};
  ScriptFakeMouse(&right, 1);
  e.mouse.Poll();
  e.mouse.state.buttons[1] = 0x80;
  Pass(3.4f, 7.6f, 0);
  EXPECT_EQ(e.selectedTemplate, kNone);
  EXPECT_EQ(Slot(0).shown, 0);
}

TEST_F(Editor, AClickPlacesThePieceWithItsDefaultAction) {
  e.selectedTemplate = block;
  Pass(5.2f, 9.0f, 1);
  const Object& o = Obj(0);
  EXPECT_EQ(o.link, 0);
  EXPECT_STREQ(o.name, "Block");
  EXPECT_STREQ(o.act, "Dest;NFNL;50Points;");
  EXPECT_STREQ(o.origact, "");  // committed by "fix." only
  EXPECT_EQ(o.used, 0);
  EXPECT_FLOAT_EQ(o.x, 5.0f);
  EXPECT_FLOAT_EQ(o.z, 9.0f);
  EXPECT_EQ(Slot(0).used, 1);
  EXPECT_EQ(Slot(0).shown, 1);
  EXPECT_STREQ(e.ListLog, "\nObjectstore[0] Coppied to Object[0]");
  // The next frame's preview takes the next slot.
  Pass(6.0f, 9.0f, 0);
  EXPECT_EQ(Slot(1).shown, 1);
  EXPECT_EQ(Slot(1).used, 0);
  // A template without a default: the log names it, the piece is placed all the same.
  e.selectedTemplate = FindTemplate(e.world, "Gizmo");
  Pass(8.0f, 9.0f, 1);
  EXPECT_NE(std::strstr(e.ListLog, "Action for 'Gizmonot found"), nullptr);
  EXPECT_EQ(Obj(1).link, 1);
  EXPECT_STREQ(Obj(1).act, "");
}

TEST_F(Editor, ColumnZeroLogsAnErrorAndPlacesAllTheSame) {
  e.selectedTemplate = block;
  Pass(-0.4f, 3.0f, 1);  // snaps to column 0
  EXPECT_NE(std::strstr(e.ListLog, "ERROR"), nullptr);
  EXPECT_EQ(Obj(0).link, 0);
  EXPECT_FLOAT_EQ(Slot(0).x, 0.0f);
  e.ListLog[0] = '\0';
  Pass(0.6f, 3.0f, 1);  // column 1
  EXPECT_EQ(std::strstr(e.ListLog, "ERROR"), nullptr);
}

TEST_F(Editor, PlacingOnAPieceWithALowerSlotReplacesIt) {
  Piece(0, 0, "Ball", "Ball;", 4, 4);  // committed, slot 0 comes before the preview
  e.selectedTemplate = block;
  Pass(4.1f, 3.8f, 1);
  EXPECT_STREQ(Obj(0).act, "");
  EXPECT_EQ(Obj(0).link, kNone);
  EXPECT_EQ(Obj(1).link, 0);  // the new piece takes the old piece's slot
  EXPECT_STREQ(Obj(1).act, "Dest;NFNL;50Points;");
  EXPECT_STREQ(Slot(0).name, "Block");
  EXPECT_EQ(Slot(1).used, 0);
}

TEST_F(Editor, APieceOnTheSpotWithAHigherSlotIsNotFoundAndBothStand) {
  Piece(0, 5, "Ball", "Ball;", 4, 4);  // slots 0..4 are free
  e.selectedTemplate = block;
  Pass(4.0f, 4.0f, 1);
  EXPECT_STREQ(Obj(0).act, "Ball;");
  EXPECT_EQ(Obj(0).link, 5);
  EXPECT_EQ(Obj(1).link, 0);
  EXPECT_EQ(Slot(0).used, 1);
  EXPECT_EQ(Slot(5).used, 1);
  EXPECT_FLOAT_EQ(Slot(0).x, Slot(5).x);
  EXPECT_FLOAT_EQ(Slot(0).z, Slot(5).z);
}

TEST_F(Editor, NoFreeObjectRefusesThePlacement) {
  for (Object& o : TheBoard().objects) CopyField(o.origact, "Standalone;");
  e.selectedTemplate = block;
  Pass(4.0f, 4.0f, 1);
  EXPECT_NE(std::strstr(e.ListLog, "No Free Objects Found, Please delete some objects."), nullptr);
  EXPECT_EQ(Slot(0).used, 0);
  EXPECT_EQ(std::strstr(e.ListLog, "Coppied"), nullptr);
}

TEST_F(Editor, ShiftAndTheLeftButtonPaintEveryGridPointPassed) {
  e.selectedTemplate = block;
  HoldLeft(true);
  for (float x : {2.0f, 2.2f, 3.0f, 3.9f, 5.1f}) Pass(x, 6.0f, 2);
  Release();
  Pass(5.1f, 6.0f, 0);
  // Columns 2, 3, 4, 5 in row 6, one piece each: painting over a spot replaces its piece.
  int32_t live = 0;
  for (int32_t s = 0; s < kMaxLiveSlots; ++s) live += Slot(s).used;
  EXPECT_EQ(live, 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Obj(i).link, i);
    EXPECT_FLOAT_EQ(Obj(i).x, 2.0f + static_cast<float>(i));
    EXPECT_STREQ(Obj(i).act, "Dest;NFNL;50Points;");
  }
  EXPECT_STREQ(Obj(4).act, "");
  // Without Shift the held button places nothing.
  HoldLeft(false);
  Pass(9.0f, 6.0f, 2);
  EXPECT_EQ(Slot(4).used, 0);
}

TEST_F(Editor, AClickOnAPieceSelectsItAndAClickBesideClearsTheSelection) {
  Piece(0, 0, "Block", "Dest;NFNL;50Points;", 4, 4);
  Piece(1, 1, "Block", "Dest;NFNL;50Points;", 6, 4);
  HoldLeft(false);
  e.guiMouse = GuiMouse{};  // the pointer where the button went down: no band
  Pass(6.2f, 3.7f, 3);
  EXPECT_EQ(e.selectedObject, 1);
  Pass(4.4f, 4.4f, 2);
  EXPECT_EQ(e.selectedObject, 0);
  Pass(5.0f, 4.0f, 2);  // between the boxes
  EXPECT_EQ(e.selectedObject, kNone);
}

TEST_F(Editor, ARubberBandPicksOnlyWhenDraggedTowardTheLowerRight) {
  Piece(0, 0, "Block", "Dest;NFNL;50Points;", 20, 10);
  Piece(1, 1, "Block", "Dest;NFNL;50Points;", 22, 10);
  Piece(2, 2, "Block", "Dest;NFNL;50Points;", 40, 30);  // outside every band below
  PointI a = ProjectToScreen(e, 20, 0, 10);
  PointI b = ProjectToScreen(e, 22, 0, 10);
  HoldLeft(false);
  e.mType = 1;
  auto Band = [&](int32_t pressX, int32_t pressY, int32_t x, int32_t y) {
    e.guiMouse = GuiMouse{x, y, x, y, pressX, pressY};
    e.selectedObject = 7;
    Pass(0.0f, 0.0f, 2);
  };
  Band(a.x - 20, a.y - 20, b.x + 20, b.y + 20);
  EXPECT_EQ(e.selectedObject, 1);  // both inside; the last one picked stays
  Band(a.x - 20, a.y - 20, a.x + 15, a.y + 15);
  EXPECT_EQ(e.selectedObject, 0);
  // The same band dragged from the lower right to the upper left: nothing, and the
  // selection is cleared.
  Band(b.x + 20, b.y + 20, a.x - 20, a.y - 20);
  EXPECT_EQ(e.selectedObject, kNone);
  // Moved 10 units or less in one direction: no band, the box test decides (nothing
  // stands at the floor point).
  Band(a.x - 10, a.y - 40, a.x, a.y + 40);
  EXPECT_EQ(e.selectedObject, kNone);
}

TEST_F(Editor, TheFloorQuadTakesTheFirstWorldVertices) {
  int32_t box = AddTexture("Box");
  // What was queued last frame (a floor and one more quad) is taken again.
  AddWorldQuad(e, 0, 0, 0, 1, 1, 1, "x");
  AddWorldQuad(e, 0, 0, 0, 1, 1, 1, "x");
  RunEditorPass(e);
  EXPECT_EQ(e.queues.worldCount, 4);
  const WorldVertex* v = e.queues.world;
  EXPECT_FLOAT_EQ(v[0].x, -1.0f);
  EXPECT_FLOAT_EQ(v[0].z, -1.0f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_FLOAT_EQ(v[1].x, -1.0f);
  EXPECT_FLOAT_EQ(v[1].z, 50.0f);
  EXPECT_FLOAT_EQ(v[2].x, 50.0f);
  EXPECT_FLOAT_EQ(v[2].z, -1.0f);
  EXPECT_FLOAT_EQ(v[2].u, 1.0f);
  EXPECT_FLOAT_EQ(v[3].x, 50.0f);
  EXPECT_FLOAT_EQ(v[3].z, 50.0f);
  for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i].y, 0.5f);
  EXPECT_EQ(e.queues.marks[0].mark, 1);
  EXPECT_EQ(e.queues.marks[2].mark, 1);
  EXPECT_EQ(e.queues.marks[3].mark, 2);
  EXPECT_EQ(e.queues.marks[3].texture, box);
  EXPECT_EQ(e.queues.marks[4].mark, 0);
  // A full list takes no quad and is not written past.
  for (StripMark& m : e.queues.marks) m.mark = 1;
  EXPECT_EQ(AddWorldQuad(e, 0, 0, 0, 1, 1, 1, "box"), 0);
  EXPECT_EQ(e.queues.worldCount, 4);
}

TEST_F(Editor, ThePaddleWarningIsWrittenOnceEveryHundredFrames) {
  g_platform->gfx = savedDevice;  // whole frames render on the backend's own device
  e.gamemode = 2;
  Piece(0, 0, "Ball", "Ball;", 4, 4);
  Piece(1, 1, "Block", "NFNL;", 5, 4);  // undestroyable
  e.frameCount64 = 0;
  for (int32_t frame = 0; frame < 250; ++frame) GameFrame(e);
  std::string log = e.ListLog;
  EXPECT_EQ(Count(log, "\nNo Paddle in game"), 3);  // frames 0, 100 and 200
  EXPECT_EQ(Count(log, "\nUndestroyable block(s) found"), 3);
  EXPECT_EQ(Count(log, "\nNo Balls in game"), 0);
  EXPECT_EQ(Count(log, "\nNo Blocks in game"), 0);
  EXPECT_EQ(log.find("\nNo Paddle in game"), log.find("\nUndestroyable") - 18);
  // Every warning, in order, for an empty board.
  e.ListLog[0] = '\0';
  e.frameCount64 = 300;
  e.world.liveSlots[0].used = e.world.liveSlots[1].used = 0;
  RunEditorPass(e);
  EXPECT_STREQ(e.ListLog, "\nNo Paddle in game\nNo Balls in game\nNo Blocks in game");
}

TEST_F(Editor, APieceOutsideTheBoardStopsBeingLive) {
  Piece(0, 0, "Block", "Dest;NFNL;50Points;", 51, 4);
  Piece(1, 1, "Block", "Dest;NFNL;50Points;", 50, 0);  // on the edge: still inside
  RunEditorPass(e);
  EXPECT_EQ(Slot(0).used, 0);
  EXPECT_EQ(Slot(1).used, 1);
  EXPECT_STREQ(e.messages[0].text, "Blocks Cannot be placed outside the boundries.");
  EXPECT_STREQ(Obj(0).act, "Dest;NFNL;50Points;");  // the Object keeps its data
}

TEST_F(Editor, TheGameFrameRunsTheEditorMessagesAndEmptiesTheQueue) {
  g_platform->gfx = savedDevice;
  e.gamemode = 2;
  CopyField(e.MessageQueue, "AddHS.techeck.");
  GameFrame(e);
  EXPECT_STREQ(e.MessageQueue, "");
  std::string log = e.ListLog;
  EXPECT_NE(log.find("Message 'techeck.' processed"), std::string::npos);
  EXPECT_EQ(log.find("AddHS"), std::string::npos);  // a play message is lost here
  EXPECT_EQ(e.mType, 1);
}

TEST_F(Editor, TheCheckReportCountsBallsBlocksAndPaddles) {
  struct Case {
    std::vector<const char*> acts;
    const char* report;
  } cases[] = {
      {{}, "\n No Balls found  No Blocks found  No Paddle found"},
      {{"Ball;", "Iball;", "Dest;NFNL;50Points;", "HBlock;NFNL;Standalone;", "my.x+=m.x;cam.x=my.x;Paddle;",
        "Standalone;"},
       "\n2 Balls 2 Blocks 1 Paddles."},
      {{"NFNL;", "HWall;NFNL;", "Paddle;", "Paddle;"},
       "\n No Balls found  No Blocks found 2 Not Destroyable Blocks found 2 Paddles."},
      {{"Ball;", "Dest;NFNL;", "NFNL;"},
       "\n1 Balls 1 Blocks 1 Not Destroyable Blocks found  No Paddle found"},
  };
  for (const Case& c : cases) {
    for (Object& o : TheBoard().objects) o = Object{};
    for (size_t i = 0; i < c.acts.size(); ++i) Piece(static_cast<int32_t>(i), 0, "Block", c.acts[i], 1, 1);
    e.ListLog[0] = '\0';
    Send("echeck.");
    std::string log = e.ListLog;
    std::string want = std::string("\nMessage 'techeck.' processed") + c.report;
    EXPECT_EQ(log, want);
  }
  // An Object in use without an action is reported before the counts; Objects not in use
  // are not looked at.
  for (Object& o : TheBoard().objects) o = Object{};
  Obj(0).used = 1;
  SetActionText(Obj(1), "Ball;");
  e.ListLog[0] = '\0';
  Send("echeck.");
  EXPECT_STREQ(e.ListLog,
               "\nMessage 'techeck.' processed\nObject with no Action assigned found."
               "\n No Balls found  No Blocks found  No Paddle found");
}

TEST_F(Editor, FixPacksTheBoardAndKeepsEveryPieceOnItsOwnSlot) {
  Piece(0, 3, "Block", "Dest;NFNL;50Points;", 1, 1);
  Piece(1, 1, "Ball", "Ball;", 2, 1);
  SetActionText(Obj(1), "");  // its action was emptied: the piece goes, and its slot
  Piece(3, 0, "Paddle", "Paddle;", 3, 1);
  Obj(3).origact[0] = '\0';  // placed since the last commit
  Piece(5, 6, "Block", "Standalone;", 4, 1);
  Slot(6).used = 0;                // left the board: no live slot
  SetActionText(Obj(7), "Ball;");  // an action, never a slot
  Obj(7).x = 9;
  Piece(9, 2, "Block", "Dest;NFNL;50Points;", 5, 1);
  Obj(9).link = 3;  // shares the first piece's slot
  Slot(2).used = 0;
  e.selectedObject = 3;
  e.ListLog[0] = '\0';
  Send("fix.");

  struct Want {
    const char* act;
    float x;
    int32_t link;
  } want[] = {{"Dest;NFNL;50Points;", 1, 3},
              {"Paddle;", 3, 0},
              {"Standalone;", 4, kNone},
              {"Ball;", 9, kNone},
              {"Dest;NFNL;50Points;", 5, kNone}};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Obj(i).used, 1);
    EXPECT_STREQ(Obj(i).act, want[i].act);
    EXPECT_STREQ(Obj(i).origact, want[i].act);
    EXPECT_FLOAT_EQ(Obj(i).x, want[i].x);
    EXPECT_EQ(Obj(i).link, want[i].link);
    if (want[i].link != kNone) {
      EXPECT_EQ(Slot(want[i].link).used, 1);
      EXPECT_EQ(Slot(want[i].link).shown, 1);
      EXPECT_FLOAT_EQ(Slot(want[i].link).x, Obj(i).x);
    }
  }
  for (int32_t i = 5; i < kMaxObjects; ++i) {
    ASSERT_EQ(Obj(i).used, 0) << i;
    ASSERT_EQ(Obj(i).link, kNone) << i;
    ASSERT_STREQ(Obj(i).origact, "") << i;
  }
  EXPECT_EQ(Slot(1).used, 0);  // the emptied piece's slot is free again
  EXPECT_EQ(Slot(1).shown, 0);
  EXPECT_EQ(e.selectedObject, 1);  // the selection follows its Object
  std::string log = e.ListLog;
  EXPECT_EQ(log.rfind("\nObjectCleared"), log.size() - 14);
}

TEST_F(Editor, RestoreActGivesEveryPieceWithASlotItsDefault) {
  Piece(0, 0, "Paddle", "odd;", 1, 1);
  Piece(1, 1, "Gizmo", "Gizmo;", 2, 1);
  SetActionText(Obj(2), "keep;");  // no slot
  Send("restoreact.");
  EXPECT_STREQ(Obj(0).act, "my.x+=m.x;cam.x=my.x;Paddle;");
  EXPECT_STREQ(Obj(1).act, "Gizmo;");
  EXPECT_STREQ(Obj(2).act, "keep;");
  EXPECT_NE(std::strstr(e.ListLog, "Message 'restoreact.' processed"), nullptr);
}

TEST_F(Editor, ReloadClampsTheIndexesAndLoadsTheCommittedPieces) {
  struct Case {
    int32_t board, set, wantBoard, wantSet;
  } cases[] = {{45, -2, 39, 0}, {-3, 12, 0, 9}, {7, 3, 7, 3}};
  for (const Case& c : cases) {
    Boardset& set = e.world.boardsets[c.wantSet];
    CopyField(set.name, "S");
    Board& b = set.boards[c.wantBoard];
    CopyField(b.name, "B");
    for (Object& o : b.objects) o.link = kNone;
    Object& o = b.objects[3];    // not the first: the load does not stop at free Objects
    CopyField(o.name, "block");  // the template is found ignoring case
    CopyField(o.origact, "Dest;NFNL;50Points;");
    SetActionText(o, "cam.x=my.x;");
    o.x = 11;
    o.z = 12;
    o.used = 1;
    e.inBoard = c.board;
    e.inBoardset = c.set;
    e.selectedObject = 2;
    e.ListLog[0] = '\0';
    Send("reload.");
    EXPECT_EQ(e.inBoard, c.wantBoard);
    EXPECT_EQ(e.inBoardset, c.wantSet);
    EXPECT_EQ(e.selectedObject, kNone);
    char line[120];
    std::snprintf(line, sizeof(line),
                  "\nMessage 'reload.' processed\nBoardset[%d]'S' Board[%d]'B' Loaded for Editing", c.wantSet,
                  c.wantBoard);
    EXPECT_STREQ(e.ListLog, line);
    EXPECT_FLOAT_EQ(e.camera.x, 11.0f);  // from the action it had before the load
    EXPECT_EQ(o.link, 0);
    EXPECT_STREQ(o.act, "Dest;NFNL;50Points;");
    EXPECT_EQ(Slot(0).used, 1);
    EXPECT_EQ(Slot(0).shown, 1);
    EXPECT_FLOAT_EQ(Slot(0).x, 11.0f);
    EXPECT_STREQ(Slot(0).name, "Block");
  }
}

TEST_F(Editor, ReloadDropsPiecesPlacedSinceTheLastFix) {
  e.selectedTemplate = block;
  Pass(4.0f, 4.0f, 1);
  Pass(5.0f, 4.0f, 1);
  Send("fix.");
  Pass(6.0f, 4.0f, 1);
  e.world.grid[3][3] = GridCell{CellDest, 1};
  Send("reload.");
  EXPECT_EQ(Obj(0).link, 0);
  EXPECT_EQ(Obj(1).link, 1);
  EXPECT_STREQ(Obj(2).act, "");
  EXPECT_EQ(Obj(2).link, kNone);
  EXPECT_EQ(Slot(2).used, 0);
  EXPECT_EQ(Slot(2).shown, 0);
  EXPECT_EQ(e.world.grid[3][3].type, CellEmpty);
}

TEST_F(Editor, SaveWritesTheCurrentSetAsBoardsaved) {
  std::string folder = MakeTempFolder("editor_save");
  ScopedFolder in(folder);
  std::filesystem::create_directory("Boards");
  CopyField(e.magic, "tb10");
  e.inBoardset = 0;
  Piece(0, 0, "Block", "Dest;NFNL;50Points;", 4, 4);
  Send("save.");
  std::string saved = ReadFile("Boards/Boardsaved.brd");
  EXPECT_NE(saved.find("`tb10,Set,,\n"), std::string::npos);
  EXPECT_NE(saved.find("\traw`4,0,0,0,0,2,0,"), std::string::npos);
  std::string log = e.ListLog;
  EXPECT_NE(log.find("Message 'save.' processed\nSaving Boardset[0] to file 'Boardsaved.brd'..."),
            std::string::npos);
}
}  // namespace
