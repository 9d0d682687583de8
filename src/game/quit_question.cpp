// Escape with ConfirmQuit on: pause in play, back a screen in the menus (by the theme's
// rules), and quit only after a second Escape.
#include "game/quit_question.h"

#include <cstring>

#include "content/translation.h"
#include "game/game_world.h"
#include "gui/message_boxes.h"

namespace {
constexpr int32_t kVkEscape = 27;
constexpr int32_t kPlayMode = 1;
constexpr int32_t kAskSeconds = 3;
constexpr const char* kAskText = PlayerText("Press Escape again to quit");

// The question as a message box; shown again when its box is still in its slot (a
// message box refuses the same text until ten seconds after it went).
void ShowAsk(Engine& e) {
  const char* ask = Translate(e, kAskText);
  for (Message& m : e.messages) {
    if (m.timer <= -10.0f || std::strncmp(m.text, ask, sizeof(m.text)) != 0) continue;
    m.timer = static_cast<float>(kAskSeconds);
    m.duration = static_cast<float>(kAskSeconds);
    return;
  }
  CreateMessage(e, kAskSeconds, ask);
}
}  // namespace

void NoteEscapeKeyDown(Engine& e) {
  // Down in the last two polls: the key is held and this is its repeat.
  const bool held = (e.keys[kVkEscape] & 0x80) != 0 && (e.prevKeys[kVkEscape] & 0x80) != 0;
  if (e.infoPanelShown || held) return;
  e.escapeTapped = 1;
}

void ReadEscapeKey(Engine& e) {
  e.escape = 0;
  const bool pressed = e.escapeTapped != 0;
  e.escapeTapped = 0;
  if (!e.confirmQuit || !pressed) return;
  if (e.gamemode == kPlayMode)
    e.paused = e.paused == 0 ? 1 : 0;
  else
    e.escape = 1;
}

void AnswerEscape(Engine& e) {
  if (e.quitAskSeconds > 0.0f) e.quitAskSeconds -= SecondsPerFrame(e);
  if (!e.confirmQuit || e.escape != 1) return;
  if (e.quitAskSeconds > 0.0f) {
    g_platform->PostQuit(0);
    return;
  }
  e.quitAskSeconds = static_cast<float>(kAskSeconds);
  ShowAsk(e);
}
