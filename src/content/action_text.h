// An Object's action text and the fragments found in it. The action text is a list of
// fragments ("Dest;NFNL;50Points;"); the object pass runs, in a fixed order, the effect of
// each of 18 fragments that occur in it (case counts, anywhere in the text). The text is
// written only through SetActionText, which finds those fragments and keeps them beside
// the text as bits, so no frame searches a text.
#pragma once
#include <cstdint>

#include "content/world.h"

// The fragments in the order the object pass runs them; row r is bit r of
// Object::fragments.
enum ActionRow : int32_t {
  kRowCameraX,
  kRowCameraY,
  kRowCameraZ,
  kRowSteer,
  kRowFollowMouseY,
  kRowFollowMouseZ,
  kRowNone,
  kRowPart,
  kRowKiller,
  kRowStandalone,
  kRowHWall,
  kRowH2Wall,
  kRowHBlock,
  kRowDest,
  kRowNfnl,
  kRowPaddle,
  kRowBall,
  kRowIball,
  kActionRowCount,
};
// The text of each row: "cam.x=my.x;", ..., "Iball;".
extern const char* const kActionFragmentTexts[kActionRowCount];

// The rows whose text occurs in a text of at most 50 characters (the action field).
uint32_t FindActionFragments(const char (&text)[50]);
// The action of an Object takes a text (cut to its field) and the fragments found in it.
void SetActionText(Object& object, const char* text);
// Whether row r occurs in the Object's action.
inline bool HasFragment(const Object& object, ActionRow row) { return (object.fragments >> row) & 1u; }
