// Reading and writing the replay text.
#include "program/replay_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/world.h"
#include "platform/input_words.h"
#include "program/replay_state.h"

namespace {
constexpr const char* kFirstLine = "pellix replay 1";
// Compared with the whole line, which is what tells this marker from the header's "frames 1234"
// line, where the same word is a key.
constexpr const char* kFramesLine = "frames";
constexpr const char* kLastLine = "end of replay";

// The clock word: "-", or readings joined by commas.
bool ParseReads(char* word, ReplayFrame* frame) {
  // Both counts of a frame are reset before they are filled, because ParseReplayText parses each
  // line into the same ReplayFrame.
  frame->readCount = 0;
  if (std::strcmp(word, "-") == 0) return true;
  for (char* part = word; part;) {
    char* comma = std::strchr(part, ',');
    if (comma) *comma = '\0';
    int64_t v;
    // The count is tested before the store below, so a ninth reading is refused instead of written
    // past the array. The quarter range leaves room to add two readings without overflow.
    if (frame->readCount == kMaxFrameReads || !ParseWordInteger(part, INT64_MIN / 4, INT64_MAX / 4, &v))
      return false;
    frame->reads[frame->readCount++] = v;
    part = comma ? comma + 1 : nullptr;
  }
  return true;
}

// "key value" header lines; false with a reason for a bad value.
bool ReadHeaderLine(const char* key, const char* value, ReplayHeader* h, const char** reason) {
  int64_t v;
  if (std::strcmp(key, "version") == 0) return UnescapeReplayText(value, h->version, sizeof(h->version));
  if (std::strcmp(key, "date") == 0) return UnescapeReplayText(value, h->date, sizeof(h->date));
  if (std::strcmp(key, "boardset") == 0) return UnescapeReplayText(value, h->boardset, sizeof(h->boardset));
  if (std::strcmp(key, "boardfile") == 0)
    return UnescapeReplayText(value, h->boardfile, sizeof(h->boardfile));
  if (std::strcmp(key, "end") == 0) return UnescapeReplayText(value, h->end, sizeof(h->end));
  if (std::strcmp(key, "boardhash") == 0 || std::strcmp(key, "boardcontent") == 0) {
    char* end = nullptr;
    // strtoull reports a value beyond 64 bits only through errno and leaves errno alone on
    // success, so an old error must be cleared first.
    errno = 0;
    (std::strcmp(key, "boardhash") == 0 ? h->boardHash : h->boardContent) = std::strtoull(value, &end, 16);
    if (errno != 0 || end == value || *end != '\0') *reason = "bad board hash";
    return errno == 0 && end != value && *end == '\0';
  }
  if (std::strcmp(key, "seed") == 0) {
    if (!ParseWordInteger(value, 0, UINT32_MAX, &v)) return false;
    h->seed = static_cast<uint32_t>(v);
    return true;
  }
  if (std::strcmp(key, "score") == 0) {
    if (!ParseWordInteger(value, INT32_MIN, INT32_MAX, &v)) return false;
    h->score = static_cast<int32_t>(v);
    return true;
  }
  if (std::strcmp(key, "frames") == 0) return ParseWordInteger(value, 0, INT64_MAX / 4, &h->frames);
  if (std::strcmp(key, "device") == 0) {
    int w = 0, ht = 0;
    char tail = 0;
    // The extra %c catches anything after the height: "640 480" converts two items and passes,
    // "640 480x" converts three and is refused.
    if (std::sscanf(value, "%d %d%c", &w, &ht, &tail) != 2 || w < 1 || ht < 1 || w > 16384 || ht > 16384)
      return false;
    h->deviceWidth = w;
    h->deviceHeight = ht;
    return true;
  }
  if (std::strcmp(key, "setting") == 0) {
    if (h->settingCount == kMaxReplaySettings) {
      *reason = "too many settings";
      return false;
    }
    ReplaySetting& s = h->settings[h->settingCount];
    const char* space = std::strchr(value, ' ');
    // The value here is still "NAME VALUE". An empty name is refused, and so is one of 24
    // characters or more, since the name must fit with its terminator.
    if (!space || space == value || static_cast<size_t>(space - value) >= sizeof(s.name)) return false;
    if (!ParseWordInteger(space + 1, INT32_MIN, INT32_MAX, &v)) return false;
    std::memcpy(s.name, value, static_cast<size_t>(space - value));
    s.name[space - value] = '\0';
    s.value = static_cast<int32_t>(v);
    // Counted only once name and value are both good, so a refused line leaves no half-filled
    // setting within the count.
    h->settingCount += 1;
    return true;
  }
  return true;  // a header line this version does not know is passed over
}
}  // namespace

