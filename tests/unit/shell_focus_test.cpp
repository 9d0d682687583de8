// The window losing the focus pauses play and nothing else.
#include <gtest/gtest.h>

#include "program/shell.h"
#include "test_support.h"

namespace {
TEST(ShellFocus, LosingTheFocusPausesPlayOnly) {
  for (int32_t mode = 0; mode <= 4; ++mode) {
    for (uint8_t pausedBefore : {0, 1}) {
      StartCleanEngine();
      Engine& e = TheEngine();
      e.gamemode = mode;
      e.paused = pausedBefore;
      WndProc(nullptr, PlatformMessage{kMsgFocusLost, 0, 0});
      EXPECT_EQ(e.paused, mode == 1 ? 1 : pausedBefore) << "Gamemode " << mode;
      // Coming back leaves the pause to the player (Enter).
      WndProc(nullptr, PlatformMessage{kMsgFocusGained, 0, 0});
      EXPECT_EQ(e.paused, mode == 1 ? 1 : pausedBefore) << "Gamemode " << mode;
      EXPECT_EQ(e.gamemode, mode);
    }
  }
}
}  // namespace
