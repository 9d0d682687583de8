// What QueueObjectParts needs to know of a slot without walking its 200 parts
// and comparing mesh names every frame: for each EObj slot, the indexes of its mesh parts
// (kind 20, up to 20 of them; a slot with more is walked) and the Meshstore entry each
// is drawn with.
//
// A summary is used only while a play or editor frame queues the shown slots, and only
// when it was made during the same run of consecutive game frames, for a Meshstore whose
// names have not changed since, and has not been dropped since by a change of the slot's
// parts. Every code path of a game frame that writes a slot's parts drops the summary of
// that slot: in play filling it from a template, explosions, the running effect, the
// Iball change, ball copies and board start; in the editor the preview, placing a piece
// and loading the board for editing. Between game frames that do not follow one another
// (tests, the loaders) nothing is kept, so slots may be written there as one likes.
#pragma once
#include <cstdint>

#include "core/engine.h"

// A slot's parts were written (or every slot's): its summary is made again when needed.
void NoteSlotPartsChanged(const ObjectTemplate* slot);
void NoteAllSlotPartsChanged();

// Opens and closes a frame's queueing of the shown slots. Opening checks that the
// summaries still hold (consecutive game frames, same Meshstore names) and drops them
// all otherwise.
void BeginSlotQueueing(const Engine& e);  // stays closed while the lookup caches are off
void EndSlotQueueing();
bool SlotQueueingOpen();

// Queues a slot's mesh parts from its summary (making it first when there is none).
void QueueSlotFromSummary(Engine& e, int32_t slot);

// The turn of a slot about the vertical axis, worked out once per slot.
struct SlotTurn {
  bool turned;  // yaw is not 0
  float cosA, sinA;
};
SlotTurn TurnOf(const ObjectTemplate& slot);
// Appends the mesh instance of one mesh part (the list must have room): drawn with
// Meshstore entry `mesh` at the centre of the part's box, turned with the slot.
void QueueMeshPart(Engine& e, const ObjectTemplate& slot, const SlotTurn& turn,
                   const TemplatePart& part, int32_t mesh);
