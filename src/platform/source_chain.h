// The sources of input and of the clock, one above the other in a fixed order: the
// backend's own devices at the bottom, then what a run puts over them. Each source gives
// some of the reads (the mouse, the keyboard, the counter, the date) or the quit, and
// leaves the rest null to the sources below it. A source is installed in its place and
// removed from it explicitly, in whatever order the calls come; after each change the
// platform table is bound again, every entry to the highest source that gives it.
//
// The chain is a record of the platform table (PlatformBackend::sources): a backend's
// fresh table has none installed, and its own devices become the bottom source when the
// first one is.
#pragma once
#include <cstdint>

struct MouseDeviceState;
struct LocalDateTime;
struct PlatformBackend;

// The places, from the bottom up.
enum SourceStage : int32_t {
  kSourceDevice = 0,    // the backend's own devices
  kSourceScripted,      // the scripted mouse and keyboard (--input, a test steering the game)
  kSourceVirtualClock,  // the counter of --fps
  kSourceRunDate,       // the fixed date of a scripted run
  kSourceReplayTaps,    // the recorder: notes what the sources below give, and passes it on
  kSourceReplayPlayer,  // a replay that plays: its clock and devices cover all below
  kSourceWatching,      // a replay watched in the game: quitting stops the replay
  kSourceStages
};

// What one source gives; null where the sources below give it.
struct InputSource {
  int32_t (*MouseCreate)(void* window);
  int32_t (*MouseAcquire)();
  int32_t (*MouseRead)(MouseDeviceState* state);
  void (*MouseRelease)();
  void (*GetKeyboardState)(uint8_t keys[256]);
  int64_t (*CounterFrequency)();
  int64_t (*CounterRead)();
  void (*ReadLocalTime)(LocalDateTime* out);
  void (*PostQuit)(int32_t exitCode);
};

struct SourceChain {
  InputSource placed[kSourceStages];
  uint8_t installed[kSourceStages];
  InputSource below[kSourceStages];  // what the sources under each place give together
};

// Puts source in its place (instead of the one there) and binds the table anew.
void InstallSource(PlatformBackend* backend, int32_t stage, const InputSource& source);
// Takes the source out of its place; the table reads from the sources left.
void RemoveSource(PlatformBackend* backend, int32_t stage);
int32_t SourceInstalled(const PlatformBackend& backend, int32_t stage);
// What the sources under stage give: for a source that notes a read and passes it on.
const InputSource& SourcesBelow(const PlatformBackend& backend, int32_t stage);
