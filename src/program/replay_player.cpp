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

PlayerRun& Player(Engine& e) { return e.program.player; }
const PlayerRun& Player(const Engine& e) { return e.program.player; }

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

// The player's clock is a source of the platform table, whose calls take no Engine.
int64_t PlayedCounterRead() {
  ReplayPlay& play = Player(TheEngine()).play;
  if (play.readsGiven < play.current.readCount)
    play.counter = MovedOn(play.counter, play.current.reads[play.readsGiven++]);
  return play.counter;
}

int32_t FindBoardset(const Engine& e, const char* name) {
  for (int32_t i = 0; i < kMaxBoardsets; ++i)
    if (e.world.boardsets[i].used && std::strcmp(e.world.boardsets[i].name, name) == 0) return i;
  return -1;
}

// Puts the state lines back; the devices get what the recorded ones held.
void PutStateBack(Engine& e, ReplayDevices* devices) {
  PlayerRun& p = Player(e);
  size_t pos = p.replay.stateStart;
  while (NextReplayLine(p.replay.text, p.replay.stateEnd, &pos, p.line, sizeof(p.line))) {
    const char* reason = "";
    ApplyReplayStateLine(p.line + 6, &e, devices, &reason);  // checked when the file was read
  }
}

void ResetPace(ReplayPlay& play) {
  play.startNs = NowNs();
  play.startTicks = play.recordedTicks;
}

}  // namespace

int32_t LoadReplay(Engine& e, const char* path, char* error, size_t errorSize) {
  PlayerRun& p = Player(e);
  p.loaded = 0;
  char reason[200];
  const int64_t size = ReadReplayFile(e, path, p.text, sizeof(p.text), reason, sizeof(reason));
  if (size < 0) {
    std::snprintf(error, errorSize, "not a replay that can be played: %s", reason);
    return 0;
  }
  if (!ParseReplayText(p.text, static_cast<size_t>(size), &p.replay, reason, sizeof(reason))) {
    std::snprintf(error, errorSize, "not a replay that can be played: %s", reason);
    return 0;
  }
  p.loaded = 1;
  return 1;
}

int32_t ReplayLoaded(const Engine& e) { return Player(e).loaded; }

void ReplayDeviceSize(const Engine& e, int32_t* width, int32_t* height) {
  const PlayerRun& p = Player(e);
  *width = p.loaded ? p.replay.header.deviceWidth : 0;
  *height = p.loaded ? p.replay.header.deviceHeight : 0;
}

int32_t BeginReplay(Engine& e, PlatformBackend* backend, int32_t inWindow, char* warning, size_t warningSize,
                    char* error, size_t errorSize) {
  const ReplayHeader& h = Player(e).replay.header;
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
  ReplayPlay& play = Player(e).play;
  play = ReplayPlay{};
  play.playing = 1;
  play.inWindow = inWindow;
  play.cursor = Player(e).replay.framesStart;
  play.counter = devices.counter;
  play.speed = 1;
  play.frequency = e.timer.frequency;
  // The recorded devices: the keys and buttons held when the game began, given through
  // the scripted ones, and the recorded clock; they cover every source below.
  ClearScriptedDevices();
  for (int32_t k = 0; k < 256; ++k) SetScriptedKeyQuietly(k, devices.keys[k] & 0x80);
  for (int32_t b = 0; b < 4; ++b) SetScriptedButton(b, devices.buttons[b] != 0);
  InputSource played = ScriptedDevices();
  played.CounterRead = PlayedCounterRead;
  InstallSource(backend, kSourceReplayPlayer, played);
  ResetPace(play);
  return 1;
}

int32_t ReplayPlaying(const Engine& e) { return Player(e).play.playing; }

