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
constexpr size_t kHeaderRoom = 8192;
constexpr size_t kStateRoom = 128 * 1024;

// What the devices gave since the frame began, and what they held last.
struct Taps {
  ReplayDevices last;
  ReplayFrame frame;
  int32_t lastMouseX, lastMouseY;
  uint8_t lastPaused;
  uint8_t lastEscapeTapped;
};
Taps s_taps;

// The game being recorded: its header's values, then the text: header room, the state
// and the frames.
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
Recording s_rec;
char s_text[kHeaderRoom + kMaxReplayText];
TextBuilder s_body;
char s_state[kStateRoom];  // the state at the beginning of the frame that is running
size_t s_stateLength = 0;
uint32_t s_stateSeed = 0;
char s_packed[kMaxReplayText + 65536];
char s_settings[1024];  // the settings as the game began

void AddEvent(int32_t kind, int32_t a, int32_t b) {
  ReplayFrame& f = s_taps.frame;
  if (f.eventCount < kMaxFrameEvents) f.events[f.eventCount++] = InputEvent{kind, a, b};
}

int64_t TapCounterRead() {
  const int64_t v = SourcesBelow(*g_platform, kSourceReplayTaps).CounterRead();
  ReplayFrame& f = s_taps.frame;
  if (f.readCount < kMaxFrameReads) f.reads[f.readCount++] = v - s_taps.last.counter;
  s_taps.last.counter = v;
  return v;
}

int32_t TapMouseRead(MouseDeviceState* state) {
  const int32_t result = SourcesBelow(*g_platform, kSourceReplayTaps).MouseRead(state);
  if (result != 0) return result;
  if (state->dx != 0 || state->dy != 0) AddEvent(kInputMove, state->dx, state->dy);
  for (int32_t b = 0; b < 4; ++b) {
    if ((state->buttons[b] != 0) != (s_taps.last.buttons[b] != 0))
      AddEvent(kInputButton, b, state->buttons[b] != 0 ? 1 : 0);
    s_taps.last.buttons[b] = state->buttons[b];
  }
  return result;
}

void TapKeyboard(uint8_t keys[256]) {
  SourcesBelow(*g_platform, kSourceReplayTaps).GetKeyboardState(keys);
  for (int32_t k = 0; k < 256; ++k) {
    if ((keys[k] & 0x80) != (s_taps.last.keys[k] & 0x80)) AddEvent(kInputKey, k, (keys[k] & 0x80) ? 1 : 0);
    s_taps.last.keys[k] = keys[k];
  }
}

void FormatDate(char* out, size_t size) {
  LocalDateTime now;
  ReadLocalDateTime(&now);
  FormatDateTime(now, out, size);
}

// The header, written into the room before the state so the file is one text.
size_t PlaceHeader(Engine& e, const char* end) {
  char header[kHeaderRoom];
  TextBuilder h = MakeTextBuilder(header, sizeof(header));
  const BoardsetFile* file = BoardsetFileOf(e, s_rec.setIndex);
  const Boardset& set = e.world.boardsets[s_rec.setIndex];
  char line[128];
  AppendText(&h, "pellix replay 1\nversion ");
  AppendText(&h, PELLIX_VERSION);
  AppendText(&h, "\ndate ");
  AppendText(&h, s_rec.date);
  AppendText(&h, "\nboardset ");
  AppendEscaped(&h, set.name, sizeof(set.name));
  AppendText(&h, "\nboardfile ");
  AppendEscaped(&h, file ? file->path : "", sizeof(file->path));
  std::snprintf(line, sizeof(line),
                "\nboardhash %016" PRIx64 "\nboardcontent %016" PRIx64 "\nseed %" PRIu32 "\nscore %" PRId32
                "\nframes %" PRId64 "\nend %s\ndevice %d %d\n",
                file ? file->hash : 0, s_rec.content, s_rec.seed, e.score, s_rec.frames, end, e.deviceWidth,
                e.deviceHeight);
  AppendText(&h, line);
  AppendText(&h, s_settings);
  if (h.overflowed) return 0;
  std::memcpy(s_text + kHeaderRoom - h.length, header, h.length);
  return h.length;
}

void WriteRecording(Engine& e, const char* end) {
  s_rec.on = 0;
  if (PlayerDataReadOnly()) return;  // a replay is being watched: no file of the player's
  if (s_body.overflowed) return;     // cannot happen: the last frames are refused whole
  AppendText(&s_body, "end of replay\n");
  const size_t headerLength = PlaceHeader(e, end);
  if (headerLength == 0) return;
  const char* text = s_text + kHeaderRoom - headerLength;
  const size_t packed = PackGzip(text, headerLength + s_body.length, s_packed, sizeof(s_packed));
  char path[256], line[400];
  ReplayPathOf(s_rec.gameNumber, path, sizeof(path));
  MakeFolders("Replays");
  if (packed == 0 || !ReplaceFileAtomically(path, s_packed, packed)) {
    std::snprintf(line, sizeof(line), "Replay '%s' could not be written", path);
    e.Log(line);
    return;
  }
  CopyField(s_rec.lastWritten, path);
  PruneReplayFolder(kKeptRecentReplays);
  NoteReplaysChanged();
}

