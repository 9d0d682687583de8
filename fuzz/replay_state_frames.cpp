// Fuzz target: game frames after a replay's state is put back. The input is a replay
// (packed or plain); one that the replay check passes has its state lines put back on an
// engine with the shipped content (frame_world.h), and then its frame lines run as game
// frames, each with its recorded input events (the recorded clock gives way to the
// virtual one). Whatever values the state lines hold, the frames must stay defined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "frame_world.h"
#include "fuzz_checks.h"
#include "game/quit_question.h"
#include "platform/gzip_text.h"
#include "program/replay_file.h"
#include "program/replay_state.h"

namespace {
constexpr int32_t kMaxFramesRun = 90;
char s_text[kMaxReplayText];
char s_line[kMaxReplayLine];

void ApplyEvents(Engine& e, const ReplayFrame& frame) {
  for (int32_t i = 0; i < frame.eventCount; ++i) {
    const InputEvent& ev = frame.events[i];
    switch (ev.kind) {
      case kInputMove: AddScriptedMotion(ev.a, ev.b); break;
      case kInputMouse: e.mouse.SetPosition(ev.a, ev.b); break;
      case kInputButton: SetScriptedButton(ev.a, ev.b); break;
      case kInputKey: SetScriptedKeyQuietly(ev.a, ev.b); break;
      case kInputPause: e.paused = 1; break;
      case kInputEscape: NoteEscapeKeyDown(e); break;
      default: break;
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  frame_world::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* reason = "";
  const int64_t unpacked =
      UnpackGzip(reinterpret_cast<const char*>(data), size, s_text, sizeof(s_text), &reason);
  if (unpacked < 0) return 0;
  char error[200];
  ReplayText replay;
  if (!ParseReplayText(s_text, static_cast<size_t>(unpacked), &replay, error, sizeof(error))) return 0;

  Engine& e = frame_world::Start();
  frame_world::Load(e, frame_world::kSettings, frame_world::kTheme);
  ReplayDevices devices{};
  size_t pos = replay.stateStart;
  while (NextReplayLine(replay.text, replay.stateEnd, &pos, s_line, sizeof(s_line)))
    if (!ApplyReplayStateLine(s_line + 6, &e, &devices, &reason)) abort();  // the check passed it
  pos = replay.framesStart;
  for (int32_t f = 0;
       f < kMaxFramesRun && NextReplayLine(replay.text, replay.framesEnd, &pos, s_line, sizeof(s_line));
       ++f) {
    ReplayFrame frame;
    if (!ParseFrameLine(s_line, &frame, &reason)) abort();  // the check passed it
    ApplyEvents(e, frame);
    GameFrame(e);
  }
  CheckTerminated(e.ListLog);
  CheckTerminated(e.MessageQueue);
  frame_world::End(e);
  return 0;
}