uint64_t HashBytes(const char* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed: 0xE9 would
    // otherwise flip the upper 56 bits too and give another hash. Empty input returns the starting
    // value.
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// Steps through the text without changing it. For "frames\r\n" the line is "frames" and *pos moves
// on by 8. A last line without a line end is still given, and a text ending in a line end yields
// no extra empty line.
int32_t NextReplayLine(const char* text, size_t end, size_t* pos, char* line, size_t lineSize) {
  if (*pos >= end) return 0;
  size_t stop = *pos;
  while (stop < end && text[stop] != '\n') ++stop;
  size_t n = stop - *pos;
  if (n > 0 && text[*pos + n - 1] == '\r') --n;
  if (n >= lineSize) n = lineSize - 1;  // too long a line is cut; its parser then refuses it
  std::memcpy(line, text + *pos, n);
  line[n] = '\0';
  *pos = stop < end ? stop + 1 : stop;
  return 1;
}

int32_t ParseFrameLine(const char* text, ReplayFrame* frame, const char** reason) {
  char line[512];
  const size_t length = std::strlen(text);
  if (length >= sizeof(line)) {
    *reason = "frame line too long";
    return 0;
  }
  std::memcpy(line, text, length + 1);
  // Room for the clock word and three words for each of 32 events, 97 in all, "key 13 down" being
  // an event of three words. The words point into the local copy, so the caller's text stays
  // whole.
  char* words[1 + 3 * kMaxFrameEvents];
  const int32_t count = SplitWords(line, " ", words, static_cast<int32_t>(sizeof(words) / sizeof(words[0])));
  if (count < 0) {
    *reason = "too many events in one frame";
    return 0;
  }
  if (count == 0 || !ParseReads(words[0], frame)) {
    *reason = "bad clock readings";
    return 0;
  }
  frame->eventCount = 0;
  for (int32_t i = 1; i < count;) {
    // Still needed after the word limit: events of one word, such as "pause", could number far
    // more than 32 within 97 words.
    if (frame->eventCount == kMaxFrameEvents) {
      *reason = "too many events in one frame";
      return 0;
    }
    const int32_t used = ParseInputEvent(words + i, count - i, kAllInputKinds, false, "unknown event",
                                         &frame->events[frame->eventCount], reason);
    if (used == 0) return 0;
    frame->eventCount += 1;
    // An event tells how many words it took, and the next one starts right after them. Zero has
    // already returned above, so the loop moves forward each time.
    i += used;
  }
  return 1;
}

void AppendFrameLine(TextBuilder* text, const ReplayFrame& frame) {
  char buffer[64];
  // The clock word is written even without readings, because ParseFrameLine takes the first word
  // as the clock and looks for events from the second on.
  if (frame.readCount == 0) AppendText(text, "-");
  for (int32_t i = 0; i < frame.readCount; ++i) {
    if (i > 0) AppendText(text, ",");
    AppendInt(text, frame.reads[i]);
  }
  for (int32_t i = 0; i < frame.eventCount; ++i) {
    FormatInputEvent(frame.events[i], buffer, sizeof(buffer));
    AppendText(text, buffer);
  }
  AppendText(text, "\n");
}

// Stops at the terminator or at maxLength, whichever comes first. Bytes from 0x80 up pass
// unchanged, so UTF-8 stays readable. A carriage return becomes \x0d, which keeps NextReplayLine
// from trimming it as part of a line end.
void AppendEscaped(TextBuilder* text, const char* s, size_t maxLength) {
  char piece[8];
  for (size_t i = 0; i < maxLength && s[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\')
      AppendText(text, "\\\\");
    else if (c == '\n')
      AppendText(text, "\\n");
    else if (c == '\t')
      AppendText(text, "\\t");
    else if (c < 0x20 || c == 0x7f) {
      std::snprintf(piece, sizeof(piece), "\\x%02x", c);
      AppendText(text, piece);
    } else {
      piece[0] = static_cast<char>(c);
      piece[1] = '\0';
      AppendText(text, piece);
    }
  }
}

int32_t UnescapeReplayText(const char* s, char* out, size_t outSize) {
  size_t n = 0;
  for (size_t i = 0; s[i]; ++i) {
    char c = s[i];
    if (c == '\\') {
      const char k = s[++i];
      // A backslash at the very end gives the terminator as k, matches no escape and returns 0
      // before the loop could step past the end.
      if (k == '\\')
        c = '\\';
      else if (k == 'n')
        c = '\n';
      else if (k == 't')
        c = '\t';
      else if (k == 'x') {
        // The second digit is read only if the first is not the terminator, so a text ending in
        // "\x" is not read beyond its end.
        char hex[3] = {s[i + 1], s[i + 1] ? s[i + 2] : '\0', '\0'};
        char* end = nullptr;
        const long v = std::strtol(hex, &end, 16);
        // Both digits must be there. A zero byte is refused because it would end the text early in
        // out.
        if (hex[0] == '\0' || hex[1] == '\0' || *end != '\0' || v == 0) return 0;
        c = static_cast<char>(v);
        // Skips the two digits, the loop's own step having still to come: for "\x1f" c becomes 31
        // and reading goes on after the "f".
        i += 2;
      } else {
        return 0;
      }
    }
    // When out is full the rest is dropped but still scanned, so a bad escape beyond the cut is
    // refused all the same.
    if (n + 1 < outSize) out[n++] = c;
  }
  if (outSize > 0) out[n] = '\0';
  return 1;
}

namespace {
// The first line and the header lines; pos ends at the first state (or frames) line.
int32_t ParseHeaderPart(const char* text, size_t size, size_t* pos, int64_t* lineNumber, ReplayHeader* h,
                        char* error, size_t errorSize) {
  char line[kMaxReplayLine];  // on the stack: a parse holds no state between calls
  std::memset(h, 0, sizeof(*h));
  auto fail = [&](const char* reason) {
    std::snprintf(error, errorSize, "line %" PRId64 ": %s", *lineNumber, reason);
    return 0;
  };
  *lineNumber = 1;
  if (!NextReplayLine(text, size, pos, line, sizeof(line)) || std::strcmp(line, kFirstLine) != 0) {
    std::snprintf(error, errorSize, "not a Pellix replay");
    return 0;
  }
  bool sawVersion = false, sawSet = false, sawHash = false, sawFrames = false;
  for (;;) {
    const size_t start = *pos;
    ++*lineNumber;
    if (!NextReplayLine(text, size, pos, line, sizeof(line))) return fail("the replay ends early");
    if (std::strncmp(line, "state ", 6) == 0 || std::strcmp(line, kFramesLine) == 0) {
      *pos = start;
      // The line that ended the header is handed back: the position returns to its start and its
      // number is taken off again, so the caller reads and counts it once and its error messages
      // name the right line.
      --*lineNumber;
      break;
    }
    char* space = std::strchr(line, ' ');
    if (!space) return fail("want a key and a value");
    *space = '\0';
    const char* reason = "bad value";
    if (!ReadHeaderLine(line, space + 1, h, &reason)) return fail(reason);
    // The space was overwritten with a terminator, so line now holds the key alone. A key counts
    // as seen only after its value was accepted.
    sawVersion |= std::strcmp(line, "version") == 0;
    sawSet |= std::strcmp(line, "boardset") == 0;
    sawHash |= std::strcmp(line, "boardhash") == 0;
    sawFrames |= std::strcmp(line, "frames") == 0;
  }
  if (!sawVersion || !sawSet || !sawHash || !sawFrames)
    return fail("the header lacks its version, board set, board hash or frame count");
  return 1;
}
}  // namespace

// The text may be cut, but not before the start of the first state line or the whole "frames"
// line: without one of them the header has no end and the parse fails with "the replay ends
// early".
int32_t ParseReplayHeader(const char* text, size_t size, ReplayHeader* header, char* error,
                          size_t errorSize) {
  size_t pos = 0;
  int64_t lineNumber = 0;
  return ParseHeaderPart(text, size, &pos, &lineNumber, header, error, errorSize);
}

int32_t ParseReplayText(const char* text, size_t size, ReplayText* out, char* error, size_t errorSize) {
  char line[kMaxReplayLine];  // on the stack: a parse holds no state between calls
  std::memset(out, 0, sizeof(*out));
  // Only the pointer is kept, so the caller's text must outlive the parsed replay. The offsets set
  // below count from its start.
  out->text = text;
  out->size = size;
  size_t pos = 0;
  int64_t lineNumber = 0;
  if (!ParseHeaderPart(text, size, &pos, &lineNumber, &out->header, error, errorSize)) return 0;
  auto fail = [&](const char* reason) {
    std::snprintf(error, errorSize, "line %" PRId64 ": %s", lineNumber, reason);
    return 0;
  };
  // The state.
  out->stateStart = pos;
  for (;;) {
    const size_t start = pos;
    ++lineNumber;
    if (!NextReplayLine(text, size, &pos, line, sizeof(line))) return fail("the replay ends early");
    if (std::strcmp(line, kFramesLine) == 0) {
      // Each part ends where its closing marker line starts, so the range holds whole lines and
      // leaves out "frames" here and "end of replay" below.
      out->stateEnd = start;
      break;
    }
    if (std::strncmp(line, "state ", 6) != 0) return fail("want a state line");
    const char* reason = "bad state value";
    if (!ApplyReplayStateLine(line + 6, nullptr, nullptr, &reason)) return fail(reason);
  }
  // The frames, then the last line.
  out->framesStart = pos;
  ReplayFrame frame;
  int64_t frames = 0;
  for (;;) {
    const size_t start = pos;
    ++lineNumber;
    if (!NextReplayLine(text, size, &pos, line, sizeof(line))) return fail("the replay ends early");
    if (std::strcmp(line, kLastLine) == 0) {
      out->framesEnd = start;
      break;
    }
    const char* reason = "";
    if (!ParseFrameLine(line, &frame, &reason)) return fail(reason);
    ++frames;
  }
  // Known only after the last line, this catches frame lines lost or added in the middle, which
  // would each parse well alone.
  if (frames != out->header.frames) return fail("the frame count differs from the header's");
  return 1;
}