void BeginRecording(Engine& e) {
  s_rec.on = 1;
  s_rec.setIndex = e.inBoardset;
  s_rec.content = HashBoardsetContent(e.world.boardsets[e.inBoardset]);
  s_rec.seed = s_stateSeed;
  s_rec.frames = 0;
  s_rec.setFinished = 0;
  s_rec.gameNumber += 1;
  FormatDate(s_rec.date, sizeof(s_rec.date));
  TextBuilder settings = MakeTextBuilder(s_settings, sizeof(s_settings) - 1);
  AppendReplaySettings(&settings, e);
  s_settings[settings.overflowed ? 0 : settings.length] = '\0';
  s_body = MakeTextBuilder(s_text + kHeaderRoom, kMaxReplayText);
  AppendTextField(&s_body, s_state, s_stateLength);
  AppendText(&s_body, "frames\n");
}

// The room one more frame line and the last line may take.
constexpr size_t kFrameRoom = 512 + 32;

// Replays count on from the highest number in the folder; once a replay there has the
// last number a name can hold, no new one has a name, and none is written.
bool NumberLeft() { return s_rec.gameNumber < INT32_MAX; }
}  // namespace

void InstallReplayTaps(PlatformBackend* backend) {
  s_taps = Taps{};
  InputSource taps{};
  taps.CounterRead = TapCounterRead;
  taps.MouseRead = TapMouseRead;
  taps.GetKeyboardState = TapKeyboard;
  InstallSource(backend, kSourceReplayTaps, taps);
}

void ReplayRunStarts(Engine& e, int32_t announce) {
  s_rec = Recording{};
  // The first date formatted loads the time zone, here rather than in a frame.
  FormatDate(s_rec.date, sizeof(s_rec.date));
  s_rec.gameNumber = HighestReplayNumber();
  NoteReplaysChanged();  // the list of another folder, or of an earlier run, is gone
  if (!e.recordReplays || !announce) return;
  char first[64], line[300];
  if (!NumberLeft()) {
    ReplayPathOf(s_rec.gameNumber, first, sizeof(first));
    std::snprintf(line, sizeof(line), "Replays of this run's games are not written: '%s' has the last number",
                  first);
    e.Log(line);
    return;
  }
  ReplayPathOf(s_rec.gameNumber + 1, first, sizeof(first));
  std::snprintf(line, sizeof(line),
                "Replays of this run's games are written beside this log: the first game to '%s', "
                "each next one numbered on",
                first);
  e.Log(line);
}

void RecordBeforeFrame(Engine& e) {
  s_taps.frame.readCount = 0;
  s_taps.frame.eventCount = 0;
  // What changed between the frames: a pointer placed from outside, the pause a lost
  // focus gave, an Escape press taken as a message.
  if (s_rec.on) {
    if (e.mouse.x != s_taps.lastMouseX || e.mouse.y != s_taps.lastMouseY)
      AddEvent(kInputMouse, e.mouse.x, e.mouse.y);
    if (e.paused && !s_taps.lastPaused) AddEvent(kInputPause, 0, 0);
    if (e.escapeTapped && !s_taps.lastEscapeTapped) AddEvent(kInputEscape, 0, 0);
  }
  s_rec.playFrame = e.gamemode == 1;
  s_rec.startPending = 0;
  if (!s_rec.on && e.recordReplays && s_rec.playFrame) {
    TextBuilder state = MakeTextBuilder(s_state, sizeof(s_state));
    AppendReplayState(&state, e, s_taps.last);
    s_stateLength = state.overflowed ? 0 : state.length;
    s_stateSeed = e.randState;
  }
}

void NoteReplayBoardStart(const Engine& e) {
  if (!s_rec.on && s_rec.playFrame && e.recordReplays && s_stateLength > 0) s_rec.startPending = 1;
}

void NoteReplaySetFinished() { s_rec.setFinished = 1; }

void RecordAfterFrame(Engine& e) {
  // A board started by a frame that leaves play or ends the game starts no game: the
  // "reload." a finished game left behind, taken by a theme's play frame that only enters
  // a score, would otherwise be recorded as a game of one frame.
  if (s_rec.startPending && !s_rec.on && e.gamemode == 1 && e.lives >= 0 && NumberLeft()) BeginRecording(e);
  s_rec.startPending = 0;
  if (s_rec.on) {
    if (s_body.length + kFrameRoom > s_body.capacity) {
      WriteRecording(e, "cut short");
    } else {
      AppendFrameLine(&s_body, s_taps.frame);
      s_rec.frames += 1;
      if (e.lives < 0)
        WriteRecording(e, s_rec.setFinished ? "set finished" : "game over");
      else if (e.gamemode != 1)
        WriteRecording(e, "menu");
    }
  }
  s_taps.lastMouseX = e.mouse.x;
  s_taps.lastMouseY = e.mouse.y;
  s_taps.lastPaused = e.paused;
  s_taps.lastEscapeTapped = e.escapeTapped;
}

void ReplayRunEnds(Engine& e) {
  if (s_rec.on) WriteRecording(e, "quit");
}

const char* LastReplayWritten() { return s_rec.lastWritten; }
int32_t RecordingGame() { return s_rec.on; }
