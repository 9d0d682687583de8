// The chain of input and clock sources: each source reads from its place in the fixed
// order, whatever order the run installs them in, and taking one out gives back what is
// below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/source_chain.h"

namespace {
// Sources that say who gave a read.
int64_t DeviceCounter() { return 1; }
int64_t VirtualCounter() { return 2; }
int64_t TapCounter() { return 3; }
int64_t PlayedCounter() { return 4; }
int64_t VirtualFrequency() { return 60000; }
int32_t ScriptedMouse(MouseDeviceState*) { return 11; }
int32_t TapMouse(MouseDeviceState*) { return 12; }
int32_t PlayedMouse(MouseDeviceState*) { return 13; }
void StopQuit(int32_t) {}

struct Placed {
  int32_t stage;
  InputSource source;
};

std::vector<Placed> RunSources() {
  InputSource scripted{}, clock{}, taps{}, played{}, watching{};
  scripted.MouseRead = ScriptedMouse;
  clock.CounterRead = VirtualCounter;
  clock.CounterFrequency = VirtualFrequency;
  taps.CounterRead = TapCounter;
  taps.MouseRead = TapMouse;
  played.CounterRead = PlayedCounter;
  played.MouseRead = PlayedMouse;
  watching.PostQuit = StopQuit;
  return {{kSourceScripted, scripted},
          {kSourceVirtualClock, clock},
          {kSourceReplayTaps, taps},
          {kSourceReplayPlayer, played},
          {kSourceWatching, watching}};
}

int32_t DeviceMouse(MouseDeviceState*) { return 10; }
void DeviceKeyboard(uint8_t*) {}
void DeviceQuit(int32_t) {}

// A backend's table with devices of its own and no source over them.
PlatformBackend FreshTable() {
  PlatformBackend table{};
  table.CounterRead = DeviceCounter;
  table.MouseRead = DeviceMouse;
  table.GetKeyboardState = DeviceKeyboard;
  table.PostQuit = DeviceQuit;
  return table;
}

TEST(SourceChain, ASourceInstalledOutOfOrderStillSitsInItsPlace) {
  const std::vector<Placed> sources = RunSources();
  std::vector<size_t> order = {0, 1, 2, 3, 4};
  do {  // every order of installing them
    PlatformBackend table = FreshTable();
    for (size_t i : order) InstallSource(&table, sources[i].stage, sources[i].source);
    // The player covers everything below; the taps read from the clock and the script.
    EXPECT_EQ(table.CounterRead(), 4);
    EXPECT_EQ(table.MouseRead(nullptr), 13);
    EXPECT_EQ(table.PostQuit, StopQuit);
    EXPECT_EQ(table.CounterFrequency(), 60000);
    EXPECT_EQ(SourcesBelow(table, kSourceReplayTaps).CounterRead(), 2);
    EXPECT_EQ(SourcesBelow(table, kSourceReplayTaps).MouseRead(nullptr), 11);
    EXPECT_EQ(SourcesBelow(table, kSourceVirtualClock).CounterRead(), 1);
  } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
}

TEST(SourceChain, TakingASourceOutGivesBackWhatIsBelowIt) {
  PlatformBackend table = FreshTable();
  const PlatformBackend untouched = table;
  for (const Placed& p : RunSources()) InstallSource(&table, p.stage, p.source);
  RemoveSource(&table, kSourceReplayPlayer);
  EXPECT_EQ(table.CounterRead(), 3);
  EXPECT_EQ(table.MouseRead(nullptr), 12);
  RemoveSource(&table, kSourceReplayTaps);
  EXPECT_EQ(table.CounterRead(), 2);
  EXPECT_EQ(SourceInstalled(table, kSourceReplayTaps), 0);
  for (int32_t stage = kSourceDevice + 1; stage < kSourceStages; ++stage) RemoveSource(&table, stage);
  // The backend's own devices again, entry by entry.
  EXPECT_EQ(table.CounterRead, untouched.CounterRead);
  EXPECT_EQ(table.MouseRead, untouched.MouseRead);
  EXPECT_EQ(table.GetKeyboardState, untouched.GetKeyboardState);
  EXPECT_EQ(table.PostQuit, untouched.PostQuit);
}
}  // namespace
