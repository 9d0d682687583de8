// Watching replays from the Replays screen.
#include "program/replay_watching.h"

#include <cstdio>
#include <cstring>

#include "content/options_file.h"
#include "content/translation.h"
#include "core/engine.h"
#include "gui/message_boxes.h"
#include "platform/files.h"
#include "platform/message_queue.h"
#include "program/replay_player.h"
#include "program/replay_state.h"
#include "program/shell.h"

namespace {
WatchingRun& Watching(Engine& e) { return e.program.watching; }

// A replay's own PostQuit: quitting (Escape, or the recorded game's end) stops the replay,
// not the program.
// (a source of the platform table, whose calls take no Engine).
void StopInsteadOfQuit(int32_t) { StopReplay(TheEngine()); }

void Refuse(Engine& e, const char* path, const char* reason) {
  char line[1000];
  std::snprintf(line, sizeof(line), "Replay '%s' cannot be played: %s", path, reason);
  e.Log(line);
  std::snprintf(line, sizeof(line), Translate(e, "This replay cannot be played: %s"), reason);
  CreateMessage(e, 5, line);
}
}  // namespace

void WatchChosenReplayIfAsked(Engine& e, int32_t inWindow) {
  if (!e.replayWatch) return;
  e.replayWatch = 0;
  int32_t count = 0;
  const ReplayListEntry* list = ReplayListing(e, &count);
  if (e.replayChoice < 0 || e.replayChoice >= count) return;
  const char* path = list[e.replayChoice].path;
  char error[300], warning[400];
  if (!LoadReplay(e, path, error, sizeof(error))) return Refuse(e, path, error);
  WatchingRun& w = Watching(e);

  // Kept aside: the whole state as a replay would keep it, and what a replay changes
  // besides (the input devices, the high scores a replayed game could enter).
  TextBuilder state = MakeTextBuilder(w.sessionState, sizeof(w.sessionState));
  AppendReplayState(&state, e, w.sessionDevices);
  w.sessionLength = state.overflowed ? 0 : state.length;
  if (w.sessionLength == 0) return Refuse(e, path, "the game's state does not fit aside");
  for (int32_t s = 0; s < kMaxBoardsets; ++s)
    std::memcpy(w.session.highscores[s], e.world.boardsets[s].highscores, sizeof(w.session.highscores[s]));
  w.session.inBoardset = e.inBoardset;
  w.session.randState = e.randState;
  TakeOptionValues(e, w.session.options);

  if (!BeginReplay(e, g_platform, inWindow, warning, sizeof(warning), error, sizeof(error)))
    return Refuse(e, path, error);
  // Until the game comes back nothing the replay does reaches the player's files.
  HoldPlayerDataReadOnly(1);
  char line[1000];
  std::snprintf(line, sizeof(line), "Watching replay '%s'", path);
  e.Log(line);
  if (warning[0]) {
    std::snprintf(line, sizeof(line), "Replay: %s", warning);
    e.Log(line);
  }
  InputSource watching{};
  watching.PostQuit = StopInsteadOfQuit;
  InstallSource(g_platform, kSourceWatching, watching);
  MarkReplayWatched(e);
  // The replay keeps its own pace (and runs four times as fast when asked).
  if (g_backends.setFramePacing) g_backends.setFramePacing(false);
}

void EndWatching(Engine& e) {
  // The game's own sources again: the replay's come out of their places.
  RemoveSource(g_platform, kSourceWatching);
  RemoveSource(g_platform, kSourceReplayPlayer);
  // Key presses the replay posted are not the player's.
  ClearPostedMessages();
  // The options first: the state lines after them give back the exact values of those
  // they hold too.
  WatchingRun& w = Watching(e);
  GiveOptionValuesBack(e, w.session.options);
  size_t pos = 0;
  ReplayDevices devices{};
  while (NextReplayLine(w.sessionState, w.sessionLength, &pos, w.line, sizeof(w.line))) {
    const char* reason = "";
    ApplyReplayStateLine(w.line + 6, &e, &devices, &reason);
  }
  for (int32_t s = 0; s < kMaxBoardsets; ++s)
    std::memcpy(e.world.boardsets[s].highscores, w.session.highscores[s], sizeof(w.session.highscores[s]));
  e.inBoardset = w.session.inBoardset;
  e.randState = w.session.randState;
  e.replayWatch = 0;  // a Watch the replay clicked would start it again
  HoldPlayerDataReadOnly(0);
  const RunnerOptions* run = e.program.shell.options;
  if (g_backends.setFramePacing) g_backends.setFramePacing(run && !run->headless && run->fps <= 0);
  e.Log("Replay watched to its end");
}

const ReplayListEntry* ReplayListing(Engine& e, int32_t* count) {
  WatchingRun& w = Watching(e);
  // Shown again after a frame without it: the folder is read anew.
  if (!w.listingCurrent || e.frameCounter - w.listingFrame > 1) {
    w.listingCount = ListReplays(e, w.listing, kReplaysShown);
    w.listingCurrent = 1;
  }
  w.listingFrame = e.frameCounter;
  *count = w.listingCount;
  return w.listing;
}

void NoteReplaysChanged(Engine& e) { Watching(e).listingCurrent = 0; }