int32_t ReplayControlKey(Engine& e, int32_t key) {
  ReplayPlay& play = Player(e).play;
  if (!play.playing || !play.inWindow) return 0;
  // Escape is the watcher's too: it ends the replay (or, watched in the game, stops it).
  if (key == kVkEscape) {
    g_platform->PostQuit(0);
    return 1;
  }
  // Said on standard output, for whoever watches from a terminal.
  if (key == kVkSpace) {
    play.paused = !play.paused;
    ResetPace(play);
    std::printf("replay: %s at frame %" PRId64 "\n", play.paused ? "paused" : "playing", play.frame);
  } else if (key == kVkF) {
    play.speed = play.speed == 1 ? kFastSpeed : 1;
    ResetPace(play);
    std::printf("replay: %s at frame %" PRId64 "\n", play.speed == 1 ? "real speed" : "four times as fast",
                play.frame);
  } else if (key == kVkS || key == kVkRight) {
    if (!play.paused) return 1;
    play.stepWanted = 1;
    std::printf("replay: one frame on from frame %" PRId64 "\n", play.frame);
  } else {
    return 0;
  }
  std::fflush(stdout);
  return 1;
}

int32_t ReplayFrameDue(Engine& e) {
  const PlayerRun& p = Player(e);
  ReplayPlay& play = Player(e).play;
  if (!play.playing) return 1;
  if (play.stopWanted) return 1;                       // the frame that ends it
  if (play.frame >= p.replay.header.frames) return 0;  // held at the end until Escape
  if (!play.inWindow) return 1;
  if (play.paused) {
    if (!play.stepWanted) return 0;
    play.stepWanted = 0;
    ResetPace(play);
    return 1;
  }
  // Real speed: a frame is due once the wall clock has caught up with the recorded one.
  const int64_t frequency = play.frequency > 0 ? play.frequency : 1000000000;
  const double recordedNs = static_cast<double>(play.recordedTicks - play.startTicks) * 1e9 /
                            static_cast<double>(frequency) / play.speed;
  return static_cast<double>(NowNs() - play.startNs) >= recordedNs ? 1 : 0;
}

void PlayBeforeFrame(Engine& e) {
  PlayerRun& p = Player(e);
  ReplayPlay& play = p.play;
  if (!play.playing) return;
  const char* reason = "";
  if (!NextReplayLine(p.replay.text, p.replay.framesEnd, &play.cursor, p.line, sizeof(p.line)) ||
      !ParseFrameLine(p.line, &play.current, &reason)) {
    play.current = ReplayFrame{};
  }
  play.readsGiven = 0;
  for (int32_t i = 0; i < play.current.eventCount; ++i) {
    const InputEvent& ev = play.current.events[i];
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
  for (int32_t i = 0; i < play.current.readCount; ++i)
    play.recordedTicks = MovedOn(play.recordedTicks, play.current.reads[i]);
  // In a window the picture says it is a replay; only the frame's drawing gets the line.
  if (play.inWindow) {
    char line[100];
    std::snprintf(line, sizeof(line), "REPLAY  frame %" PRId64 " of %" PRId64 "%s%s", play.frame + 1,
                  p.replay.header.frames, play.speed > 1 ? "  (4x)" : "", play.paused ? "  (paused)" : "");
    Label(e, RectF{300.0f, 4.0f, 800.0f, 20.0f}, line, 1);
  }
}

void PlayAfterFrame(Engine& e) {
  ReplayPlay& play = Player(e).play;
  if (!play.playing) return;
  play.frame += 1;
  const bool over = play.frame >= Player(e).replay.header.frames || play.stopWanted;
  if (over && play.inSession) {
    play.playing = 0;
    EndWatching(e);
    return;
  }
  // Headless, the run ends with the game; in a window the last frame stays until Escape.
  if (over && !play.inWindow) g_platform->PostQuit(0);
}

void StopReplay(Engine& e) { Player(e).play.stopWanted = 1; }

void EndReplayRun(Engine& e) {
  Player(e).play = ReplayPlay{};
  if (g_platform) RemoveSource(g_platform, kSourceReplayPlayer);
}

void PauseReplay(Engine& e) {
  ReplayPlay& play = Player(e).play;
  if (play.inWindow) play.paused = 1;
}

void MarkReplayWatched(Engine& e) { Player(e).play.inSession = 1; }
