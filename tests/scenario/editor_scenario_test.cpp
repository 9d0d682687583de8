// A board edited through scripted input alone: the theme enters the editor, a template is
// picked in the object list, pieces are placed by clicks and by a Shift-drag, one is
// selected and removed with the Delete key, then "fix." and "save."; the saved file holds
// exactly the expected board and reads back to the same pieces.
//
// The frames run in-process on the headless backend with the null graphics device, which
// carries the view and projection the renderer sets from the shell's camera, so pointer
// positions in device pixels mean the same floor points as on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "../unit/test_support.h"
#include "content/asset_loading.h"
#include "content/board_file.h"
#include "content/engine_file.h"
#include "core/engine.h"
#include "game/game_frame.h"
#include "gui/message_boxes.h"
#include "platform/counter.h"
#include "platform/gfx_null.h"
#include "platform/scripted_input.h"
#include "render/matrices.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kFrames = 70;

// The view the renderer sets from the camera at the end of every frame.
void SetView(Engine& e) {
  const Camera& c = e.camera;
  GfxMatrix view = MatrixLookAtLH(c.x, c.y, c.z, c.x + std::cos(c.a), c.y + std::sin(c.b),
                                  c.z + std::sin(c.a), 0.0f, 1.0f, 0.0f);
  e.view = view;
}

// The start-up of the shell as far as the editor needs it: settings and theme, a
// 800 x 600 device with its projection, the Mouse, the asset folders and the camera.
void StartUp(Engine& e) {
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  e.aspect = 1.0f;
  ReadEngineFile(e, "settings.txt");
  ReadEngineFile(e, "Themes\\Default.txt");

  g_platform->gfx = NullGfxDevice();
  NullGfxReset();
  ASSERT_EQ(g_platform->gfx->CreateInterface(kGfxSdkVersion), kGfxOk);
  GfxPresentParams params{};
  params.backBufferWidth = e.deviceWidth;
  params.backBufferHeight = e.deviceHeight;
  params.windowed = 1;
  ASSERT_EQ(g_platform->gfx->CreateDevice(nullptr, 1, &params), kGfxOk);
  GfxMatrix projection = MatrixPerspectiveFovLH(kPi / 4.0f, e.aspect, 1.0f, 100.0f);
  g_platform->gfx->SetTransform(kTransformProjection, &projection);
  e.projection = projection;

  LayOutMessageSlots(e);
  e.mouse.SetSpeed(0.75f);
  e.mouse.Create(nullptr, e.deviceWidth, e.deviceHeight);
  e.mouse.SetPosition(e.deviceWidth / 2, e.deviceHeight / 2);
  e.timer.Start();
  e.camera.a = kPi / 2.0f;
  e.selectedTemplate = kNone;
  e.mType = 1;
  for (ScreenVertex& v : e.queues.quads) {
    v.rhw = 1.0f;
    v.colour = 0xFFFFFFFF;
  }
  LoadAssetFolder(e, "Images\\");
  LoadAssetFolder(e, "Objects\\");
  LoadAssetFolder(e, "Boards\\");
  e.camera.b = -1.0f;
  e.camera.y = 30.0f;
  e.camera.z = -20.0f;
  e.currentTheme = 0;
}

// One raw line of the board file: the codes of a row's columns, "0" elsewhere.
std::string RawLine(int32_t row, const std::vector<std::pair<int32_t, char>>& cells) {
  std::string line = "\traw`" + std::to_string(row) + ",";
  for (int32_t c = 0; c < kGridSize; ++c) {
    char code = '0';
    for (const auto& [column, value] : cells)
      if (column == c) code = value;
    line += code;
    line += ',';
  }
  return line + "\n";
}

// Columns 20, 22, 26 and 28 of row 10 (24 was deleted), 20 to 23 of row 14, and the
// board's own paddle, ball and wall. Row 0 is written for the free Objects, which stand
// at z 0.
std::string ExpectedBoard() {
  return "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n"
         "`tb10,EditSet,A set to edit,\n"
         "board`Start,The board being edited,\n" +
         RawLine(20, {{30, '1'}}) + RawLine(14, {{20, '2'}, {21, '2'}, {22, '2'}, {23, '2'}}) +
         RawLine(10, {{20, '2'}, {22, '2'}, {26, '2'}, {28, '2'}}) + RawLine(4, {{25, '4'}}) +
         RawLine(2, {{25, '3'}}) + RawLine(0, {});
}

