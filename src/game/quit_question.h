// Escape with ConfirmQuit on: it no longer quits at once. In play it pauses (and a second
// Escape resumes), so the theme can ask what the player wants while the game stands
// still. Anywhere else it raises the script variable Escape for the frame's panels; a
// panel rule that handles it (going back a screen) puts it back to 0. An Escape that no
// rule took asks "Press Escape again to quit", and a second Escape within three seconds
// quits. With ConfirmQuit off Escape quits at once, from the keyboard poll.
#pragma once

#include "core/engine.h"

// The window procedure's key-down message for Escape. A press is taken from the message,
// as Escape always quit from it: a tap shorter than a frame never shows in the polled key
// state. The key's repeats (it was down at the last two polls) are no new press, and nothing
// is taken while the info panel holds the game.
void NoteEscapeKeyDown(Engine& e);
// Before the panel pass: a new Escape press pauses play, or raises Escape for the panels.
void ReadEscapeKey(Engine& e);
// After the panel pass: an Escape that no panel took asks, or quits when it was asked.
void AnswerEscape(Engine& e);
