// The object pass of the play frame: every Object of the board in play runs the fixed
// fragments found in its action string, in a fixed order (camera, steering, the running
// explosion, grid marks, the block limit, paddle, balls), and the pass counts the blocks
// still to clear and the balls in play. Also the table of default actions by template
// name that the editor and "restoreact." use.
#pragma once
#include <cstdint>

#include "core/engine.h"

// One fragment of the table, in test order; its effect runs for the Object being visited.
struct ActionFragment {
  const char* text;
  void (*effect)(Engine& e, int32_t index, Object& object, ObjectTemplate& slot);
  bool rewritesAct;  // the effect may change the visited Object's own action
};
// The 18 fragments in their order.
extern const ActionFragment kActionFragments[];
extern const int32_t kActionFragmentCount;
// Rows of the table that other passes ask about.
enum ActionRow : int32_t {
  kRowHWall = 10,
  kRowH2Wall = 11,
  kRowHBlock = 12,
  kRowDest = 13,
  kRowNfnl = 14,
  kRowPaddle = 15,
  kRowBall = 16,
  kRowIball = 17,
};
// The rows whose fragment occurs in Object `index`'s action, bit r for row r: the search
// of every row, remembered per Object index while its action stays the same.
uint32_t ActionFragmentsOf(int32_t index, const Object& object);

// The object pass over Objects 0..999 of the board in play; leaves Engine::blockCount and
// Engine::ballCount.
void RunObjectPass(Engine& e);

// Writes the default action of a template name (ignoring case) into Object `object` of
// the board in play: 1 done, 0 when the name has no default (the Object is unchanged).
int32_t SetDefaultAction(Engine& e, const char* templateName, int32_t object);

// Marks the cell of an Object's stored position; a position outside the grid marks
// nothing.
void MarkCell(Engine& e, int32_t index, const Object& object, int32_t type);
