// The special panels, seen through the texts and quads they queue, the list log and the
// editor's selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/action_text.h"
#include "gui/special_panels.h"
#include "gui_test_support.h"
#include "render/keyboard.h"

namespace {
Engine& E() { return TheEngine(); }

constexpr int32_t kVkDelete = 46;

struct SpecialPanels : ::testing::Test {
  void SetUp() override {
    StartGuiEngine();
    E().selectedTemplate = kNone;
    E().world.boardsets[0].used = 1;
    E().world.boardsets[0].boards[0].used = 1;
    for (Object& o : Board0().objects) o.link = kNone;
  }
  Board& Board0() { return E().world.boardsets[0].boards[0]; }
  void NewFrame() {
    E().queues.textCount = 0;
    E().queues.quadCount = 0;
  }
  int32_t AddTemplate(int32_t slot, const char* name, const char* desc = "") {
    ObjectTemplate& t = E().world.objectstore[slot];
    t.used = 1;
    CopyField(t.name, name);
    CopyField(t.desc, desc);
    return slot;
  }
  // Object i of board 0 played by slot s, a copy of template t.
  Object& Piece(int32_t i, int32_t s, int32_t t, const char* act, float x, float z) {
    ObjectTemplate& slot = E().world.liveSlots[s];
    slot = E().world.objectstore[t];
    slot.x = x;
    slot.z = z;
    slot.used = 1;
    slot.shown = 1;
    Object& o = Board0().objects[i];
    CopyField(o.name, E().world.objectstore[t].name);
    SetActionText(o, act);
    o.x = x;
    o.y = 0.4f;
    o.z = z;
    o.link = s;
    return o;
  }
  const TextItem* FindText(const char* text) {
    for (int32_t i = 0; i < E().queues.textCount; ++i)
      if (std::strcmp(E().queues.texts[i].text, text) == 0) return &E().queues.texts[i];
    return nullptr;
  }
  // Clicks the centre of a rectangle: the pointer there and the button just released.
  void ClickAt(float x, float y) { SetPointer(static_cast<int32_t>(x), static_cast<int32_t>(y), 1); }
};

TEST_F(SpecialPanels, KeysAreFoundAsSubstringsInTableOrderWithCaseCounting) {
  struct Case {
    const char* name;
    int32_t handled;
    const char* firstText;  // a text only that panel queues; null for none
  } cases[] = {
      {"Highscorelist;Themeedit;", 1, nullptr},  // the high scores only: no "Game Mode"
      {"xThemeedit;x", 1, "Game Mode"},
      {"Objectinfo;", 1, "No Object Selected"},
      {"objectlist;", 0, nullptr},
      {"Objectlist", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    NewFrame();
    EXPECT_EQ(DrawSpecialPanel(TheEngine(), 100, 100, 400, 300, c.name), c.handled) << c.name;
    if (c.firstText)
      EXPECT_NE(FindText(c.firstText), nullptr) << c.name;
    else
      EXPECT_EQ(FindText("Game Mode"), nullptr) << c.name;
  }
}

TEST_F(SpecialPanels, HighScoresBeforeThemeEditInOneScriptDrawTheScoresOnly) {
  HighScoreEntry* hs = E().world.boardsets[0].highscores;
  hs[0] = HighScoreEntry{300, "ann"};
  hs[1] = HighScoreEntry{200, "bob"};
  hs[3] = HighScoreEntry{50, "cid"};  // entry 2 is empty and is skipped
  int32_t inPan = E().inPan = 3;
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 100, 50, 400, 300, "Highscorelist;Themeedit;"), 1);
  EXPECT_EQ(QueuedTexts(), "ann|300|bob|200|cid|50");
  const TextItem& cid = E().queues.texts[4];
  EXPECT_FLOAT_EQ(cid.top, 70.0f);  // the third line shown
  EXPECT_FLOAT_EQ(cid.bottom, 82.0f);
  EXPECT_FLOAT_EQ(cid.left, 100.0f);
  EXPECT_EQ(cid.leftAligned, 1);
  const TextItem& score = E().queues.texts[5];
  EXPECT_FLOAT_EQ(score.left, 350.0f);
  EXPECT_EQ(score.leftAligned, 1);
  EXPECT_EQ(E().inPan, inPan);  // the theme preview's slider never ran
}

