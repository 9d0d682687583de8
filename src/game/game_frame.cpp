// The game frame: by Gamemode it runs the panels, plays, edits, or runs the panels with
// the camera, then the message boxes, and ends by rendering.
#include "game/game_frame.h"

#include <algorithm>
#include <cmath>

#include "content/options_file.h"
#include "content/translation.h"
#include "core/engine.h"
#include "game/editor.h"
#include "game/editor_messages.h"
#include "game/game_messages.h"
#include "game/play_frame.h"
#include "game/player_cues.h"
#include "game/quit_question.h"
#include "game/serve.h"
#include "gui/gui_frame.h"
#include "gui/message_boxes.h"
#include "gui/panels.h"
#include "platform/saturating_sum.h"
#include "render/render_frame.h"
#include "render/screenshot.h"
#include "render/texture_lookup.h"
#include "render/window_mode.h"

namespace {
constexpr int32_t kNormalMode = 0;
constexpr int32_t kWentDown = 3;  // buttonState of the frame the left button goes down

// The 20 panels of the current theme, over the whole screen, in index order.
void PanelPass(Engine& e) {
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) return;
  // The list log shows only while a panel that places it is shown.
  if (e.playerView) e.listLogWindow.right = 0.0f;
  e.pointerOnGui = 0;  // until a picture drawn in the pass lies under the pointer
  for (Panel& p : e.themes[e.currentTheme].panels)
    ProcessPanel(e, 0.0f, 0.0f, 800.0f, 600.0f, kNormalMode, p);
  if (e.buttonState == kWentDown) e.pressOnGui = e.pointerOnGui;
}
}  // namespace

int32_t AdjustQuality(Engine& e) {
  if (e.aQuality) {
    // The level may come from a replay, the settings or a theme at either 32-bit limit.
    if (e.fpsCurrent > 0.0f && e.fpsCurrent < 20.0f) e.quality = SaturatingSubtract(e.quality, 1);
    if (e.fpsCurrent >= 30.0f) e.quality = SaturatingAdd(e.quality, 1);
  }
  e.quality = std::clamp(e.quality, 0, 10);
  return e.infoPanelShown ? 0 : 1;
}

int32_t StepCamera(Engine& e) {
  // A pending move glides the eye and decays by two thirds each frame.
  if (e.camMoveX != 0.0f || e.camMoveZ != 0.0f) {
    float s = std::sin(e.camera.a), c = std::cos(e.camera.a);
    e.camera.x += (s * e.camMoveX + c * e.camMoveZ) / 3.0f;
    e.camera.z += (c * e.camMoveX + s * e.camMoveZ) / 3.0f;
    e.camMoveX /= 3.0f;
    e.camMoveZ /= 3.0f;
  }
  if (e.camera.y < 0.0f) e.camera.y = 0.1f;
  return 1;
}

void GameFrame(Engine& e) {
  // While the info panel is open the game stands still: only the GUI frame and rendering.
  if (!AdjustQuality(e)) {
    e.mType = 1;
    BeginGuiFrame(e);
    RenderFrame(e);
    return;
  }
  // The pause key (Enter unless the player chose another) toggles the pause.
  if (ActionKeyPressed(e, kActionPause)) e.paused = e.paused == 0 ? 1 : 0;
  if (ActionKeyPressed(e, kActionScreenshot)) RequestPlayerScreenshot(e);
  FollowWindowMode(e);
  ReadEscapeKey(e);
  if (e.fpsCurrent < 10.0f && e.frameCounter > 30)
    CreateMessage(e, 5, Translate(e, "The Framerate is below 10FPS, This may cause errors."));

  bool played = false;
  switch (e.gamemode) {
    case 0:  // panels only
      e.mType = 1;
      BeginGuiFrame(e);
      PanelPass(e);
      RunMenuMessages(e);
      break;
    case 1:  // play
      e.mType = 0;
      BeginGuiFrame(e);
      StepCamera(e);
      PanelPass(e);
      RunPlayFrame(e);
      played = true;
      break;
    case 2:  // editor
      e.mType = 1;
      BeginGuiFrame(e);
      MoveMouseOntoFloor(e);
      StepCamera(e);
      PanelPass(e);
      RunEditorMessages(e);
      e.MessageQueue[0] = '\0';
      RunEditorPass(e);
      break;
    case 3:  // panels with the camera
      e.mType = 1;
      BeginGuiFrame(e);
      StepCamera(e);
      PanelPass(e);
      RunMenuMessages(e);
      break;
    case 4:  // panels, the cursor as the theme left it
      BeginGuiFrame(e);
      PanelPass(e);
      RunMenuMessages(e);
      break;
    default: break;
  }

  AnswerEscape(e);
  CloseMessagesInMenus(e);
  for (int32_t i = 0; i < kMaxMessages; ++i) ProcessMessage(e, i);
  // The message boxes' buttons are widgets too: only a click that none took serves.
  if (played) TakeServe(e);
  UpdateMusic(e);
  e.frameCount64 += 1;
  KeepOptions(e);
  RenderFrame(e);
}
