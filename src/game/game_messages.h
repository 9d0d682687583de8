// The play-mode game messages: words ended by a full stop that panel scripts append to
// the MessageQueue ("reload.", "addball.", "AddHS." ...). Each is recognised anywhere in
// the queue, runs at most once per frame, in the fixed order of the table. Also the board
// start, the re-creation of lost balls and the high-score insertion.
#pragma once
#include <cstdint>

#include "core/engine.h"

struct GameMessage {
  const char* text;     // recognised anywhere in the queue, case counts
  const char* logLine;  // written with Engine::Log
  bool logFirst;        // the log line comes before the effect (else after it)
  void (*effect)(Engine& e);
};
// The play messages in test order.
extern const GameMessage kPlayMessages[];
extern const int32_t kPlayMessageCount;

// Tests the queue for every play message and runs those found; the queue is left as it
// is (the frame empties it).
void RunPlayMessages(Engine& e);

// A menu frame's messages: with ScoreInMenus, "AddHS." enters the score in the frame it
// was sent and leaves the queue; the rest waits for play as before. Without it a theme
// has to pass through a play frame to enter a score, and that frame also takes what the
// finished game left in the queue (the "reload." its last frames posted starts a board).
void RunMenuMessages(Engine& e);

// Whether a message text occurs in the MessageQueue.
bool QueueHas(const Engine& e, const char* message);

// Before a board starts, in play or in the editor: every slot is freed with its parts,
// the grid is cleared, and the board's pieces without a committed action (placed since
// the last commit, or ball copies) are dropped and unlinked.
void ClearPlay(Engine& e, Board& board);

// Starts board in_board of the Boardset in_boardset, or finishes the set ("Finnish")
// when there is no such board.
void StartBoard(Engine& e);

// Sets up again every board piece whose board action is a ball.
void RecreateBalls(Engine& e);

// Inserts a score into the table of the Boardset in_boardset; a tie goes below the
// existing entry. Returns 1.
int32_t AddHighScore(Engine& e, int32_t score, const char* name);
