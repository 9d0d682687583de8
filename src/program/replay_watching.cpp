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
constexpr int32_t kListShown = 20 + kMaxBoardsets;  // the kept replays at most

ReplayListEntry s_listing[kListShown];
int32_t s_listingCount = 0;
int32_t s_listingFrame = -2;  // frameCounter when the list was last asked for
bool s_listingStale = true;

// The game kept aside while a replay plays. The input devices need no keeping: the
// replay's sources go over the game's and come out again (platform/source_chain.h).
struct Session {
  HighScoreEntry highscores[kMaxBoardsets][kMaxHighScores];
  int32_t options[kMaxOptions];
  int32_t inBoardset;
  uint32_t randState;
};
Session s_session;
char s_sessionState[128 * 1024];
size_t s_sessionLength = 0;
ReplayDevices s_sessionDevices;

// A replay's own PostQuit: quitting (Escape, or the recorded game's end) stops the replay,
// not the program.
void StopInsteadOfQuit(int32_t) { StopReplay(); }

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
  if (!LoadReplay(path, error, sizeof(error))) return Refuse(e, path, error);

  // Kept aside: the whole state as a replay would keep it, and what a replay changes
  // besides (the input devices, the high scores a replayed game could enter).
  TextBuilder state = MakeTextBuilder(s_sessionState, sizeof(s_sessionState));
  AppendReplayState(&state, e, s_sessionDevices);
  s_sessionLength = state.overflowed ? 0 : state.length;
  if (s_sessionLength == 0) return Refuse(e, path, "the game's state does not fit aside");
  for (int32_t s = 0; s < kMaxBoardsets; ++s)
    std::memcpy(s_session.highscores[s], e.world.boardsets[s].highscores, sizeof(s_session.highscores[s]));
  s_session.inBoardset = e.inBoardset;
  s_session.randState = e.randState;
  TakeOptionValues(e, s_session.options);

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
  MarkReplayWatched();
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
  GiveOptionValuesBack(e, s_session.options);
  static char line[kMaxReplayLine];
  size_t pos = 0;
  ReplayDevices devices{};
  while (NextReplayLine(s_sessionState, s_sessionLength, &pos, line, sizeof(line))) {
    const char* reason = "";
    ApplyReplayStateLine(line + 6, &e, &devices, &reason);
  }
  for (int32_t s = 0; s < kMaxBoardsets; ++s)
    std::memcpy(e.world.boardsets[s].highscores, s_session.highscores[s], sizeof(s_session.highscores[s]));
  e.inBoardset = s_session.inBoardset;
  e.randState = s_session.randState;
  e.replayWatch = 0;  // a Watch the replay clicked would start it again
  HoldPlayerDataReadOnly(0);
  const RunnerOptions* run = TheRunState().options;
  if (g_backends.setFramePacing) g_backends.setFramePacing(run && !run->headless && run->fps <= 0);
  e.Log("Replay watched to its end");
}

const ReplayListEntry* ReplayListing(const Engine& e, int32_t* count) {
  // Shown again after a frame without it: the folder is read anew.
  if (s_listingStale || e.frameCounter - s_listingFrame > 1) {
    s_listingCount = ListReplays(s_listing, kListShown);
    s_listingStale = false;
  }
  s_listingFrame = e.frameCounter;
  *count = s_listingCount;
  return s_listing;
}

void NoteReplaysChanged() {
  s_listingStale = true;
  s_listingFrame = -2;  // a run starting again counts its frames from 0
}
