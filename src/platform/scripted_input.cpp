// Scripted input: parsed once at start-up into a table, replayed frame by frame.
#include "platform/scripted_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/input_words.h"
#include "platform/message_queue.h"
#include "platform/platform_state.h"
#include "platform/saturating_sum.h"

namespace {
// The script's events (filled once before the first frame) and the scripted devices: the
// platform layer's run state.
std::vector<ScriptedEvent>& s_events = g_platformState.scriptedEvents;
// Index of the first event not yet applied. It only moves forward during a run and goes back to 0
// when a script is parsed, so the events before it must not be reordered in between.
size_t& s_next = g_platformState.scriptedNext;
MouseDeviceState& s_mouse = g_platformState.scriptedMouse;
uint8_t (&s_keys)[256] = g_platformState.scriptedKeys;

int32_t ScriptedMouseCreate(void*) { return 0; }
int32_t ScriptedMouseAcquire() { return 0; }
// Hands out the whole device state, then clears only the motion. Buttons stay as they are until an
// event or a setter changes them.
int32_t ScriptedMouseRead(MouseDeviceState* state) {
  *state = s_mouse;
  // Relative motion is reported once, by the next read.
  s_mouse.dx = s_mouse.dy = s_mouse.dz = 0;
  return 0;
}
void ScriptedMouseRelease() {}
void ScriptedKeyboard(uint8_t keys[256]) { std::memcpy(keys, s_keys, 256); }

// One line into an event; false with a reason when it is malformed.
bool ParseLine(char* line, ScriptedEvent* event, bool* empty, const char** reason) {
  if (char* hash = std::strchr(line, '#')) *hash = '\0';
  char* words[6] = {};
  const int32_t count = SplitWords(line, " \t\r", words, 6);
  if (count < 0) {
    *reason = "too many fields";
    return false;
  }
  *empty = count == 0;
  // A blank or comment-only line succeeds with the event untouched; the caller must check the
  // empty flag before storing it.
  if (*empty) return true;
  if (!ParseWordInteger(words[0], 0, INT64_MAX / 2, &event->frame)) {
    *reason = "bad frame number";
    return false;
  }
  if (count < 2) {
    *reason = "missing event";
    return false;
  }
  // The frame number is already taken, so the event's own words start at the second one. A result
  // of zero or less counts as malformed.
  return ParseInputEvent(words + 1, count - 1, kDeviceInputKinds, true,
                         "unknown event (want mouse, move, button or key)", &event->event, reason) > 0;
}
}  // namespace

int32_t ParseInputScript(const char* text, size_t size, char* error, size_t errorSize) {
  s_events.clear();
  s_next = 0;
  std::vector<char> line;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < size) {
    size_t end = pos;
    while (end < size && text[end] != '\n') ++end;
    ++lineNumber;
    line.assign(text + pos, text + end);
    // ParseLine cuts its line in place and needs a terminator, while the text is const and has
    // none, hence this copy.
    line.push_back('\0');
    // A zero byte inside the line would end the string early and hide whatever follows it. The
    // search leaves out the terminator just added.
    if (std::memchr(line.data(), '\0', line.size() - 1)) {
      std::snprintf(error, errorSize, "line %d: not a text line", lineNumber);
      return 0;
    }
    ScriptedEvent event{};
    bool empty = false;
    const char* reason = "";
    if (!ParseLine(line.data(), &event, &empty, &reason)) {
      std::snprintf(error, errorSize, "line %d: %s", lineNumber, reason);
      return 0;
    }
    if (!empty) s_events.push_back(event);
    // Steps over the newline. For "a\n" (size 2) end is 1 and pos becomes 2, so a final newline
    // does not start another line.
    pos = end + 1;
  }
  // Events replay in frame order; events of one frame keep the order of their lines.
  std::stable_sort(s_events.begin(), s_events.end(),
                   [](const ScriptedEvent& x, const ScriptedEvent& y) { return x.frame < y.frame; });
  return 1;
}

// A file that cannot be opened or read returns before parsing, which leaves the earlier events in
// place. An empty file parses as a script with no events.
int32_t LoadInputScript(const char* path, char* error, size_t errorSize) {
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    std::snprintf(error, errorSize, "cannot read input file '%s'", path);
    return 0;
  }
  std::vector<char> text;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text.insert(text.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error, so the stream is asked which it was before it
  // is closed.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    std::snprintf(error, errorSize, "cannot read input file '%s'", path);
    return 0;
  }
  return ParseInputScript(text.data(), text.size(), error, errorSize);
}

void ClearScriptedDevices() {
  std::memset(&s_mouse, 0, sizeof(s_mouse));
  std::memset(s_keys, 0, sizeof(s_keys));
}

InputSource ScriptedDevices() {
  InputSource source{};
  source.MouseCreate = ScriptedMouseCreate;
  source.MouseAcquire = ScriptedMouseAcquire;
  source.MouseRead = ScriptedMouseRead;
  source.MouseRelease = ScriptedMouseRelease;
  source.GetKeyboardState = ScriptedKeyboard;
  return source;
}

void InstallScriptedInput(PlatformBackend* backend) {
  ClearScriptedDevices();
  InstallSource(backend, kSourceScripted, ScriptedDevices());
}

int32_t ApplyInputEvents(int64_t frame, int32_t* mouseX, int32_t* mouseY) {
  int32_t moved = 0;
  // Events of frames that were passed over are caught up here too. With events at frames 3, 3 and
  // 7, a call for frame 5 applies the first two and leaves the third waiting.
  while (s_next < s_events.size() && s_events[s_next].frame <= frame) {
    const InputEvent& e = s_events[s_next++].event;
    switch (e.kind) {
      case kInputMouse:
        *mouseX = e.a;
        *mouseY = e.b;
        moved = 1;
        break;
      case kInputMove:
        // Motion adds up until the next read: moves of 5 and -2 before it are reported as 3.
        s_mouse.dx = SaturatingAdd(s_mouse.dx, e.a);
        s_mouse.dy = SaturatingAdd(s_mouse.dy, e.b);
        break;
      case kInputButton: s_mouse.buttons[e.a] = e.b ? 0x80 : 0; break;
      case kInputKey:
        s_keys[e.a] = e.b ? 0x80 : 0;
        // A key going down reaches the window procedure too, as a real key press would.
        if (e.b) PushPostedMessage(PlatformMessage{kMsgKeyDown, e.a, 0});
        break;
    }
  }
  // Relative moves do not count: on 0 the caller's position has not been written. With several
  // "mouse" events the last one wins.
  return moved;
}

int32_t ScriptedEventCount() { return static_cast<int32_t>(s_events.size()); }

// Adds to motion still unread, including that from script events, rather than replacing it.
void AddScriptedMotion(int32_t dx, int32_t dy) {
  s_mouse.dx = SaturatingAdd(s_mouse.dx, dx);
  s_mouse.dy = SaturatingAdd(s_mouse.dy, dy);
}

void SetScriptedButton(int32_t button, int32_t down) {
  if (button >= 0 && button < 4) s_mouse.buttons[button] = down ? 0x80 : 0;
}

void SetScriptedKeyQuietly(int32_t key, int32_t down) {
  if (key >= 0 && key <= 255) s_keys[key] = down ? 0x80 : 0;
}

// The previous state is not compared, so pressing a key already held posts another message. A
// release posts none.
void SetScriptedKey(int32_t key, int32_t down) {
  if (key < 0 || key > 255) return;
  s_keys[key] = down ? 0x80 : 0;
  if (down) PushPostedMessage(PlatformMessage{kMsgKeyDown, key, 0});
}
