// The count of presented frames, raised by every backend's Present.
#include "platform/backend.h"

namespace {
int64_t s_presented = 0;
}  // namespace

void NoteFramePresented() { ++s_presented; }
int64_t FramesPresented() { return s_presented; }
