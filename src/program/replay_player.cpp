// Playing replays.
#include "program/replay_player.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "content/boardset_files.h"
#include "core/engine.h"
#include "game/quit_question.h"
#include "gui/widgets.h"
#include "platform/scripted_input.h"
#include "program/replay_file.h"
#include "program/replay_folder.h"
#include "program/replay_state.h"
#include "program/replay_watching.h"

namespace {
constexpr int32_t kVkEscape = 27, kVkSpace = 32, kVkRight = 39, kVkF = 70, kVkS = 83;
constexpr int32_t kFastSpeed = 4;

char s_text[kMaxReplayText];
ReplayText s_replay;
int32_t s_loaded = 0;

struct Player {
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
Player s_play;

int64_t NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A clock reading moved on by a recorded gap, held to the readings a clock gives: the gaps
// of a file may add up past any limit.
int64_t MovedOn(int64_t reading, int64_t gap) {
  int64_t sum;
  if (__builtin_add_overflow(reading, gap, &sum)) sum = gap > 0 ? INT64_MAX : INT64_MIN;
  return std::clamp(sum, int64_t{0}, kMaxClockReading);
}

int64_t PlayedCounterRead() {
  if (s_play.readsGiven < s_play.current.readCount)
    s_play.counter = MovedOn(s_play.counter, s_play.current.reads[s_play.readsGiven++]);
  return s_play.counter;
}

int32_t FindBoardset(const Engine& e, const char* name) {
  for (int32_t i = 0; i < kMaxBoardsets; ++i)
    if (e.world.boardsets[i].used && std::strcmp(e.world.boardsets[i].name, name) == 0) return i;
  return -1;
}

// Puts the state lines back; the devices get what the recorded ones held.
void PutStateBack(Engine& e, ReplayDevices* devices) {
  static char line[kMaxReplayLine];
  size_t pos = s_replay.stateStart;
  while (NextReplayLine(s_replay.text, s_replay.stateEnd, &pos, line, sizeof(line))) {
    const char* reason = "";
    ApplyReplayStateLine(line + 6, &e, devices, &reason);  // checked when the file was read
  }
}

void ResetPace() {
  s_play.startNs = NowNs();
  s_play.startTicks = s_play.recordedTicks;
}

}  // namespace

int32_t LoadReplay(const char* path, char* error, size_t errorSize) {
  s_loaded = 0;
  char reason[200];
  const int64_t size = ReadReplayFile(path, s_text, sizeof(s_text), reason, sizeof(reason));
  if (size < 0) {
    std::snprintf(error, errorSize, "not a replay that can be played: %s", reason);
    return 0;
  }
  if (!ParseReplayText(s_text, static_cast<size_t>(size), &s_replay, reason, sizeof(reason))) {
    std::snprintf(error, errorSize, "not a replay that can be played: %s", reason);
    return 0;
  }
  s_loaded = 1;
  return 1;
}

int32_t ReplayLoaded() { return s_loaded; }

void ReplayDeviceSize(int32_t* width, int32_t* height) {
  *width = s_loaded ? s_replay.header.deviceWidth : 0;
  *height = s_loaded ? s_replay.header.deviceHeight : 0;
}

int32_t BeginReplay(Engine& e, PlatformBackend* backend, int32_t inWindow, char* warning, size_t warningSize,
                    char* error, size_t errorSize) {
  const ReplayHeader& h = s_replay.header;
  warning[0] = '\0';
  const int32_t set = FindBoardset(e, h.boardset);
  if (set < 0) {
    std::snprintf(error, errorSize, "the replay's board set '%s' is not loaded: it cannot be played",
                  h.boardset);
    return 0;
  }
  const BoardsetFile* file = BoardsetFileOf(e, set);
  if (!file || file->hash != h.boardHash) {
    std::snprintf(warning, warningSize,
                  "the board set '%s' has changed since the replay was recorded (its file's hash differs): "
                  "playing it anyway, the game may go differently",
                  h.boardset);
  } else if (h.boardContent != 0 && h.boardContent != HashBoardsetContent(e.world.boardsets[set])) {
    std::snprintf(warning, warningSize,
                  "the board set '%s' was played as the editor had changed it, not as its file holds it: "
                  "playing it anyway, the game may go differently",
                  h.boardset);
  } else if (std::strcmp(h.version, PELLIX_VERSION) != 0) {
    std::snprintf(warning, warningSize,
                  "the replay was recorded by Pellix %s, this is %s: playing it anyway, the game may go "
                  "differently",
                  h.version, PELLIX_VERSION);
  } else if (h.deviceWidth != e.deviceWidth || h.deviceHeight != e.deviceHeight) {
    std::snprintf(warning, warningSize,
                  "the replay was recorded at %d x %d, this screen is %d x %d: playing it anyway, the game "
                  "may go differently",
                  h.deviceWidth, h.deviceHeight, e.deviceWidth, e.deviceHeight);
  }

  ReplayDevices devices{};
  PutStateBack(e, &devices);
  e.inBoardset = set;
  e.randState = h.seed;
  s_play = Player{};
  s_play.playing = 1;
  s_play.inWindow = inWindow;
  s_play.cursor = s_replay.framesStart;
  s_play.counter = devices.counter;
  s_play.speed = 1;
  s_play.frequency = e.timer.frequency;
  // The recorded devices: the keys and buttons held when the game began, given through
  // the scripted ones, and the recorded clock; they cover every source below.
  ClearScriptedDevices();
  for (int32_t k = 0; k < 256; ++k) SetScriptedKeyQuietly(k, devices.keys[k] & 0x80);
  for (int32_t b = 0; b < 4; ++b) SetScriptedButton(b, devices.buttons[b] != 0);
  InputSource played = ScriptedDevices();
  played.CounterRead = PlayedCounterRead;
  InstallSource(backend, kSourceReplayPlayer, played);
  ResetPace();
  return 1;
}

int32_t ReplayPlaying() { return s_play.playing; }

int32_t ReplayControlKey(int32_t key) {
  if (!s_play.playing || !s_play.inWindow) return 0;
  // Escape is the watcher's too: it ends the replay (or, watched in the game, stops it).
  if (key == kVkEscape) {
    g_platform->PostQuit(0);
    return 1;
  }
  // Said on standard output, for whoever watches from a terminal.
  if (key == kVkSpace) {
    s_play.paused = !s_play.paused;
    ResetPace();
    std::printf("replay: %s at frame %" PRId64 "\n", s_play.paused ? "paused" : "playing", s_play.frame);
  } else if (key == kVkF) {
    s_play.speed = s_play.speed == 1 ? kFastSpeed : 1;
    ResetPace();
    std::printf("replay: %s at frame %" PRId64 "\n", s_play.speed == 1 ? "real speed" : "four times as fast",
                s_play.frame);
  } else if (key == kVkS || key == kVkRight) {
    if (!s_play.paused) return 1;
    s_play.stepWanted = 1;
    std::printf("replay: one frame on from frame %" PRId64 "\n", s_play.frame);
  } else {
    return 0;
  }
  std::fflush(stdout);
  return 1;
}

int32_t ReplayFrameDue() {
  if (!s_play.playing) return 1;
  if (s_play.stopWanted) return 1;                       // the frame that ends it
  if (s_play.frame >= s_replay.header.frames) return 0;  // held at the end until Escape
  if (!s_play.inWindow) return 1;
  if (s_play.paused) {
    if (!s_play.stepWanted) return 0;
    s_play.stepWanted = 0;
    ResetPace();
    return 1;
  }
  // Real speed: a frame is due once the wall clock has caught up with the recorded one.
  const int64_t frequency = s_play.frequency > 0 ? s_play.frequency : 1000000000;
  const double recordedNs = static_cast<double>(s_play.recordedTicks - s_play.startTicks) * 1e9 /
                            static_cast<double>(frequency) / s_play.speed;
  return static_cast<double>(NowNs() - s_play.startNs) >= recordedNs ? 1 : 0;
}

void PlayBeforeFrame(Engine& e) {
  if (!s_play.playing) return;
  static char line[kMaxReplayLine];
  const char* reason = "";
  if (!NextReplayLine(s_replay.text, s_replay.framesEnd, &s_play.cursor, line, sizeof(line)) ||
      !ParseFrameLine(line, &s_play.current, &reason)) {
    s_play.current = ReplayFrame{};
  }
  s_play.readsGiven = 0;
  for (int32_t i = 0; i < s_play.current.eventCount; ++i) {
    const InputEvent& ev = s_play.current.events[i];
    switch (ev.kind) {
      case kInputMove: AddScriptedMotion(ev.a, ev.b); break;
      case kInputMouse: e.mouse.SetPosition(ev.a, ev.b); break;
      case kInputButton: SetScriptedButton(ev.a, ev.b); break;
      // The key's state only: the key presses that reach the window procedure while a
      // replay plays are the watcher's (its keys); the recorded ones change nothing there
      // but Escape's quit, which the replay's own end gives.
      case kInputKey: SetScriptedKeyQuietly(ev.a, ev.b); break;
      case kInputPause: e.paused = 1; break;
      case kInputEscape: NoteEscapeKeyDown(e); break;
      default: break;
    }
  }
  for (int32_t i = 0; i < s_play.current.readCount; ++i)
    s_play.recordedTicks = MovedOn(s_play.recordedTicks, s_play.current.reads[i]);
  // In a window the picture says it is a replay; only the frame's drawing gets the line.
  if (s_play.inWindow) {
    char line[100];
    std::snprintf(line, sizeof(line), "REPLAY  frame %" PRId64 " of %" PRId64 "%s%s", s_play.frame + 1,
                  s_replay.header.frames, s_play.speed > 1 ? "  (4x)" : "",
                  s_play.paused ? "  (paused)" : "");
    Label(e, RectF{300.0f, 4.0f, 800.0f, 20.0f}, line, 1);
  }
}

void PlayAfterFrame(Engine& e) {
  if (!s_play.playing) return;
  s_play.frame += 1;
  const bool over = s_play.frame >= s_replay.header.frames || s_play.stopWanted;
  if (over && s_play.inSession) {
    s_play.playing = 0;
    EndWatching(e);
    return;
  }
  // Headless, the run ends with the game; in a window the last frame stays until Escape.
  if (over && !s_play.inWindow) g_platform->PostQuit(0);
}

void StopReplay() { s_play.stopWanted = 1; }

void EndReplayRun() {
  s_play = Player{};
  if (g_platform) RemoveSource(g_platform, kSourceReplayPlayer);
}

void PauseReplay() {
  if (s_play.inWindow) s_play.paused = 1;
}

void MarkReplayWatched() { s_play.inSession = 1; }
