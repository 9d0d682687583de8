// The editor-mode game messages: "fix." commits the edits, "restoreact." gives every
// piece the default action of its template, "echeck." writes a check report of the board
// to the list log, "save." writes the current board set to Boards\Boardsaved.brd and
// "reload." loads the current board for editing. Each is recognised anywhere in the
// MessageQueue and runs at most once per frame, in the order of the table.
#pragma once
#include <cstdint>

#include "core/engine.h"

struct EditorMessage {
  const char* text;     // recognised anywhere in the queue, case counts
  const char* logLine;  // written with Engine::Log before the effect
  void (*effect)(Engine& e);
};
// The editor messages in test order.
extern const EditorMessage kEditorMessages[];
extern const int32_t kEditorMessageCount;

// Tests the queue for every editor message and runs those found; the queue is left as it
// is (the frame empties it).
void RunEditorMessages(Engine& e);

// The effects, one per message.
void FixBoard(Engine& e);
void RestoreActions(Engine& e);
void CheckBoard(Engine& e);
void SaveBoardset(Engine& e);
void LoadBoardForEditing(Engine& e);
