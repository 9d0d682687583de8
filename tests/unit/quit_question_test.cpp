// Escape with ConfirmQuit: play pauses, a menu rule may take it to go back a screen, and
// only a second Escape after the question quits. Without ConfirmQuit Escape quits at once.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_frame.h"
#include "game/quit_question.h"
#include "game_fixture.h"
#include "gui/message_boxes.h"
#include "platform/message_queue.h"

namespace {
constexpr int32_t kEscape = 27;

class QuitQuestion : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ClearPostedMessages();
    e.confirmQuit = 1;
  }
  // One frame's Escape handling around a panel pass that does nothing: the key-down
  // message (a press, or the repeat of a held key), the frame, and the keyboard poll
  // that finds the key down or up.
  void Frame(bool message, bool down) {
    if (message) NoteEscapeKeyDown(e);
    ReadEscapeKey(e);
    AnswerEscape(e);
    e.prevKeys[kEscape] = e.keys[kEscape];
    e.keys[kEscape] = down ? 0x80 : 0;
  }
  void Frame(bool press) { Frame(press, press); }
  bool QuitPosted() {
    PlatformMessage m{};
    bool quit = false;
    while (PopPostedMessage(&m)) quit |= m.kind == kMsgQuit;
    return quit;
  }
  bool Asking() const {
    for (const Message& m : e.messages)
      if (m.timer > 0.0f && std::strcmp(m.text, "Press Escape again to quit") == 0) return true;
    return false;
  }
};

TEST_F(QuitQuestion, InPlayEscapePausesAndASecondEscapeResumes) {
  e.gamemode = 1;
  Frame(true);
  EXPECT_EQ(e.paused, 1);
  EXPECT_EQ(e.escape, 0);  // the pause question is the theme's, on "paused"
  Frame(false, true);      // held
  Frame(true, true);       // the held key repeats: nothing more
  EXPECT_EQ(e.paused, 1);
  Frame(false);
  Frame(true);
  EXPECT_EQ(e.paused, 0);
  EXPECT_FALSE(Asking());
  EXPECT_FALSE(QuitPosted());
}

TEST_F(QuitQuestion, AnEscapeNoRuleTookAsksAndASecondOneQuits) {
  e.gamemode = 0;
  Frame(true);
  EXPECT_TRUE(Asking());
  EXPECT_FALSE(QuitPosted());
  for (int32_t f = 0; f < 60; ++f) Frame(false);  // a second later
  Frame(true);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(QuitQuestion, TheQuestionLapsesAfterThreeSecondsAndIsAskedAgain) {
  e.gamemode = 0;
  e.fpsAverage = 60.0f;
  Frame(true);
  for (int32_t f = 0; f < 200; ++f) {
    Frame(false);
    ProcessMessage(e, 0);  // the box counts down as the game frame has it do
  }
  EXPECT_FALSE(Asking());
  Frame(true);
  EXPECT_FALSE(QuitPosted());
  EXPECT_TRUE(Asking());  // shown again, though its text still blocks a new box
}

TEST_F(QuitQuestion, ARuleThatTakesEscapeGoesBackAndNothingIsAsked) {
  Panel& rule = e.themes[0].panels[19];
  rule.used = 1;
  CopyField(rule.script, "if(Escape==1){in_pan=0;Escape=0;};");
  e.gamemode = 0;
  e.inPan = 3;
  NoteEscapeKeyDown(e);
  GameFrame(e);
  EXPECT_EQ(e.inPan, 0);
  EXPECT_FALSE(Asking());
  EXPECT_FALSE(QuitPosted());
}

TEST_F(QuitQuestion, ATapBetweenTwoPollsCountsAndNothingCountsUnderTheInfoPanel) {
  e.gamemode = 1;
  NoteEscapeKeyDown(e);  // down and up again before the keyboard was polled
  Frame(false);
  EXPECT_EQ(e.paused, 1);
  e.infoPanelShown = 1;
  NoteEscapeKeyDown(e);
  e.infoPanelShown = 0;
  Frame(false);
  EXPECT_EQ(e.paused, 1);
}

TEST_F(QuitQuestion, WithoutConfirmQuitEscapeIsLeftToTheKeyboardPoll) {
  e.confirmQuit = 0;
  for (int32_t mode : {0, 1}) {
    e.gamemode = mode;
    e.keys[kEscape] = e.prevKeys[kEscape] = 0;
    Frame(true);
    EXPECT_EQ(e.paused, 0) << mode;
    EXPECT_EQ(e.escape, 0) << mode;
    EXPECT_FALSE(Asking()) << mode;
  }
}
}  // namespace
