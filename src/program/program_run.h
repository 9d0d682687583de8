// The program's run state: what the shell, the replay recorder and player, the watching
// of replays and the replay folder keep from one call to the next. One record of the
// Engine (Engine::program), so a reset clears it and no two Engines share it. Every
// member starts zero; the big buffers (the replay texts, packed and unpacked) lie on the
// Engine's mapping and cost nothing until a replay is recorded, read or played.
#pragma once
#include <cstddef>
#include <cstdint>

#include "content/options_file.h"
#include "content/text_builder.h"
#include "content/world.h"
#include "program/replay_devices.h"
#include "program/replay_file.h"
#include "program/replay_folder.h"

struct RunnerOptions;

// Called before every game frame of an in-process run, with the number of game frames run
// so far (tests that steer the game as it goes, with scripted input).
using GameFrameHook = void (*)(int64_t frame, void* user);

// What the scenario runner keeps while the game runs.
struct RunState {
  int64_t gameFrames;  // calls of GameFrame so far
  int64_t frameLimit;  // --frames, -1 none
  const RunnerOptions* options;
  const char* screenshotPath;  // the PNG the frame being run should be saved to, or null
  GameFrameHook hook;
  void* hookUser;
};

constexpr size_t kReplayHeaderRoom = 8192;
constexpr size_t kReplayStateRoom = 128 * 1024;
// A packed replay file as read or written: the text's limit and room for gzip's own.
constexpr size_t kMaxPackedReplay = kMaxReplayText + 65536;

// The recorder (replay_recorder.cpp). What the devices gave since the frame began, and
// what they held last.
struct ReplayTaps {
  ReplayDevices last;
  ReplayFrame frame;
  int32_t lastMouseX, lastMouseY;
  uint8_t lastPaused;
  uint8_t lastEscapeTapped;
};
// The game being recorded: its header's values.
struct Recording {
  int32_t on;
  int32_t startPending;
  int32_t setFinished;  // the game ends with its set finished
  int32_t playFrame;    // the frame that is running began in play mode
  int32_t setIndex;
  uint64_t content;  // the set's boards as they were played
  uint32_t seed;
  int64_t frames;
  int32_t gameNumber;  // the number in the name of the last replay written
  char date[24];
  char lastWritten[256];
};
struct RecorderRun {
  ReplayTaps taps;
  Recording rec;
  // The text: header room, then the state and the frames (body).
  char text[kReplayHeaderRoom + kMaxReplayText];
  TextBuilder body;
  char state[kReplayStateRoom];  // the state at the beginning of the frame that is running
  size_t stateLength;
  uint32_t stateSeed;
  char packed[kMaxPackedReplay];
  char settings[1024];  // the settings as the game began
};

// The player (replay_player.cpp): the replay as read, and where its playing stands.
struct ReplayPlay {
  int32_t playing;
  int32_t inWindow;
  int32_t inSession;  // watched from the Replays screen: the game comes back after it
  int32_t stopWanted;
  size_t cursor;        // the next frame line
  int64_t frame;        // frames played
  ReplayFrame current;  // the frame being played
  int32_t readsGiven;
  int64_t counter;  // the recorded clock's reading
  int32_t paused, speed, stepWanted;
  int64_t recordedTicks;  // recorded clock ticks played, for the pace
  int64_t startNs;        // wall clock when the pace was last set
  int64_t startTicks;
  int64_t frequency;  // the recorded clock's ticks per second
};
struct PlayerRun {
  char text[kMaxReplayText];
  ReplayText replay;
  int32_t loaded;
  ReplayPlay play;
  char line[kMaxReplayLine];  // the state or frame line being read
};

// Watching from the Replays screen (replay_watching.cpp): the list shown, and the game
// kept aside while a replay plays. The input devices need no keeping: the replay's
// sources go over the game's and come out again (platform/source_chain.h).
constexpr int32_t kReplaysShown = 20 + kMaxBoardsets;  // the kept replays at most
struct WatchSession {
  HighScoreEntry highscores[kMaxBoardsets][kMaxHighScores];
  int32_t options[kMaxOptions];
  int32_t inBoardset;
  uint32_t randState;
};
struct WatchingRun {
  ReplayListEntry listing[kReplaysShown];
  int32_t listingCount;
  int32_t listingFrame;    // frameCounter when the list was last asked for
  uint8_t listingCurrent;  // 0: the folder is read anew at the next ask
  WatchSession session;
  char sessionState[kReplayStateRoom];
  size_t sessionLength;
  ReplayDevices sessionDevices;
  char line[kMaxReplayLine];  // the kept state line being put back
};

// The replay folder (replay_folder.cpp): the names listed and their headers, and the
// file being read.
constexpr int32_t kMaxReplayFiles = 512;
struct ReplayFolderRun {
  char names[kMaxReplayFiles][256];
  char* sorted[kMaxReplayFiles];
  ReplayListEntry list[kMaxReplayFiles];
  char packed[kMaxPackedReplay];
  char headerText[16 * 1024];
};

struct ProgramRun {
  RunState shell;
  RecorderRun recorder;
  PlayerRun player;
  WatchingRun watching;
  ReplayFolderRun folder;
};
