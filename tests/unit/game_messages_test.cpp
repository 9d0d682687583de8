// The play messages, board start, re-created balls, the end-of-pass tests, the play
// frame and AddHighScore.
#include <cstring>
#include <string>

#include "content/name_indexes.h"
#include "game/bonuses.h"
#include "game/game_frame.h"
#include "game/game_messages.h"
#include "game/object_pass.h"
#include "game/play_frame.h"
#include "game_fixture.h"
#include "test_support.h"

namespace {
// Drives play through the text in e.MessageQueue, through board start and through whole play
// frames, and checks the engine's counters, live slots and log afterwards. Messages are posted as
// text ending in a full stop, RunPlayMessages acts on those it finds, and the end-of-pass tests
// may post new ones for the next frame. Tests that look at live slots call Start first, since that
// is what links the placed objects to them. The log is compared as text, so its wording and order
// are part of what is checked.
class GameMessages : public GameFixture {
 protected:
  std::string ListLog() const { return std::string(e.ListLog); }
};

// One queue text and the state it must leave. A null logLine means the message is not recognised,
// so the log stays empty.
struct MessageCase {
  const char* queue;
  const char* logLine;
  int32_t score, lives, inBoardset, inBoard;  // after; starting from 70, 2, 3, 5
};

TEST_F(GameMessages, EachMessageHasItsEffectAndLogLine) {
  const MessageCase cases[] = {
      {"in_boardset=0.", "Message 'in_boardset=0;' processed", 0, 2, 0, 5},
      {"in_board=0.", "Message 'in_board=0;' processed", 70, 2, 3, 0},
      {"in_board=1.", "Message 'in_board=1;' processed", 70, 2, 3, 1},
      {"rlives.", "Message 'rlives;' processed", 70, 4, 3, 5},
      {"rscore.", "Message 'rscore;' processed", 0, 2, 3, 5},
      {"lives++.", "Message 'lives++;' processed", 70, 3, 3, 5},
      {"lives++.lives++.", "Message 'lives++;' processed", 70, 3, 3, 5},
      {"xxrscore.yy", "Message 'rscore;' processed", 0, 2, 3, 5},
      {"RSCORE.", nullptr, 70, 2, 3, 5},
      {"save.fix.", nullptr, 70, 2, 3, 5},
  };
  // The state is reset for each case. The cases show that a message is found anywhere in the text,
  // with case, and runs once however often it was sent: "lives++.lives++." takes lives from 2 to
  // 3, not 4. Changing the board set also clears the score.
  for (const MessageCase& c : cases) {
    e.score = 70;
    e.lives = 2;
    e.inBoardset = 3;
    e.inBoard = 5;
    e.ListLog[0] = '\0';
    CopyField(e.MessageQueue, c.queue);
    RunPlayMessages(e);
    EXPECT_EQ(e.score, c.score) << c.queue;
    EXPECT_EQ(e.lives, c.lives) << c.queue;
    EXPECT_EQ(e.inBoardset, c.inBoardset) << c.queue;
    EXPECT_EQ(e.inBoard, c.inBoard) << c.queue;
    EXPECT_EQ(ListLog(), c.logLine ? std::string("\n") + c.logLine : std::string()) << c.queue;
  }
}

TEST_F(GameMessages, MessagesRunInTableOrderNotInSentOrder) {
  Place("Block", "Dest;NFNL;", 5.0f, 5.0f);
  CopyField(e.MessageQueue, "reload.rlives.");
  e.lives = 0;
  RunPlayMessages(e);
  EXPECT_EQ(e.lives, 4);
  std::string log = ListLog();
  size_t lives = log.find("Message 'rlives;' processed");
  size_t reload = log.find("Message 'reload;' processed");
  size_t loaded = log.find("Boardset[0]'Test set' Board[0]'First' Loaded");
  ASSERT_NE(lives, std::string::npos);
  ASSERT_NE(reload, std::string::npos);
  ASSERT_NE(loaded, std::string::npos);
  EXPECT_LT(lives, reload);
  EXPECT_LT(reload, loaded);
  // The link shows that "reload." really started the board and did not just log it.
  EXPECT_EQ(ObjectAt(0).link, 0);
}

TEST_F(GameMessages, BoardStartSetsUpThePackedListOfPieces) {
  Place("Wall", "Standalone;", 0.0f, 0.0f);
  Place("Ball", "Ball;", 10.0f, 3.0f);
  Place("Nothing", "Standalone;", 4.0f, 4.0f);  // no template: no slot
  Place("Block", "Dest;NFNL;", 12.0f, 20.0f);
  int32_t gap = Place("Block", "Dest;NFNL;", 13.0f, 20.0f);
  int32_t behind = Place("Block", "Dest;NFNL;", 14.0f, 20.0f);
  // An unused object ends the packed list: the block behind it gets no slot, although it is used
  // and its template exists.
  ObjectAt(gap).used = 0;
  int32_t copy = Place("Ball", "Ball;", 1.0f, 1.0f);
  CopyField(ObjectAt(copy).origact, "");  // a ball copy of the last board
  ObjectAt(copy).link = 7;
  // Play may change act; board start must bring back "Ball;" from origact.
  SetActionText(ObjectAt(1), "changed;");
  // A slot far beyond the pieces placed here checks that the whole slot array is cleared, not just
  // the slots about to be filled.
  e.world.liveSlots[900].used = 1;
  SetPartKind(e.world, e.world.liveSlots[900], 3, kPartMesh);
  e.world.liveSlots[900].life = 6;
  Cell(30, 30) = GridCell{CellDest, 12};
  e.boardTime = 33.0f;
  e.ListLog[0] = '\0';
  Start();

  EXPECT_EQ(ObjectAt(0).link, 0);
  EXPECT_EQ(ObjectAt(1).link, 1);
  EXPECT_STREQ(ObjectAt(1).act, "Ball;");
  EXPECT_EQ(ObjectAt(2).link, kNone);
  // The piece without a template uses up no slot, so the block, object 3, gets slot 2.
  EXPECT_EQ(ObjectAt(3).link, 2);
  EXPECT_EQ(ObjectAt(behind).link, kNone);
  EXPECT_EQ(ObjectAt(copy).used, 0);
  EXPECT_EQ(ObjectAt(copy).link, kNone);
  EXPECT_STREQ(ObjectAt(copy).act, "");
  const ObjectTemplate& ball = SlotOf(1);
  EXPECT_STREQ(ball.name, "Ball");
  EXPECT_EQ(ball.used, 1);
  EXPECT_EQ(ball.shown, 1);
  EXPECT_FLOAT_EQ(ball.x, 10.0f);
  EXPECT_FLOAT_EQ(ball.z, 3.0f);
  EXPECT_EQ(e.world.liveSlots[3].used, 0);
  EXPECT_EQ(e.world.liveSlots[900].used, 0);
  EXPECT_EQ(e.world.liveSlots[900].parts[3].kind, 0);
  // Clearing leaves life alone, so a slot's fields are not all zero after it.
  EXPECT_EQ(e.world.liveSlots[900].life, 6);
  EXPECT_EQ(Cell(30, 30).type, CellEmpty);
  EXPECT_EQ(e.boardTime, 0.0f);
  // The log gives object 1, its name and template 3, as "Ball" is the fourth kind the fixture
  // adds.
  EXPECT_NE(ListLog().find("\n setup 1Ball3"), std::string::npos) << ListLog();
}

// Clearing play leaves every effect slot as a fresh one, whichever of its fields a game
// left behind (a slot already clear is skipped, so this is what skipping must not miss).
TEST_F(GameMessages, ClearingPlayClearsEveryFieldALiveSlotLeavesBehind) {
  // Dirties one field at a time, so a skip test that overlooks that field is caught. The -0.0f
  // cases matter because -0 compares equal to 0, and a plain comparison would take the slot for a
  // clear one.
  const auto dirty = [](ObjectTemplate& s, int field) {
    switch (field) {
      case 0: s.used = 1; break;
      case 1: s.shown = 3; break;
      case 2: std::strcpy(s.name, "Ball"); break;
      case 3: s.partEnd = 2, s.parts[0].kind = 1, s.parts[1].kind = 2; break;
      case 4: s.yaw = -0.0f; break;
      case 5: s.pitch = 1.5f; break;
      case 6: s.roll = -2.0f; break;
      case 7: s.vx = 0.25f; break;
      case 8: s.vy = -0.0f; break;
      case 9: s.vz = 7.0f; break;
    }
  };
  for (int field = 0; field < 10; ++field) {
    // Each field gets a slot of its own, counted back from the end of the array.
    ObjectTemplate& slot = e.world.liveSlots[kMaxLiveSlots - 1 - field];
    dirty(slot, field);
    ClearPlay(e, TheBoard());
    uint32_t bits[6];
    const float values[6] = {slot.yaw, slot.pitch, slot.roll, slot.vx, slot.vy, slot.vz};
    // The bits are compared because == cannot tell +0 from -0.
    std::memcpy(bits, values, sizeof bits);
    EXPECT_EQ(slot.used, 0) << field;
    EXPECT_EQ(slot.shown, 0) << field;
    EXPECT_EQ(slot.name[0], '\0') << field;
    EXPECT_EQ(slot.partEnd, 0) << field;
    EXPECT_EQ(slot.parts[0].kind | slot.parts[1].kind, 0) << field;
    for (uint32_t b : bits) EXPECT_EQ(b, 0u) << field;  // +0, not -0
  }
}

TEST_F(GameMessages, TemplateNamesAreMatchedWithCaseAtBoardStart) {
  Place("wall", "Standalone;", 0.0f, 0.0f);
  Start();
  EXPECT_EQ(ObjectAt(0).link, kNone);
}

// Board 1 is unused, so starting it ends the set: lives become -1 and the score gains 500, from
// 120 to 620. kMaxBoards, an index past the last board, must end the set in the same way and
// brings 1120.
TEST_F(GameMessages, StartingBeyondTheLastBoardFinishesTheSet) {
  Place("Wall", "Standalone;", 0.0f, 0.0f);
  Start();
  e.inBoard = 1;
  e.score = 120;
  e.lives = 2;
  // A mark that would be lost if the start cleared or refilled the slots.
  e.world.liveSlots[0].x = 9.0f;
  Start();
  EXPECT_EQ(e.lives, -1);
  EXPECT_EQ(e.score, 620);
  EXPECT_EQ(e.world.liveSlots[0].used, 1);  // the world stays as it was
  EXPECT_FLOAT_EQ(e.world.liveSlots[0].x, 9.0f);
  e.inBoard = kMaxBoards;
  Start();
  EXPECT_EQ(e.score, 1120);
}

TEST_F(GameMessages, AddBallTakesALifeAndSetsTheBallsUpAgain) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 3.0f);
  int32_t iball = Place("IBall", "Iball;", 20.0f, 3.0f);
  Start();
  SlotOf(ball).used = 0;
  SlotOf(iball).used = 0;
  // origact still says "Ball;", and that decides which objects come back, not the current act.
  SetActionText(ObjectAt(ball), "Iball;");  // a "bonusiball" turned it
  e.lives = 0;
  e.ListLog[0] = '\0';
  CopyField(e.MessageQueue, "addball.");
  RunPlayMessages(e);
  EXPECT_EQ(e.lives, -1);
  EXPECT_STREQ(ObjectAt(ball).act, "Ball;");
  EXPECT_EQ(ObjectAt(ball).link, 0);
  EXPECT_EQ(SlotOf(ball).used, 1);
  EXPECT_FLOAT_EQ(SlotOf(ball).x, 10.0f);
  EXPECT_EQ(e.world.liveSlots[1].used, 0);  // a board Iball is lost for good
  // The numbers after the message include the ball's template, 3; only one ball is listed, as the
  // Iball is not set up again.
  EXPECT_EQ(ListLog(), "\nMessage 'addball;' processed...0 3 0");
}

