// Action texts and their fragments.
#include "content/action_text.h"

#include <cstring>

// Entries must stay in ActionRow order, because the index becomes the bit number.
const char* const kActionFragmentTexts[kActionRowCount] = {
    "cam.x=my.x;", "cam.y=my.y;", "cam.z=my.z;", "my.x+=m.x;",  "my.y=m.y;", "my.z=m.z;",
    "none;",       "part;",       "Killer;",     "Standalone;", "HWall;",    "H2Wall;",
    "HBlock;",     "Dest;",       "NFNL;",       "Paddle;",     "Ball;",     "Iball;",
};

// "Dest;NFNL;50Points;" sets bits 13 and 14, giving 0x6000; text matching no row adds nothing.
uint32_t FindActionFragments(const char (&text)[50]) {
  const size_t length = strnlen(text, sizeof(text));
  uint32_t found = 0;
  for (int32_t r = 0; r < kActionRowCount; ++r) {
    const size_t wanted = std::strlen(kActionFragmentTexts[r]);
    if (wanted <= length && memmem(text, length, kActionFragmentTexts[r], wanted) != nullptr)
      found |= 1u << r;
  }
  return found;
}

void SetActionText(Object& object, const char* text) {
  CopyField(object.act, text);
  // Searches the stored field, not the argument, so a fragment cut off by the field's end sets no
  // bit.
  object.fragments = FindActionFragments(object.act);
}