using Piece = std::tuple<std::string, std::string, int32_t, int32_t>;  // name, act, x, z

std::vector<Piece> PiecesOf(const Board& board) {
  std::vector<Piece> pieces;
  for (const Object& o : board.objects)
    if (o.used == 1) pieces.emplace_back(o.name, o.act, static_cast<int32_t>(o.x), static_cast<int32_t>(o.z));
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

TEST(EditorScenario, PiecesPlacedByScriptedInputAreSavedAndReadBack) {
  std::string dir = MakeTempFolder("editor-scenario");
  std::filesystem::copy(std::string(PELLIX_SOURCE_DIR) + "/tests/data/editor", dir,
                        std::filesystem::copy_options::recursive);
  ScopedFolder in(dir);
  StartCleanEngine();
  Engine& e = TheEngine();
  InstallScriptedInput(g_platform);
  InstallVirtualClock(g_platform, 60.0);
  char error[200] = "";
  ASSERT_EQ(LoadInputScript("input.txt", error, sizeof(error)), 1) << error;
  StartUp(e);
  ASSERT_EQ(e.world.objectstore[1].used, 1);
  ASSERT_STREQ(e.world.objectstore[1].name, "Block");  // the second row of the list

  SetView(e);
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    int32_t x, y;
    if (ApplyInputEvents(frame, &x, &y)) e.mouse.SetPosition(x, y);
    GameFrame(e);
    SetView(e);
    // Before "fix." fills the list log with its lines: the piece was removed.
    if (frame == 57) {
      EXPECT_NE(std::string(e.ListLog).find("] Deleted"), std::string::npos);
      EXPECT_EQ(e.selectedObject, kNone);
    }
  }

  const std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("Boardset[0]'EditSet' Board[0]'Start' Loaded for Editing"), std::string::npos);
  EXPECT_FLOAT_EQ(e.camera.x, 25.0f);  // from the board's paddle
  EXPECT_NE(log.find("Message 'fix.' processed"), std::string::npos);
  EXPECT_EQ(log.find("Framerate"), std::string::npos);  // the virtual clock runs at 60
  EXPECT_NE(log.find("Saving Boardset[0] to file 'Boardsaved.brd'..."), std::string::npos);

  const std::string expected = ExpectedBoard();
  const std::string saved = ReadFile("Boards/Boardsaved.brd");
  EXPECT_EQ(saved, expected);

  // The committed board packs its eleven pieces from Object 0, each on a live slot at
  // its own position.
  const Board& edited = e.world.boardsets[0].boards[0];
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    const Object& o = edited.objects[i];
    ASSERT_EQ(o.used, i < 11 ? 1 : 0) << i;
    if (i >= 11) continue;
    ASSERT_LT(o.link, kMaxLiveSlots) << i;
    const ObjectTemplate& slot = e.world.liveSlots[o.link];
    EXPECT_EQ(slot.used, 1) << i;
    EXPECT_EQ(slot.shown, 1) << i;
    EXPECT_FLOAT_EQ(slot.x, o.x) << i;
    EXPECT_FLOAT_EQ(slot.z, o.z) << i;
    EXPECT_STREQ(o.origact, o.act) << i;
  }
  const std::vector<Piece> before = PiecesOf(edited);

  // Read back on a clean engine: the same pieces.
  StartCleanEngine();
  CopyField(TheEngine().magic, "tb10");
  ReadBoardFile(e, "Boards\\Boardsaved.brd");
  const Boardset& set = TheEngine().world.boardsets[0];
  EXPECT_STREQ(set.name, "EditSet");
  EXPECT_EQ(PiecesOf(set.boards[0]), before);
  EXPECT_EQ(before.size(), 11u);
  EXPECT_EQ(std::count(before.begin(), before.end(), Piece{"Block", "Dest;NFNL;50Points;", 24, 10}), 0);
}
// The same edit through the program itself: only the data folder and the input file.
TEST(EditorScenario, TheProgramDrivenByItsInputFileSavesTheSameBoard) {
  std::string dir = MakeTempFolder("editor-binary");
  std::filesystem::copy(std::string(PELLIX_SOURCE_DIR) + "/tests/data/editor", dir,
                        std::filesystem::copy_options::recursive);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --input " + dir + "/input.txt --frames " +
                                std::to_string(kFrames) + " --fps 60",
                            &out),
            0)
      << out;
  EXPECT_EQ(ReadFile(dir + "/Boards/Boardsaved.brd"), ExpectedBoard());
}
}  // namespace