TEST_F(GameMessages, AddBallFindsTheTemplateByTheObjectsNameWhenItHasNoSlot) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 3.0f);
  Start();
  ObjectAt(ball).link = kNone;  // a ball copy took its slot
  e.world.liveSlots[0].used = 1;
  RecreateBalls(e);
  // Slot 0 is taken, so the ball gets the next free one.
  EXPECT_EQ(ObjectAt(ball).link, 1);
  EXPECT_STREQ(SlotOf(ball).name, "Ball");
}

TEST_F(GameMessages, AddBallUsesTheTemplateNamedInTheOldSlot) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 3.0f);
  Start();
  SlotOf(ball).used = 0;
  // Here the name matches without regard to case, unlike at board start: "iball" finds the
  // template "IBall". The old slot's name also wins over the object's own name, "Ball".
  CopyField(SlotOf(ball).name, "iball");
  RecreateBalls(e);
  EXPECT_STREQ(SlotOf(ball).name, "IBall");
}

TEST_F(GameMessages, AddHighScoreKeepsTheTableInOrder) {
  HighScoreEntry* table = e.world.boardsets[0].highscores;
  const int32_t scores[] = {500, 400, 300, 200};
  for (int32_t i = 0; i < 4; ++i) {
    table[i].score = scores[i];
    CopyField(table[i].name, ("old" + std::to_string(i)).c_str());
  }
  // An equal score goes below the one already there, so "tie" lands in row 3 under "old2", and 200
  // moves down to row 4.
  EXPECT_EQ(AddHighScore(e, 300, "tie"), 1);
  EXPECT_EQ(table[2].score, 300);
  EXPECT_STREQ(table[2].name, "old2");
  EXPECT_EQ(table[3].score, 300);
  EXPECT_STREQ(table[3].name, "tie");
  EXPECT_EQ(table[4].score, 200);
  AddHighScore(e, 900, "a name longer than nineteen");
  EXPECT_EQ(table[0].score, 900);
  // The name is cut to 19 characters, which leaves room for the terminator.
  EXPECT_STREQ(table[0].name, "a name longer than ");
  AddHighScore(e, 0, "zero");
  // Six rows are filled by now; a score of 0 does not enter the table, so row 6 stays empty.
  EXPECT_EQ(table[6].score, 0);
  EXPECT_STREQ(table[6].name, "");
  for (int32_t i = 0; i < 30; ++i) AddHighScore(e, 1000 + i, "many");
  // Thirty scores from 1000 to 1029 compete for 20 rows, so the best 20 remain, 1029 down to 1010.
  EXPECT_EQ(table[0].score, 1029);
  EXPECT_EQ(table[19].score, 1010);
}