TEST_F(SpecialPanels, ObjectListRowsSkipUnusedTemplatesAndAClickSelects) {
  AddTemplate(0, "Wall");
  AddTemplate(5, "Block");
  AddTemplate(7, "Ball");
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 10, 40, 150, 400, "Objectlist;"), 1);
  EXPECT_EQ(QueuedTexts(), "Wall|Block|Ball");
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(E().queues.texts[k].top, 40.0f + 13.0f * k);
    EXPECT_FLOAT_EQ(E().queues.texts[k].bottom, 53.0f + 13.0f * k);
  }
  EXPECT_EQ(E().selectedTemplate, kNone);
  // A click in the third row picks template 7 and is consumed.
  NewFrame();
  ClickAt(80, 40 + 26 + 6);
  DrawSpecialPanel(TheEngine(), 10, 40, 150, 400, "Objectlist;");
  EXPECT_EQ(E().selectedTemplate, 7);
  EXPECT_EQ(E().buttonState, 0);
  // No background is drawn for the list.
  AddTexture("pann");
  NewFrame();
  DrawSpecialPanel(TheEngine(), 10, 40, 150, 400, "Objectlist;");
  EXPECT_EQ(E().queues.quadCount, 0);
}

TEST_F(SpecialPanels, ObjectInfoShowsTheSelectedPieceAndItsTemplate) {
  AddTemplate(2, "Block", "A block: one hit breaks it");
  Piece(4, 6, 2, "Dest;NFNL;50Points;", 12.7f, -3.9f);
  E().selectedObject = 4;
  int32_t pann = AddTexture("pann");
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;"), 1);
  EXPECT_EQ(QueuedTexts(),
            "Name: Block|Description: A block: one hit breaks it|X Pos: 12  Y Pos: 0  Z Pos: -3|"
            "Actions: Dest;NFNL;50Points;|Restore Action|Copy|Delete");
  const TextItem* restore = FindText("Restore Action");
  ASSERT_NE(restore, nullptr);
  EXPECT_FLOAT_EQ(restore->top, 574.0f);
  EXPECT_FLOAT_EQ(restore->right, 250.0f);
  const TextItem* del = FindText("Delete");
  ASSERT_NE(del, nullptr);
  EXPECT_FLOAT_EQ(del->left, 250.0f);
  EXPECT_FLOAT_EQ(del->top, 587.0f);
  EXPECT_EQ(E().queues.texts[1].leftAligned, 0);  // rows are centred
  // The background comes first.
  ASSERT_GE(E().queues.quadCount, 4);
  EXPECT_EQ(E().queues.quadTexture[3], pann);
}

