// The count of presented frames, raised by every backend's Present.
#include "platform/backend.h"
#include "platform/platform_state.h"

namespace {
int64_t& s_presented = g_platformState.presented;
}  // namespace

void NoteFramePresented() { ++s_presented; }
int64_t FramesPresented() { return s_presented; }
