// Recording games into replays.
#include "program/replay_recorder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "content/boardset_files.h"
#include "content/text_builder.h"
#include "core/engine.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/gzip_text.h"
#include "platform/wall_clock.h"
#include "program/replay_file.h"
#include "program/replay_folder.h"
#include "program/replay_settings.h"
#include "program/replay_state.h"
#include "program/replay_watching.h"

namespace {
RecorderRun& Recorder(Engine& e) { return e.program.recorder; }

void AddEvent(RecorderRun& r, int32_t kind, int32_t a, int32_t b) {
  ReplayFrame& f = r.taps.frame;
  if (f.eventCount < kMaxFrameEvents) f.events[f.eventCount++] = InputEvent{kind, a, b};
}

// The taps are sources of the platform table, whose calls take no Engine.
int64_t TapCounterRead() {
  RecorderRun& r = Recorder(TheEngine());
  const int64_t v = SourcesBelow(*g_platform, kSourceReplayTaps).CounterRead();
  ReplayFrame& f = r.taps.frame;
  if (f.readCount < kMaxFrameReads) f.reads[f.readCount++] = v - r.taps.last.counter;
  r.taps.last.counter = v;
  return v;
}

int32_t TapMouseRead(MouseDeviceState* state) {
  RecorderRun& r = Recorder(TheEngine());
  const int32_t result = SourcesBelow(*g_platform, kSourceReplayTaps).MouseRead(state);
  if (result != 0) return result;
  if (state->dx != 0 || state->dy != 0) AddEvent(r, kInputMove, state->dx, state->dy);
  for (int32_t b = 0; b < 4; ++b) {
    if ((state->buttons[b] != 0) != (r.taps.last.buttons[b] != 0))
      AddEvent(r, kInputButton, b, state->buttons[b] != 0 ? 1 : 0);
    r.taps.last.buttons[b] = state->buttons[b];
  }
  return result;
}

void TapKeyboard(uint8_t keys[256]) {
  RecorderRun& r = Recorder(TheEngine());
  SourcesBelow(*g_platform, kSourceReplayTaps).GetKeyboardState(keys);
  for (int32_t k = 0; k < 256; ++k) {
    if ((keys[k] & 0x80) != (r.taps.last.keys[k] & 0x80)) AddEvent(r, kInputKey, k, (keys[k] & 0x80) ? 1 : 0);
    r.taps.last.keys[k] = keys[k];
  }
}

void FormatDate(char* out, size_t size) {
  LocalDateTime now;
  ReadLocalDateTime(&now);
  FormatDateTime(now, out, size);
}

// The header, written into the room before the state so the file is one text.
size_t PlaceHeader(Engine& e, const char* end) {
  RecorderRun& r = Recorder(e);
  char header[kReplayHeaderRoom];
  TextBuilder h = MakeTextBuilder(header, sizeof(header));
  const BoardsetFile* file = BoardsetFileOf(e, r.rec.setIndex);
  const Boardset& set = e.world.boardsets[r.rec.setIndex];
  char line[128];
  AppendText(&h, "pellix replay 1\nversion ");
  AppendText(&h, PELLIX_VERSION);
  AppendText(&h, "\ndate ");
  AppendText(&h, r.rec.date);
  AppendText(&h, "\nboardset ");
  AppendEscaped(&h, set.name, sizeof(set.name));
  AppendText(&h, "\nboardfile ");
  AppendEscaped(&h, file ? file->path : "", sizeof(file->path));
  std::snprintf(line, sizeof(line),
                "\nboardhash %016" PRIx64 "\nboardcontent %016" PRIx64 "\nseed %" PRIu32 "\nscore %" PRId32
                "\nframes %" PRId64 "\nend %s\ndevice %d %d\n",
                file ? file->hash : 0, r.rec.content, r.rec.seed, e.score, r.rec.frames, end, e.deviceWidth,
                e.deviceHeight);
  AppendText(&h, line);
  AppendText(&h, r.settings);
  if (h.overflowed) return 0;
  std::memcpy(r.text + kReplayHeaderRoom - h.length, header, h.length);
  return h.length;
}

void WriteRecording(Engine& e, const char* end) {
  RecorderRun& r = Recorder(e);
  r.rec.on = 0;
  if (PlayerDataReadOnly()) return;  // a replay is being watched: no file of the player's
  if (r.body.overflowed) return;     // cannot happen: the last frames are refused whole
  AppendText(&r.body, "end of replay\n");
  const size_t headerLength = PlaceHeader(e, end);
  if (headerLength == 0) return;
  const char* text = r.text + kReplayHeaderRoom - headerLength;
  const size_t packed = PackGzip(text, headerLength + r.body.length, r.packed, sizeof(r.packed));
  char path[256], line[400];
  ReplayPathOf(r.rec.gameNumber, path, sizeof(path));
  MakeFolders("Replays");
  if (packed == 0 || !ReplaceFileAtomically(path, r.packed, packed)) {
    std::snprintf(line, sizeof(line), "Replay '%s' could not be written", path);
    e.Log(line);
    return;
  }
  CopyField(r.rec.lastWritten, path);
  PruneReplayFolder(e, kKeptRecentReplays);
  NoteReplaysChanged(e);
}

void BeginRecording(Engine& e) {
  RecorderRun& r = Recorder(e);
  r.rec.on = 1;
  r.rec.setIndex = e.inBoardset;
  r.rec.content = HashBoardsetContent(e.world.boardsets[e.inBoardset]);
  r.rec.seed = r.stateSeed;
  r.rec.frames = 0;
  r.rec.setFinished = 0;
  r.rec.gameNumber += 1;
  FormatDate(r.rec.date, sizeof(r.rec.date));
  TextBuilder settings = MakeTextBuilder(r.settings, sizeof(r.settings) - 1);
  AppendReplaySettings(&settings, e);
  r.settings[settings.overflowed ? 0 : settings.length] = '\0';
  r.body = MakeTextBuilder(r.text + kReplayHeaderRoom, kMaxReplayText);
  AppendTextField(&r.body, r.state, r.stateLength);
  AppendText(&r.body, "frames\n");
}

// The room one more frame line and the last line may take.
constexpr size_t kFrameRoom = 512 + 32;

// Replays count on from the highest number in the folder; once a replay there has the
// last number a name can hold, no new one has a name, and none is written.
bool NumberLeft(const RecorderRun& r) { return r.rec.gameNumber < INT32_MAX; }
}  // namespace

