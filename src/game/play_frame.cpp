// One play frame after the panels have run.
#include "game/play_frame.h"

#include "content/sounds.h"
#include "game/backdrop.h"
#include "game/bonuses.h"
#include "game/depth_cues.h"
#include "game/effects.h"
#include "game/game_messages.h"
#include "game/game_world.h"
#include "game/object_pass.h"
#include "game/player_cues.h"
#include "game/serve.h"
#include "platform/saturating_sum.h"

void RunEndOfPassTests(Engine& e) {
  // The game's own posts replace the whole queue: when the last block and the last ball
  // go in the same frame only "addball." remains, with in_board already raised.
  if (e.blockCount == 0) {
    e.inBoard = SaturatingAdd(e.inBoard, 1);
    CopyField(e.MessageQueue, "reload.");
    PlaySound(e, kSoundBoardClear, kBoardCentreX);
  }
  if (e.ballCount <= 0) {
    CopyField(e.MessageQueue, "addball.");
    // Once the game is over no more balls are heard lost.
    if (e.lives >= 0) PlaySound(e, kSoundBallLost, kBoardCentreX);
  }
  if (e.lives < 0) e.inBoard = 0;
}

void RunPlayFrame(Engine& e) {
  RunPlayMessages(e);
  e.MessageQueue[0] = '\0';
  if (!e.paused) {
    RunObjectPass(e);
    RunEndOfPassTests(e);
    RunBonusPass(e);
  }
  DrawCatch(e);
  for (int32_t s = 0; s < kMaxLiveSlots; ++s) {
    const ObjectTemplate& slot = e.world.liveSlots[s];
    if (slot.shown == 1 && slot.used == 1) QueueObjectParts(e, s);
  }
  QueueDepthCues(e);
  // With lighting on the cues have just taken the world vertices afresh; without it the
  // backdrop frees its own.
  QueueBackdrop(e, !e.lighting);
  // A pause must not cost points: the clock that explodes the last blocks stands still.
  AdvanceBoardClock(e);
}
