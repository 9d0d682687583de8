// The cues the shipped theme turns on: a caught bonus named on screen for a moment, the
// backdrop quad under the arena, the message boxes closed in the menus and the list log
// shown only with its panel. Each is off by default, which leaves the frame as it was.
#include <cstring>
#include <string>

#include "game/backdrop.h"
#include "game/bonuses.h"
#include "game/play_frame.h"
#include "game/player_cues.h"
#include "game_fixture.h"

namespace {
class PlayerCues : public GameFixture {
 protected:
  // A bonus of the type just above a paddle cell, caught by the next pass.
  void CatchOne(int32_t type) {
    Cell(20, 4) = GridCell{CellPaddle, 999};
    e.world.bonuses[0] = Bonus{20.0f, 1.0f, 4.5f, 0.0f, 0.0f, type, 0};
    RunBonusPass(e);
  }
  bool TextQueued(const char* text) {
    for (int32_t i = 0; i < e.queues.textCount; ++i)
      if (std::strcmp(e.queues.texts[i].text, text) == 0) return true;
    return false;
  }
};

TEST_F(PlayerCues, ACaughtBonusIsNamedForAMomentOnlyWhenShowCatchIsOn) {
  struct Case {
    int32_t type;
    const char* name;
  };
  const Case cases[] = {{BonusBall, "Extra ball!"},
                        {BonusKiller, "Skull: -10"},
                        {BonusLife, "Extra life!"},
                        {BonusNextLevel, "Next board!"}};
  for (const Case& c : cases) {
    e.showCatch = 0;
    e.catchFrames = 0;
    CatchOne(c.type);
    e.queues.textCount = 0;
    DrawCatch(e);
    EXPECT_FALSE(TextQueued(c.name)) << c.name << " shown with ShowCatch off";

    e.showCatch = 1;
    CatchOne(c.type);
    int32_t shown = 0;
    for (int32_t frame = 0; frame < 200; ++frame) {
      e.queues.textCount = 0;
      DrawCatch(e);
      shown += TextQueued(c.name);
    }
    // About a second and a half at 60 frames a second, and then gone.
    EXPECT_EQ(shown, 90) << c.name;
  }
}

TEST_F(PlayerCues, TheBackdropLiesAroundTheFloorOnlyWhenBackdropIsOn) {
  e.queues.worldCount = 0;
  QueueBackdrop(e, true);
  EXPECT_EQ(e.queues.worldCount, 0);
  e.backdrop = 1;
  for (int32_t frame = 0; frame < 3; ++frame) QueueBackdrop(e, true);
  // Freed and taken again every frame: always the first four quads.
  ASSERT_EQ(e.queues.worldCount, 16);
  for (int32_t q = 0; q < 4; ++q) {
    EXPECT_EQ(e.queues.marks[4 * q + 3].mark, StripLast);
    const WorldVertex& a = e.queues.world[4 * q];
    const WorldVertex& b = e.queues.world[4 * q + 3];
    EXPECT_LT(a.y, 0.0f) << "below the board's floor";
    // No quad reaches over the field's inside, where the floor hides the ground.
    bool outside = b.x <= -0.5f || a.x >= 49.5f || b.z <= -0.5f || a.z >= 49.5f;
    EXPECT_TRUE(outside) << q;
  }
  EXPECT_LT(e.queues.world[0].x, -50.0f);
  EXPECT_GT(e.queues.world[7].x, 100.0f);
}

// The play frame queues the shadows and trails of lighting as world quads too: the backdrop
// stays beside them, with lighting on or off, and is not laid twice.
TEST_F(PlayerCues, ThePlayFrameKeepsTheBackdropBesideTheLightingsQuads) {
  Place("Ball", "Ball;", 10.0f, 10.0f);
  Start();
  e.backdrop = 1;
  for (uint8_t lighting : {1, 0, 1}) {
    e.lighting = lighting;
    for (int32_t frame = 0; frame < 3; ++frame) RunPlayFrame(e);
    int32_t backdropQuads = 0;
    for (int32_t i = 3; i < e.queues.worldCount; i += 4)
      backdropQuads += e.queues.marks[i].mark == StripLast && e.queues.world[i].y < -0.5f;
    EXPECT_EQ(backdropQuads, 4) << "lighting " << int{lighting};
  }
}

// In the frame the game comes back to the menus from play or the editor; a box raised in
// the menus themselves stays.
TEST_F(PlayerCues, TheMenusCloseTheBoardsMessageBoxes) {
  struct Case {
    int32_t lastMode, gamemode;
    uint8_t playerView;
    bool closed;
  };
  const Case cases[] = {{1, 0, 1, true},  {1, 3, 1, true},  {2, 0, 1, true},  {1, 1, 1, false},
                        {1, 2, 1, false}, {1, 0, 0, false}, {0, 0, 1, false}, {3, 0, 1, false},
                        {0, 3, 1, false}, {4, 0, 1, true},  {0, 1, 1, false}};
  for (const Case& c : cases) {
    e.messages[0].timer = 3.0f;
    e.messagesMode = c.lastMode;
    e.gamemode = c.gamemode;
    e.playerView = c.playerView;
    CloseMessagesInMenus(e);
    EXPECT_EQ(e.messages[0].timer <= -10.0f, c.closed)
        << c.lastMode << " " << c.gamemode << " " << int{c.playerView};
    EXPECT_EQ(e.messagesMode, c.gamemode);
  }
}
}  // namespace