TEST_F(SpecialPanels, NothingSelectedShowsOneLineAndTheDeleteKeyDoesNothing) {
  AddTemplate(0, "Block");
  Object& o = Piece(0, 0, 0, "Dest;NFNL;50Points;", 3, 3);
  SetFakeKeys({kVkDelete});
  PollKeyboard(E());
  for (int32_t selection : {kNone, 1000, -1}) {
    NewFrame();
    E().selectedObject = selection;
    ASSERT_EQ(DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;"), 1);
    EXPECT_EQ(QueuedTexts(), "No Object Selected");
  }
  EXPECT_EQ(o.link, 0);
  EXPECT_EQ(E().world.liveSlots[0].used, 1);
  // A missing background is left out without a log line.
  EXPECT_EQ(std::strstr(E().ListLog, "Not found"), nullptr);
}

TEST_F(SpecialPanels, HoldingDeleteDeletesTheSelectedPieceOnce) {
  AddTemplate(0, "Block");
  Piece(0, 0, 0, "Dest;NFNL;50Points;", 3, 3);
  Object& o = Piece(3, 2, 0, "Dest;NFNL;50Points;", 4, 3);
  CopyField(o.origact, "Dest;NFNL;50Points;");
  E().selectedObject = 3;
  SetFakeKeys({kVkDelete});
  for (int32_t frame = 0; frame < 3; ++frame) {
    PollKeyboard(E());
    NewFrame();
    DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;");
  }
  EXPECT_EQ(E().selectedObject, kNone);
  EXPECT_EQ(o.link, kNone);
  EXPECT_STREQ(o.act, "");
  EXPECT_STREQ(o.origact, "Dest;NFNL;50Points;");  // the Object stays in the board
  EXPECT_EQ(E().world.liveSlots[2].used, 0);
  EXPECT_EQ(E().world.liveSlots[2].shown, 0);
  EXPECT_EQ(E().world.liveSlots[0].used, 1);  // the other piece is untouched
  std::string log = E().ListLog;
  EXPECT_EQ(log, "\nObject[3] Deleted");
}

TEST_F(SpecialPanels, TheButtonsRestoreCopyAndDelete) {
  AddTemplate(0, "Paddle");
  AddTemplate(1, "Block");
  AddTemplate(2, "Gizmo");
  Piece(0, 0, 1, "weird;", 5, 5);
  Piece(1, 1, 2, "Gizmo;", 6, 5);
  E().selectedObject = 0;
  // Restore Action (left, bottom - 26 .. bottom - 13).
  ClickAt(150, 580);
  DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;");
  EXPECT_STREQ(Board0().objects[0].act, "Dest;NFNL;50Points;");
  EXPECT_STREQ(E().ListLog, "\nObject[0]'s Action Restored to 'Dest;NFNL;50Points;");
  // A template without a default keeps its action.
  E().ListLog[0] = '\0';
  E().selectedObject = 1;
  NewFrame();
  ClickAt(150, 580);
  DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;");
  EXPECT_STREQ(Board0().objects[1].act, "Gizmo;");
  EXPECT_STREQ(E().ListLog, "\nObject[1]'s could not be restored");
  // Copy (left half of the last row) selects the piece's template for placing.
  NewFrame();
  ClickAt(150, 593);
  DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;");
  EXPECT_EQ(E().selectedTemplate, 2);
  // Delete (right half of the last row).
  E().ListLog[0] = '\0';
  NewFrame();
  ClickAt(300, 593);
  DrawSpecialPanel(TheEngine(), 100, 500, 400, 600, "Objectinfo;");
  EXPECT_EQ(E().selectedObject, kNone);
  EXPECT_EQ(Board0().objects[1].link, kNone);
  EXPECT_EQ(E().world.liveSlots[1].used, 0);
  EXPECT_STREQ(E().ListLog, "\nObject[1] Deleted");
}

TEST_F(SpecialPanels, LevelInfoNamesTheSetAndBoard) {
  Boardset& set = E().world.boardsets[2];
  CopyField(set.name, "Tutorial");
  CopyField(set.desc, "Three boards");
  CopyField(set.boards[5].name, "First");
  CopyField(set.boards[5].desc, "Break them all");
  E().inBoardset = 2;
  E().inBoard = 5;
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 20, 100, 480, 160, "Levelinfo;"), 1);
  EXPECT_EQ(QueuedTexts(),
            "BoardSet name: Tutorial  at Boardset[2]|BoardSet desc: Three boards|"
            "Board name: First  at Board[5]|Board desc: Break them all");
  EXPECT_FLOAT_EQ(E().queues.texts[3].top, 139.0f);
}

TEST_F(SpecialPanels, LiveLogPlacesTheListLogWindowInsideTheRectangle) {
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 335, 505, 645, 595, "Livelog;"), 1);
  EXPECT_FLOAT_EQ(E().listLogWindow.left, 337.0f);
  EXPECT_FLOAT_EQ(E().listLogWindow.top, 507.0f);
  EXPECT_FLOAT_EQ(E().listLogWindow.right, 643.0f);
  EXPECT_FLOAT_EQ(E().listLogWindow.bottom, 593.0f);
}

