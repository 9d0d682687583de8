// Fuzz target: the replay reader on arbitrary bytes, packed or plain. A file is unpacked,
// its header read alone and the whole text checked; a text that passes has its state
// put back on the engine and every frame line read again, and a frame line written back
// from what was read must read the same. A refused file must give a terminated reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "fuzz_checks.h"
#include "platform/gzip_text.h"
#include "program/replay_file.h"
#include "program/replay_state.h"

namespace {
char s_text[kMaxReplayText];
char s_line[kMaxReplayLine];
char s_again[1024];

void CheckFrames(const ReplayText& replay) {
  size_t pos = replay.framesStart;
  int64_t frames = 0;
  while (NextReplayLine(replay.text, replay.framesEnd, &pos, s_line, sizeof(s_line))) {
    ReplayFrame frame, reread;
    const char* reason = "";
    if (!ParseFrameLine(s_line, &frame, &reason)) abort();  // the check passed it
    TextBuilder t = MakeTextBuilder(s_again, sizeof(s_again) - 1);
    AppendFrameLine(&t, frame);
    if (t.overflowed) abort();
    s_again[t.length - 1] = '\0';  // without its line end
    if (!ParseFrameLine(s_again, &reread, &reason)) abort();
    if (reread.readCount != frame.readCount || reread.eventCount != frame.eventCount) abort();
    if (std::memcmp(reread.reads, frame.reads, sizeof(int64_t) * static_cast<size_t>(frame.readCount)) != 0)
      abort();
    ++frames;
  }
  if (frames != replay.header.frames) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* reason = "";
  const int64_t unpacked =
      UnpackGzip(reinterpret_cast<const char*>(data), size, s_text, sizeof(s_text), &reason);
  if (unpacked < 0) {
    if (!reason || !reason[0]) abort();
    return 0;
  }
  char error[200];
  std::memset(error, 'x', sizeof(error));
  ReplayHeader header;
  ParseReplayHeader(s_text, static_cast<size_t>(unpacked), &header, error, sizeof(error));
  ReplayText replay;
  if (!ParseReplayText(s_text, static_cast<size_t>(unpacked), &replay, error, sizeof(error))) {
    if (!std::memchr(error, '\0', sizeof(error))) abort();
    return 0;
  }
  CheckTerminated(replay.header.boardset);
  CheckTerminated(replay.header.version);
  CheckTerminated(replay.header.end);
  Engine& e = TheEngine();
  ReplayDevices devices{};
  size_t pos = replay.stateStart;
  while (NextReplayLine(replay.text, replay.stateEnd, &pos, s_line, sizeof(s_line)))
    if (!ApplyReplayStateLine(s_line + 6, &e, &devices, &reason)) abort();  // the check passed it
  CheckTerminated(e.ListLog);
  CheckTerminated(e.MessageQueue);
  CheckTerminated(e.hsName);
  for (const Message& m : e.messages) CheckTerminated(m.text);
  CheckFrames(replay);
  return 0;
}