void InstallReplayTaps(Engine& e, PlatformBackend* backend) {
  Recorder(e).taps = ReplayTaps{};
  InputSource taps{};
  taps.CounterRead = TapCounterRead;
  taps.MouseRead = TapMouseRead;
  taps.GetKeyboardState = TapKeyboard;
  InstallSource(backend, kSourceReplayTaps, taps);
}

void ReplayRunStarts(Engine& e, int32_t announce) {
  RecorderRun& r = Recorder(e);
  r.rec = Recording{};
  // The first date formatted loads the time zone, here rather than in a frame.
  FormatDate(r.rec.date, sizeof(r.rec.date));
  r.rec.gameNumber = HighestReplayNumber(e);
  NoteReplaysChanged(e);  // the list of another folder, or of an earlier run, is gone
  if (!e.recordReplays || !announce) return;
  char first[64], line[300];
  if (!NumberLeft(r)) {
    ReplayPathOf(r.rec.gameNumber, first, sizeof(first));
    std::snprintf(line, sizeof(line), "Replays of this run's games are not written: '%s' has the last number",
                  first);
    e.Log(line);
    return;
  }
  ReplayPathOf(r.rec.gameNumber + 1, first, sizeof(first));
  std::snprintf(line, sizeof(line),
                "Replays of this run's games are written beside this log: the first game to '%s', "
                "each next one numbered on",
                first);
  e.Log(line);
}

void RecordBeforeFrame(Engine& e) {
  RecorderRun& r = Recorder(e);
  r.taps.frame.readCount = 0;
  r.taps.frame.eventCount = 0;
  // What changed between the frames: a pointer placed from outside, the pause a lost
  // focus gave, an Escape press taken as a message.
  if (r.rec.on) {
    if (e.mouse.x != r.taps.lastMouseX || e.mouse.y != r.taps.lastMouseY)
      AddEvent(r, kInputMouse, e.mouse.x, e.mouse.y);
    if (e.paused && !r.taps.lastPaused) AddEvent(r, kInputPause, 0, 0);
    if (e.escapeTapped && !r.taps.lastEscapeTapped) AddEvent(r, kInputEscape, 0, 0);
  }
  r.rec.playFrame = e.gamemode == 1;
  r.rec.startPending = 0;
  if (!r.rec.on && e.recordReplays && r.rec.playFrame) {
    TextBuilder state = MakeTextBuilder(r.state, sizeof(r.state));
    AppendReplayState(&state, e, r.taps.last);
    r.stateLength = state.overflowed ? 0 : state.length;
    r.stateSeed = e.randState;
  }
}

void NoteReplayBoardStart(Engine& e) {
  RecorderRun& r = Recorder(e);
  if (!r.rec.on && r.rec.playFrame && e.recordReplays && r.stateLength > 0) r.rec.startPending = 1;
}

void NoteReplaySetFinished(Engine& e) { Recorder(e).rec.setFinished = 1; }

void RecordAfterFrame(Engine& e) {
  RecorderRun& r = Recorder(e);
  // A board started by a frame that leaves play or ends the game starts no game: the
  // "reload." a finished game left behind, taken by a theme's play frame that only enters
  // a score, would otherwise be recorded as a game of one frame.
  if (r.rec.startPending && !r.rec.on && e.gamemode == 1 && e.lives >= 0 && NumberLeft(r)) BeginRecording(e);
  r.rec.startPending = 0;
  if (r.rec.on) {
    if (r.body.length + kFrameRoom > r.body.capacity) {
      WriteRecording(e, "cut short");
    } else {
      AppendFrameLine(&r.body, r.taps.frame);
      r.rec.frames += 1;
      if (e.lives < 0)
        WriteRecording(e, r.rec.setFinished ? "set finished" : "game over");
      else if (e.gamemode != 1)
        WriteRecording(e, "menu");
    }
  }
  r.taps.lastMouseX = e.mouse.x;
  r.taps.lastMouseY = e.mouse.y;
  r.taps.lastPaused = e.paused;
  r.taps.lastEscapeTapped = e.escapeTapped;
}

void ReplayRunEnds(Engine& e) {
  if (Recorder(e).rec.on) WriteRecording(e, "quit");
}

const char* LastReplayWritten(const Engine& e) { return e.program.recorder.rec.lastWritten; }
int32_t RecordingGame(const Engine& e) { return e.program.recorder.rec.on; }
