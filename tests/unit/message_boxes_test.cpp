// Timed message boxes and the loop-check dialog.
#include <gtest/gtest.h>

#include <string>

#include "gui/message_boxes.h"
#include "gui/widgets.h"
#include "gui_test_support.h"
#include "platform/message_queue.h"

namespace {
Engine& E() { return TheEngine(); }

struct MessageBoxes : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
  // One frame of message boxes, each slot once, at a frame rate.
  void Frame(float fps) {
    E().fpsAverage = fps;
    for (int32_t i = 0; i < kMaxMessages; ++i) ProcessMessage(E(), i);
    E().queues.textCount = 0;
    E().queues.quadCount = 0;
  }
};

TEST_F(MessageBoxes, SlotsStandInColumnsOfEleven) {
  struct Case {
    int32_t slot;
    float x, y;
  } cases[] = {{0, 20, 20}, {1, 20, 70}, {10, 20, 520}, {11, 220, 20}, {19, 220, 420}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(E().messages[c.slot].x, c.x) << c.slot;
    EXPECT_FLOAT_EQ(E().messages[c.slot].y, c.y) << c.slot;
    EXPECT_FLOAT_EQ(E().messages[c.slot].timer, -10.0f);
  }
}

TEST_F(MessageBoxes, ARepeatIsRefusedUntilTenSecondsAfterItWentAway) {
  EXPECT_EQ(CreateMessage(E(), 5, "Finnish"), 1);
  EXPECT_EQ(CreateMessage(E(), 5, "Finnish"), 0);
  for (int i = 0; i < 14; ++i) Frame(1.0f);  // 14 s: hidden since 9 s
  EXPECT_EQ(CreateMessage(E(), 5, "Finnish"), 0);
  Frame(1.0f);  // 15 s: free
  EXPECT_EQ(CreateMessage(E(), 5, "Finnish"), 1);
  EXPECT_EQ(CreateMessage(E(), 5, "finnish"), 1);  // case counts
  std::string log = E().ListLog;
  EXPECT_NE(log.find("Message[0] Created \"Finnish\""), std::string::npos);
}

TEST_F(MessageBoxes, CreatingCompactsTheSlotsInUse) {
  CreateMessage(E(), 5, "first");
  CreateMessage(E(), 5, "second");
  CreateMessage(E(), 5, "third");
  E().messages[1].timer = -10.5f;  // slot 1 has become free
  EXPECT_EQ(CreateMessage(E(), 5, "new"), 1);
  EXPECT_STREQ(E().messages[0].text, "first");
  EXPECT_STREQ(E().messages[1].text, "third");
  EXPECT_STREQ(E().messages[2].text, "new");
  EXPECT_FLOAT_EQ(E().messages[2].timer, 5.0f);
  EXPECT_FLOAT_EQ(E().messages[2].x, 20.0f);  // the places stay
  EXPECT_FLOAT_EQ(E().messages[2].y, 120.0f);
  for (int32_t i = 3; i < kMaxMessages; ++i) EXPECT_LE(E().messages[i].timer, -10.0f) << i;
  // Each is shown once.
  AddTexture("buttup");
  E().fpsAverage = 50.0f;
  for (int32_t i = 0; i < kMaxMessages; ++i) ProcessMessage(E(), i);
  std::string texts = QueuedTexts();
  for (const char* t : {"first", "third", "new"}) {
    size_t at = texts.find(t);
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_EQ(texts.find(t, at + 1), std::string::npos) << t;
  }
  EXPECT_EQ(texts.find("second"), std::string::npos);
}

TEST_F(MessageBoxes, WithAllSlotsBusyANewMessageIsDropped) {
  for (int32_t i = 0; i < kMaxMessages; ++i) EXPECT_EQ(CreateMessage(E(), 3, std::to_string(i).c_str()), 1);
  EXPECT_EQ(CreateMessage(E(), 3, "one too many"), 1);
  for (const Message& m : E().messages) EXPECT_STRNE(m.text, "one too many");
}

TEST_F(MessageBoxes, ABoxIsAsWideAsItsFirstLine) {
  int32_t body = AddTexture("buttup");
  int32_t title = AddTexture("buttdwn");
  CreateMessage(E(), 3, "12345678\nsecond line");
  E().fpsAverage = 50.0f;
  ProcessMessage(E(), 0);
  ASSERT_GE(E().queues.quadCount, 8);
  EXPECT_EQ(E().queues.quadTexture[3], body);
  EXPECT_EQ(E().queues.quadTexture[7], title);
  // w = 90: the body reaches x + w + 20.
  EXPECT_FLOAT_EQ(E().queues.quads[2].x, (20.0f + 90 + 20) / 800 * 799);
  EXPECT_FLOAT_EQ(E().queues.quads[6].x, (20.0f + 170) / 800 * 799);
  EXPECT_EQ(QueuedTexts(), "MESSAGE|12345678\nsecond line|#|X");
  const TextItem& text = E().queues.texts[1];
  EXPECT_FLOAT_EQ(text.right, 20.0f + 90 - 10);
}

