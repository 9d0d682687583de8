// The object pass of the play frame: every Object of the board in play runs the effects
// of the fragments found in its action text (content/action_text.h), in a fixed order
// (camera, steering, the running explosion, grid marks, the block limit, paddle, balls),
// and the pass counts the blocks still to clear and the balls in play. Also the table of default actions by
// template name that the editor and "restoreact." use.
#pragma once
#include <cstdint>

#include "content/action_text.h"
#include "core/engine.h"

// The effect of each fragment row, run for the Object being visited.
using FragmentEffect = void (*)(Engine& e, int32_t index, Object& object, ObjectTemplate& slot);
extern const FragmentEffect kFragmentEffects[kActionRowCount];

// The object pass over Objects 0..999 of the board in play; leaves Engine::blockCount and
// Engine::ballCount.
void RunObjectPass(Engine& e);

// Writes the default action of a template name (ignoring case) into Object `object` of
// the board in play: 1 done, 0 when the name has no default (the Object is unchanged).
int32_t SetDefaultAction(Engine& e, const char* templateName, int32_t object);

// Marks the cell of an Object's stored position; a position outside the grid marks
// nothing.
void MarkCell(Engine& e, int32_t index, const Object& object, int32_t type);
