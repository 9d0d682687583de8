// A small fixed ring of posted messages.
#include "platform/message_queue.h"

#include "platform/platform_state.h"

namespace {
constexpr int32_t kCapacity = kPostedMessageCapacity;
}  // namespace

void PushPostedMessage(const PlatformMessage& message) {
  if (g_platformState.postedCount == kCapacity) {
    // A full queue keeps a quit: it drops the oldest other message instead.
    if (message.kind != kMsgQuit) return;
    g_platformState.postedHead = (g_platformState.postedHead + 1) % kCapacity;
    --g_platformState.postedCount;
  }
  g_platformState.posted[(g_platformState.postedHead + g_platformState.postedCount) % kCapacity] = message;
  ++g_platformState.postedCount;
}

int32_t PopPostedMessage(PlatformMessage* message) {
  if (g_platformState.postedCount == 0) return 0;
  *message = g_platformState.posted[g_platformState.postedHead];
  g_platformState.postedHead = (g_platformState.postedHead + 1) % kCapacity;
  --g_platformState.postedCount;
  return 1;
}

void ClearPostedMessages() { g_platformState.postedHead = g_platformState.postedCount = 0; }
