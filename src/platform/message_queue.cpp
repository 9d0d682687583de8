// A small fixed ring of posted messages.
#include "platform/message_queue.h"

namespace {
constexpr int32_t kCapacity = 64;
PlatformMessage s_ring[kCapacity];
int32_t s_head = 0, s_count = 0;
}  // namespace

void PushPostedMessage(const PlatformMessage& message) {
  if (s_count == kCapacity) {
    // A full queue keeps a quit: it drops the oldest other message instead.
    if (message.kind != kMsgQuit) return;
    s_head = (s_head + 1) % kCapacity;
    --s_count;
  }
  s_ring[(s_head + s_count) % kCapacity] = message;
  ++s_count;
}

int32_t PopPostedMessage(PlatformMessage* message) {
  if (s_count == 0) return 0;
  *message = s_ring[s_head];
  s_head = (s_head + 1) % kCapacity;
  --s_count;
  return 1;
}

void ClearPostedMessages() { s_head = s_count = 0; }