TEST_F(GameMessages, AddHsEntersTheScoreUnderTheName) {
  // The message writes Highscore.txt by a relative path, so the test works in a temporary folder.
  ScopedFolder inFolder{MakeTempFolder("add-hs")};
  e.score = 250;
  CopyField(e.hsName, "Player");
  CopyField(e.MessageQueue, "AddHS.");
  RunPlayMessages(e);
  EXPECT_EQ(e.world.boardsets[0].highscores[0].score, 250);
  EXPECT_STREQ(e.world.boardsets[0].highscores[0].name, "Player");
  // The table is saved at once, not only at exit.
  EXPECT_EQ(ListLog(), "\nMessage 'AddHS;' processed\nSaving Highscore File Done");
  EXPECT_NE(ReadFile("Highscore.txt").find("highscore`Player,250,\n"), std::string::npos);
}

TEST_F(GameMessages, LastBlockAndLastBallInOneFrameLeaveAddball) {
  e.blockCount = 0;
  e.ballCount = 0;
  e.lives = 2;
  CopyField(e.MessageQueue, "rscore.");
  RunEndOfPassTests(e);
  EXPECT_EQ(e.inBoard, 1);
  // Having no blocks moves on to the next board and having no balls asks for a new one. The later
  // post replaces the whole queue, so "rscore." is gone as well.
  EXPECT_STREQ(e.MessageQueue, "addball.");
  e.blockCount = 3;
  e.ballCount = 1;
  // With blocks and a ball left, the negative lives alone send the player back to board 0.
  e.lives = -1;
  RunEndOfPassTests(e);
  EXPECT_EQ(e.inBoard, 0);
}

