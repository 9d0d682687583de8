// The replay file: what one game needs to be played again exactly. A text, stored
// gzip-compressed (zcat shows it), of three parts:
//
//   pellix replay 1                     first line: the format
//   version 1.0.0                       header lines, "key value", one of each:
//   date 2026-12-21 07:30:00              version, date, boardset, boardfile, boardhash,
//   boardset Classic                      boardcontent, seed, score, frames, end, device,
//   boardfile Boards\02-Classic.brd       and one "setting NAME VALUE" per setting that
//   boardhash 3f9a0c...                   changes play (core/engine_fields.h)
//   ...
//   state NAME VALUES...                the game's state just before the first frame
//   frames                              then one line per game frame, in order:
//   16667012 move 3 -1                    the frame's clock readings as ticks since the
//   16665890                              reading before ("a,b" for two readings, "-" for
//   16667301 key 13 down                  none), then its input events in the words of
//   end of replay                         the --input lines without the frame number:
//                                         move DX DY, mouse X Y, button N down|up,
//                                         key VK down|up; "pause" for the pause that a
//                                         lost window focus gave, "escape" for an Escape
//                                         press the game took as a message. The last
//                                         line ends it.
//
// Texts (names, the log, messages) are written with \n, \t, \\ and \xHH escapes, so every
// value stays on its line. A file that breaks any of these rules is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "content/text_builder.h"
#include "core/frame_timer.h"
#include "platform/input_words.h"

constexpr int32_t kReplayFormat = 1;
constexpr size_t kMaxReplayText = 8u << 20;  // 1 3/4 hours at 60 frames, the mouse moving
constexpr int32_t kMaxReplaySettings = 16;
constexpr int32_t kMaxFrameReads = 8;     // counter readings in one frame
constexpr int32_t kMaxFrameEvents = 32;   // input events before one frame
constexpr size_t kMaxReplayLine = 16384;  // the longest line (the escaped log)

struct ReplaySetting {
  char name[24];
  int32_t value;
};

// The header: who made the replay, of what, and how it ended.
struct ReplayHeader {
  char version[32];
  char date[24];
  char boardset[20];      // the board set's name
  char boardfile[256];    // its file, as the game loaded it
  uint64_t boardHash;     // FNV-1a of that file's bytes
  uint64_t boardContent;  // of the boards as they were in play (0: not said)
  uint32_t seed;          // the random numbers' state at the first frame
  int32_t score;          // the final score
  int64_t frames;
  char end[24];  // "game over", "set finished", "menu", "quit" or "cut short"
  int32_t deviceWidth, deviceHeight;
  ReplaySetting settings[kMaxReplaySettings];
  int32_t settingCount;
};

struct ReplayFrame {
  int64_t reads[kMaxFrameReads];
  int32_t readCount;
  InputEvent events[kMaxFrameEvents];  // in the words of platform/input_words.h
  int32_t eventCount;
};

// A parsed replay: the header, and where the state lines and the frame lines are.
struct ReplayText {
  ReplayHeader header;
  const char* text;
  size_t size;
  size_t stateStart, stateEnd;    // the state lines
  size_t framesStart, framesEnd;  // the frame lines
};

// Checks the whole text (every line of every part); 1 and the parts, or 0 and a one-line
// reason ("line N: ...").
int32_t ParseReplayText(const char* text, size_t size, ReplayText* out, char* error, size_t errorSize);

// Only the header lines at the text's start (the text may be cut after them).
int32_t ParseReplayHeader(const char* text, size_t size, ReplayHeader* header, char* error, size_t errorSize);

// The next line from *pos up to end (without its line end) into line; 0 at the end.
int32_t NextReplayLine(const char* text, size_t end, size_t* pos, char* line, size_t lineSize);
// One frame line; 0 when it is malformed (reason says why).
int32_t ParseFrameLine(const char* line, ReplayFrame* frame, const char** reason);
void AppendFrameLine(TextBuilder* text, const ReplayFrame& frame);

// Texts on one line: escaping and back. UnescapeReplayText cuts to fit and returns 0 for
// a bad escape.
void AppendEscaped(TextBuilder* text, const char* s, size_t maxLength);
int32_t UnescapeReplayText(const char* s, char* out, size_t outSize);

// FNV-1a, 64 bits.
uint64_t HashBytes(const char* data, size_t size);