TEST_F(MessageBoxes, PinnedStaysUntilClosed) {
  CreateMessage(E(), 3, "pin me");
  SetPointer(20 + 147, 20 + 7, 1);  // on "#"
  E().fpsAverage = 2.0f;
  ProcessMessage(E(), 0);
  EXPECT_FLOAT_EQ(E().messages[0].timer, 9000.0f);
  for (int i = 0; i < 100; ++i) Frame(0.5f);
  EXPECT_FLOAT_EQ(E().messages[0].timer, 9000.0f);
  SetPointer(20 + 162, 20 + 7, 1);  // on "X"
  ProcessMessage(E(), 0);
  EXPECT_FLOAT_EQ(E().messages[0].timer, -2.0f);  // closed, then counting down
}

TEST_F(MessageBoxes, ShownForTheSecondsAtTheFrameRate) {
  CreateMessage(E(), 3, "three seconds");
  int shown = 0;
  for (int i = 0; i < 400; ++i) {
    if (E().messages[0].timer > 0.0f) ++shown;
    Frame(50.0f);
  }
  // 150 frames of 1/50 s make 3 s; summed in floats the timer keeps a few millionths of a
  // second after the 150th, so the box shows through one frame more.
  EXPECT_GE(shown, 150);
  EXPECT_LE(shown, 151);
}

struct LoopCheck : MessageBoxes {};

TEST_F(LoopCheck, OffNeverOpens) {
  for (int i = 0; i < 200000; ++i) CheckLoop(E());
  EXPECT_EQ(E().loopCount, 0);
  EXPECT_EQ(std::string(E().ListLog).find("LOOP FOUND"), std::string::npos);
}

// The dialog's buttons, clicked by a mouse that goes down and up over them.
void ClickDuringTheDialogAt(int32_t guiX, int32_t guiY) {
  E().guiMouse.x = guiX;
  E().guiMouse.y = guiY;
  E().trackPointer = 1;
  E().mouse.SetPosition(guiX * 799 / 800 + 1, guiY * 599 / 600 + 1);
  FakeMouseRead reads[] = {{0, 0, false}, {0, 0, true}, {0, 0, false}};
  ScriptFakeMouse(reads, 3);
}

TEST_F(LoopCheck, OpensAtTheHundredThousandthCheckAndContinues) {
  E().loopCheck = 1;
  AddTexture("pann");
  for (int i = 0; i < 99999; ++i) CheckLoop(E());
  EXPECT_EQ(E().loopCount, 99999);
  EXPECT_EQ(std::string(E().ListLog).find("LOOP FOUND"), std::string::npos);
  Label(E(), RectF{250, 290, 350, 310}, "under the dialog", 0);
  ClickDuringTheDialogAt(250, 370);  // "Continue"
  CheckLoop(E());
  EXPECT_NE(std::string(E().ListLog).find("LOOP FOUND!!!!!!"), std::string::npos);
  EXPECT_EQ(E().loopCount, 0);
  // It rendered its own frames until the click arrived: down, held... released.
  EXPECT_GE(E().frameCounter, 2);
  EXPECT_EQ(FakeMouseReads(), E().frameCounter + 1);
  // The last dialog frame is still queued (the click ended it before rendering).
  std::string texts = QueuedTexts();
  EXPECT_NE(texts.find("LOOP FOUND|A possible endless loop has been found."), std::string::npos);
  EXPECT_EQ(texts.substr(texts.size() - 9), "|Continue");
  PlatformMessage m{};
  EXPECT_EQ(PopPostedMessage(&m), 0);
}

TEST_F(LoopCheck, QuitPostsTheQuitMessageAndStopLeavesTheCount) {
  E().loopCheck = 1;
  E().loopCount = 99999;
  ClickDuringTheDialogAt(550, 370);  // "Quit"
  CheckLoop(E());
  PlatformMessage m{};
  ASSERT_EQ(PopPostedMessage(&m), 1);
  EXPECT_EQ(m.kind, kMsgQuit);
  EXPECT_NE(std::string(E().ListLog).find("Image 'pann' Not found."), std::string::npos);

  E().loopCount = 99999;
  ClickDuringTheDialogAt(450, 370);  // "Stop Loop"
  CheckLoop(E());
  EXPECT_EQ(PopPostedMessage(&m), 0);
  EXPECT_EQ(E().loopCount, 0);  // the dialog's own frames reset it
}

TEST_F(LoopCheck, DialogQuadsGetFullColourAndRhw) {
  E().loopCheck = 1;
  E().loopCount = 99999;
  E().queues.quadCount = 8;
  E().queues.quads[12].colour = 0x12345678;
  E().queues.quads[3].colour = 0x12345678;
  ClickDuringTheDialogAt(250, 370);
  CheckLoop(E());
  EXPECT_EQ(E().queues.quads[12].colour, 0xFFFFFFFFu);
  EXPECT_EQ(E().queues.quads[3].colour, 0x12345678u);  // before the dialog's own
}
}  // namespace