TEST_F(GameMessages, PlayFrameEmptiesTheQueueAndRunsTheBoard) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  Place("Block", "Dest;NFNL;", 30.0f, 30.0f);
  Start();
  SlotOf(ball).vz = 1.0f;
  CopyField(e.MessageQueue, "lives++.");
  RunPlayFrame(e);
  EXPECT_EQ(e.lives, 1);
  EXPECT_STREQ(e.MessageQueue, "");
  EXPECT_GT(SlotOf(ball).z, 10.0f);
  // One mesh part each for the ball and the block.
  EXPECT_EQ(e.queues.meshCount, 2);
  // The clock advances by 1 / fpsCurrent, and the fixture sets that to 60.
  EXPECT_NEAR(e.boardTime, 1.0f / 60.0f, 1e-6f);
}

// A pause must not cost points: the board clock, which explodes the blocks left after a
// minute, stands still with the rest of play.
TEST_F(GameMessages, PausedFrameFreezesPlayAndTheClockButQueues) {
  // There is no block on this board, so the end-of-pass tests would act if the pause did not hold
  // them back.
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  Start();
  SlotOf(ball).vz = 1.0f;
  e.world.bonuses[0] = Bonus{5.0f, 1.0f, 20.0f, 0.0f, -0.5f, BonusLife, 0};
  e.paused = 1;
  RunPlayFrame(e);
  EXPECT_FLOAT_EQ(SlotOf(ball).z, 10.0f);
  EXPECT_FLOAT_EQ(e.world.bonuses[0].z, 20.0f);
  EXPECT_STREQ(e.MessageQueue, "");  // no end-of-pass posts while paused
  EXPECT_EQ(e.queues.meshCount, 1);
  EXPECT_EQ(e.boardTime, 0.0f);
}

