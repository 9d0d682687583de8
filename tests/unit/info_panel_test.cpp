// The info panel: its state lines, background and list-log window, and each control acting
// in the frame it is drawn: panel switches, engine flags, the list-log buttons, the option
// list, Return and Exit.
#include <gtest/gtest.h>

#include <string>

#include "content/name_indexes.h"
#include "gui_test_support.h"
#include "platform/message_queue.h"
#include "render/info_panel.h"
#include "render/render_queue_ops.h"

namespace {
Engine& E() { return TheEngine(); }

struct InfoPanel : ::testing::Test {
  void SetUp() override {
    StartGuiEngine();
    E().infoPanelShown = 1;
    CopyField(E().title, "Tobrask - Pellix");
    CopyField(E().magic, "tb10");
    // The images the widgets log when they miss them.
    for (const char* name : {"pann", "gear", "buttsel"}) AddTexture(name);
  }
  // A click at a GUI point: the frame in which the button is let go.
  void ClickAt(float x, float y) { SetPointer(static_cast<int32_t>(x), static_cast<int32_t>(y), 1); }
  bool QuitPosted() {
    PlatformMessage m;
    return PopPostedMessage(&m) == 1 && m.kind == kMsgQuit;
  }
};

TEST_F(InfoPanel, ShowsTheEngineStateOverTheBlankedTexts) {
  QueueTextItem(E().queues, RectF{0, 0, 100, 20}, 0, 0, 0x12345678, "queued before");
  E().windowed = 1;
  E().multiSampling = 0;
  E().deviceWidth = 1024;
  E().deviceHeight = 768;
  E().gamemode = 3;
  E().currentTheme = 2;
  E().fpsAverage = 59.7f;
  E().aQuality = 1;
  E().quality = 5;
  E().loopCount = 12;
  E().mType = 2;
  E().logMode = 1;
  SetPointer(123, 456, 0);
  CopyField(E().MessageQueue, "reload.");
  const int32_t pann = FindTexture(E().world, "pann");
  ASSERT_EQ(QueueInfoPanel(E()), 1);
  EXPECT_EQ(E().mType, 1);
  EXPECT_STREQ(E().queues.texts[0].text, "");
  EXPECT_EQ(E().queues.texts[0].colour, 0xFFFFFFFFu);
  const std::string texts = QueuedTexts() + "|";  // the blanked first item begins it
  const char* lines[] = {"Tobrask - Pellix",
                         "Tobrask Engine Version: tb10",
                         "Windowed: 1    Multi Sampling: 0",
                         "Device Width: 1024    Device Height: 768",
                         "Game Mode: 3    Theme[2]",
                         "Frames Per Second: 59",
                         "Auto Quality: 1    Quality: 5",
                         "Loop Count: 12    Mouse Type: 1",  // set before the lines
                         "MouseX: 123    MouseY: 456",
                         "Log Mode: 1",
                         "reload.",
                         "Clear List Log",
                         "Restore List Log",
                         "Pannel 0",
                         "Pannel 11",
                         "Loop Check",
                         "Pann Anim",
                         "Game Mode",
                         "Warn Level",
                         "Options",
                         "Windowed Toggle",
                         "Return",
                         "Exit"};
  for (const char* line : lines)
    EXPECT_NE(texts.find(std::string("|") + line + "|"), std::string::npos) << line << " in " << texts;
  // The state lines are left-aligned, ten units apart from 410.
  for (int32_t i = 0; i < E().queues.textCount; ++i) {
    const TextItem& t = E().queues.texts[i];
    if (std::string(t.text) == "Game Mode: 3    Theme[2]") {
      EXPECT_EQ(t.leftAligned, 1);
      EXPECT_EQ(t.left, 15.0f);
      EXPECT_EQ(t.top, 440.0f);
      EXPECT_EQ(t.right, 300.0f);
    }
  }
  // The background in three parts, and the list-log window.
  int32_t pannQuads = 0;
  for (int32_t v = 3; v < E().queues.quadCount; v += 4) pannQuads += E().queues.quadTexture[v] == pann;
  EXPECT_EQ(pannQuads, 3);
  EXPECT_EQ(E().listLogWindow.left, 20.0f);
  EXPECT_EQ(E().listLogWindow.top, 40.0f);
  EXPECT_EQ(E().listLogWindow.right, 790.0f);
  EXPECT_EQ(E().listLogWindow.bottom, 390.0f);
}

TEST_F(InfoPanel, WithoutItsBackgroundTheMissingImageIsLogged) {
  SetTextureName(E().world, FindTexture(E().world, "pann"), "");
  QueueInfoPanel(E());
  EXPECT_NE(std::string(E().ListLog).find("Image 'pann' Not found."), std::string::npos);
}

TEST_F(InfoPanel, SwitchesActInTheFrameTheyAreDrawn) {
  struct Case {
    const char* what;
    float x, y;
  } cases[] = {{"Pannel 3", 320, 510},
               {"Pannel 8", 420, 490},
               {"Loop Check", 540, 450},
               {"Pann Anim", 540, 470},
               {"Windowed", 320, 575}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Theme& theme = E().themes[E().currentTheme];
    theme.panels[3].open = 1;
    ClickAt(c.x, c.y);
    QueueInfoPanel(E());
    EXPECT_EQ(theme.panels[3].open, std::string(c.what) == "Pannel 3" ? 0 : 1);
    EXPECT_EQ(theme.panels[8].open, std::string(c.what) == "Pannel 8" ? 1 : 0);
    EXPECT_EQ(E().loopCheck, std::string(c.what) == "Loop Check" ? 1 : 0);
    EXPECT_EQ(E().pannAnim, std::string(c.what) == "Pann Anim" ? 1 : 0);
    EXPECT_EQ(E().windowed, std::string(c.what) == "Windowed" ? 1 : 0);
  }
}

TEST_F(InfoPanel, ClearHidesTheListLogAndRestoreBringsItBack) {
  CopyField(E().ListLog, "\nearlier text");
  ClickAt(400, 420);
  QueueInfoPanel(E());
  EXPECT_STREQ(E().ListLog, "");
  ClickAt(550, 420);
  QueueInfoPanel(E());
  EXPECT_STREQ(E().ListLog, " earlier text");
}

TEST_F(InfoPanel, ReturnClosesItAndExitQuits) {
  E().listLogWindow.right = 790.0f;
  ClickAt(650, 570);
  QueueInfoPanel(E());
  EXPECT_EQ(E().infoPanelShown, 0);
  EXPECT_EQ(E().listLogWindow.right, 0.0f);
  EXPECT_FALSE(QuitPosted());
  ClickAt(740, 570);
  QueueInfoPanel(E());
  EXPECT_TRUE(QuitPosted());
}

// The option list rests on "Options"; while the button is held the Mouse, moving on from
// the held pointer, scrolls it one item per 10 units, and the item under it counts once
// the button is let go.
TEST_F(InfoPanel, TheOptionListActsOnceTheButtonIsLetGo) {
  struct Case {
    const char* what;
    int32_t mouseY;  // device pixels at 800 x 600: 490 is GUI 490, 500 is 500, 510 is 510
    bool held;
    bool closed, enter, quit;
  } cases[] = {
      {"Return", 490, false, true, false, false},
      {"LLOG Enter", 500, false, false, true, false},
      {"Exit", 510, false, false, false, true},
      {"Exit while still held", 510, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CopyField(E().ListLog, "log");
    E().listLogWindow.right = 790.0f;
    SetPointer(700, 480, 1);
    E().mouse.y = c.mouseY;
    E().mouse.state.buttons[0] = c.held ? 0x80 : 0;
    QueueInfoPanel(E());
    EXPECT_EQ(E().infoPanelShown, c.closed ? 0 : 1);
    EXPECT_EQ(std::string(E().ListLog), c.enter ? "log\n" : "log");
    EXPECT_EQ(QuitPosted(), c.quit);
  }
}

TEST_F(InfoPanel, SlidersSetGameModeAndWarningLevel) {
  E().gamemode = 4;
  E().warnLevel = 2;
  ClickAt(760, 420);  // the game mode's ">" button
  QueueInfoPanel(E());
  EXPECT_EQ(E().gamemode, 5);
  ClickAt(680, 450);  // the warning level's "<" button
  QueueInfoPanel(E());
  EXPECT_EQ(E().warnLevel, 1);
}
}  // namespace