TEST_F(SpecialPanels, ThemeEditPreviewsThePanelChosenByTheSliderUpTo19) {
  Panel& p = E().themes[0].panels[19];
  p.used = 1;
  p.open = 1;
  p.home = p.cur = RectF{0, 0, 800, 600};
  p.widgets[0] = Widget{0, 0, 400, 300, WidgetText, 0, "preview me", "", ""};
  CopyField(p.script, "Score=77;");
  E().inPan = 25;
  ASSERT_EQ(DrawSpecialPanel(TheEngine(), 100, 100, 500, 400, "Themeedit;"), 1);
  EXPECT_EQ(E().inPan, 19);
  const TextItem* caption = FindText("Game Mode");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->leftAligned, 1);
  EXPECT_FLOAT_EQ(caption->right, 200.0f);
  const TextItem* shown = FindText("preview me");
  ASSERT_NE(shown, nullptr);
  // Scaled into (108, 118) .. (492, 392): the widget's top-left half of the panel.
  EXPECT_FLOAT_EQ(shown->left, 108.0f);
  EXPECT_FLOAT_EQ(shown->top, 118.0f);
  EXPECT_FLOAT_EQ(shown->right, 300.0f);
  EXPECT_FLOAT_EQ(shown->bottom, 255.0f);
  EXPECT_EQ(E().score, 0);  // a preview runs no script
  // A closed panel is previewed too (squashed to its closed place).
  p.open = 0;
  NewFrame();
  DrawSpecialPanel(TheEngine(), 100, 100, 500, 400, "Themeedit;");
  EXPECT_NE(FindText("preview me"), nullptr);
}
}  // namespace

namespace {
// With PlayerView the panels speak to the player: the table ranks its entries by their
// place and marks the one made last, the set's panel gives no slot numbers, and the
// piece being placed stands out in the list.
TEST_F(SpecialPanels, PlayerViewRanksTheTableAndMarksTheNewEntry) {
  AddTexture("pann");
  int32_t marker = AddTexture("buttsel");
  E().playerView = 1;
  HighScoreEntry* hs = E().world.boardsets[0].highscores;
  hs[0] = HighScoreEntry{300, "ann"};
  hs[2] = HighScoreEntry{50, "cid"};  // entry 1 is empty: cid keeps its place, 3
  E().lastHighScore = 2;
  E().lastHighScoreSet = 0;
  NewFrame();
  ASSERT_EQ(DrawSpecialPanel(E(), 100, 50, 400, 450, "Highscorelist;"), 1);
  EXPECT_EQ(QueuedTexts(), "1.|ann|300|3.|cid|50");
  // The background, then one marker: behind the entry made last, on its row (the second).
  ASSERT_EQ(E().queues.quadCount, 2 * 4);
  EXPECT_EQ(E().queues.quadTexture[7], marker);
  NewFrame();
  E().lastHighScore = kNone;
  DrawSpecialPanel(E(), 100, 50, 400, 450, "Highscorelist;");
  EXPECT_EQ(E().queues.quadCount, 4);
  for (HighScoreEntry& entry : E().world.boardsets[0].highscores) entry = HighScoreEntry{};
  NewFrame();
  DrawSpecialPanel(E(), 100, 50, 400, 450, "Highscorelist;");
  EXPECT_EQ(QueuedTexts(), "No scores yet");
}

TEST_F(SpecialPanels, PlayerViewShowsTheSetWithoutSlotNumbers) {
  Boardset& set = E().world.boardsets[0];
  CopyField(set.name, "Classic");
  CopyField(set.desc, "From easy to hard");
  CopyField(set.boards[0].name, "Opening");
  CopyField(set.boards[0].desc, "A gentle row");
  set.boards[1].used = 1;
  NewFrame();
  DrawSpecialPanel(E(), 20, 100, 480, 160, "Levelinfo;");
  EXPECT_NE(QueuedTexts().find("Boardset["), std::string::npos) << "the engine's own words by default";
  E().playerView = 1;
  NewFrame();
  DrawSpecialPanel(E(), 20, 100, 480, 160, "Levelinfo;");
  EXPECT_EQ(QueuedTexts(), "Classic|From easy to hard|2 boards, starting with \"Opening\"|A gentle row");
  E().inBoardset = 5;
  NewFrame();
  DrawSpecialPanel(E(), 20, 100, 480, 160, "Levelinfo;");
  EXPECT_EQ(QueuedTexts(), "No board set here");
}
}  // namespace
