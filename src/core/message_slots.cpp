// Filling a message slot: the one way every layer tells the player something for a few
// seconds. The slot is the Engine's; the GUI draws it (gui/message_boxes.cpp).
#include "core/message_slots.h"

#include <cstdio>
#include <cstring>

#include "core/engine.h"

int32_t CreateMessage(Engine& e, int32_t duration, const char* text) {
  // Compared as it would be stored, so a long text repeated is still a repeat.
  char stored[sizeof(Message::text)];
  CopyField(stored, text);
  for (const Message& m : e.messages)
    if (m.timer > kFreeMessageTimer && std::strcmp(m.text, stored) == 0) return 0;

  // Compaction: the slots still in use move to the front in their order, the places
  // (x, y) stay, and the slots left behind at the end become free.
  int32_t kept = 0;
  for (int32_t i = 0; i < kMaxMessages; ++i) {
    if (!(e.messages[i].timer >= kFreeMessageTimer)) continue;
    if (kept != i) {
      e.messages[kept].timer = e.messages[i].timer;
      CopyField(e.messages[kept].text, e.messages[i].text);
    }
    ++kept;
  }
  for (int32_t i = kept; i < kMaxMessages; ++i) {
    e.messages[i].timer = kFreeMessageTimer;
    e.messages[i].text[0] = '\0';
  }

  int32_t slot = -1;
  for (int32_t i = 0; i < kMaxMessages && slot < 0; ++i)
    if (e.messages[i].timer <= kFreeMessageTimer || e.messages[i].text[0] == '\0') slot = i;
  if (slot < 0) return 1;

  char line[160];
  std::snprintf(line, sizeof(line), "Message[%d] Created \"%s\"", slot, stored);
  e.Log(line);
  e.messages[slot].timer = static_cast<float>(duration);
  e.messages[slot].duration = static_cast<float>(duration);
  CopyField(e.messages[slot].text, stored);
  return 1;
}