TEST_F(GameMessages, PlayFrameSeesWhatItsOwnPanelsSent) {
  Panel& panel = e.themes[0].panels[0];
  panel.used = 1;
  CopyField(panel.script, "sm(lives++.);");
  e.gamemode = 0;
  GameFrame(e);  // panels only: the message waits
  EXPECT_STREQ(e.MessageQueue, "lives++.");
  EXPECT_EQ(e.lives, 0);
  e.gamemode = 1;
  e.camMoveX = 3.0f;
  e.camera.a = 1.57079632679f;
  // The panel appends "lives++." to the one still waiting from the first frame before the messages
  // run, so the queue holds it twice and lives rises by just one.
  GameFrame(e);
  EXPECT_EQ(e.mType, 0);
  EXPECT_EQ(e.lives, 1);  // both appends arrived in one queue and ran once
  // The queue was emptied; on this empty board the end-of-pass tests posted anew.
  EXPECT_STREQ(e.MessageQueue, "addball.");
  EXPECT_EQ(e.inBoard, 1);
  EXPECT_NEAR(e.camera.x, 1.0f, 1e-5f);
  EXPECT_EQ(e.frameCount64, 2u);
}

TEST_F(GameMessages, BoardClockStandsBeforeTheFirstRenderedFrame) {
  // At a rate of 0 there is no frame length 1 / fps to step by, so neither the clock nor the ball
  // may move.
  e.fpsCurrent = 0.0f;
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  Start();
  SlotOf(ball).vz = 1.0f;
  RunPlayFrame(e);
  EXPECT_EQ(e.boardTime, 0.0f);
  EXPECT_FLOAT_EQ(SlotOf(ball).z, 10.0f);
}
}  // namespace
