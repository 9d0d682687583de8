// The info panel: the engine's own diagnostic and settings screen over a dark blue
// background instead of the game world. It is queued at the start of every rendered frame
// while infoPanelShown is set, with the immediate-mode widgets, so its controls act in the
// frame in which they are drawn. It keeps nothing of its own between frames.
#include <cstdio>

#include "core/engine.h"
#include "gui/widgets.h"
#include "render/info_panel.h"
#include "render/texture_lookup.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kLinePanels = 12;  // checkboxes for panels 0 to 11 of the current theme
constexpr int32_t kSliderMaximum = 10;

enum InfoOption : int32_t { kOptionNone = 0, kOptionReturn = 1, kOptionListLogEnter = 2, kOptionExit = 3 };

void Close(Engine& e) {
  e.infoPanelShown = 0;
  e.listLogWindow.right = 0.0f;
}

// The ten state lines on the lower left, one every 10 units.
void StateLines(Engine& e) {
  char lines[10][sizeof(TextItem::text) + 40];  // cut to the text item when queued
  std::snprintf(lines[0], sizeof(lines[0]), "Tobrask Engine Version: %s", e.magic);
  std::snprintf(lines[1], sizeof(lines[1]), "Windowed: %d    Multi Sampling: %d", e.windowed,
                e.multiSampling);
  std::snprintf(lines[2], sizeof(lines[2]), "Device Width: %d    Device Height: %d", e.deviceWidth,
                e.deviceHeight);
  std::snprintf(lines[3], sizeof(lines[3]), "Game Mode: %d    Theme[%d]", e.gamemode, e.currentTheme);
  std::snprintf(lines[4], sizeof(lines[4]), "Frames Per Second: %d", static_cast<int32_t>(e.fpsAverage));
  std::snprintf(lines[5], sizeof(lines[5]), "Auto Quality: %d    Quality: %d", e.aQuality, e.quality);
  std::snprintf(lines[6], sizeof(lines[6]), "Loop Count: %d    Mouse Type: %d", e.loopCount, e.mType);
  std::snprintf(lines[7], sizeof(lines[7]), "MouseX: %d    MouseY: %d", e.guiMouse.x, e.guiMouse.y);
  std::snprintf(lines[8], sizeof(lines[8]), "Log Mode: %d", e.logMode);
  CopyField(lines[9], e.MessageQueue);
  for (int32_t k = 0; k < 10; ++k) {
    const float top = 410.0f + 10.0f * static_cast<float>(k);
    Label(e, RectF{15.0f, top, 300.0f, top + 10.0f}, lines[k], 1);
  }
}

// The open flags of panels 0 to 11 of the current theme, in two columns.
void PanelSwitches(Engine& e) {
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) return;
  Panel* panels = e.themes[e.currentTheme].panels;
  for (int32_t k = 0; k < kLinePanels; ++k) {
    const float left = k < 6 ? 310.0f : 410.0f;
    const float labelRight = k < 6 ? 410.0f : 530.0f;
    const float top = 440.0f + 20.0f * static_cast<float>(k % 6);
    int32_t& open = panels[k].open;
    open = CheckBox(e, RectF{left, top, left + 20.0f, top + 20.0f}, open ? 1 : 0) ? 1 : 0;
    char label[16];
    std::snprintf(label, sizeof(label), "Pannel %d", k);
    Label(e, RectF{left + 20.0f, top, labelRight, top + 10.0f}, label, 0);
  }
}

uint8_t Switch(Engine& e, RectF box, uint8_t value, RectF labelRect, const char* label) {
  uint8_t result = CheckBox(e, box, value ? 1 : 0) ? 1 : 0;
  Label(e, labelRect, label, 0);
  return result;
}

void BackgroundPart(Engine& e, int32_t pann, RectF rect) {
  if (pann >= 0) Image(e, rect, pann, 0, 1);
}
}  // namespace

int32_t QueueInfoPanel(Engine& e) {
  // The arrow cursor; texts queued earlier in this pass are blanked.
  e.mType = 1;
  for (TextItem& t : e.queues.texts) {
    t.text[0] = '\0';
    t.colour = kWhite;
  }
  // The title bar, the background and the list-log window.
  Button(e, RectF{10.0f, 10.0f, 790.0f, 30.0f}, e.title);
  const int32_t pann = LookUpTexture(e, "pann");
  BackgroundPart(e, pann, RectF{10.0f, 30.0f, 790.0f, 400.0f});
  BackgroundPart(e, pann, RectF{10.0f, 400.0f, 300.0f, 590.0f});
  e.listLogWindow = RectF{20.0f, 40.0f, 790.0f, 390.0f};

  // The state lines, and the background of the controls.
  StateLines(e);
  BackgroundPart(e, pann, RectF{300.0f, 400.0f, 790.0f, 590.0f});

  // Clearing the list log only hides its text: its first character becomes the end,
  // and a blank there brings the rest back.
  if (Button(e, RectF{310.0f, 410.0f, 470.0f, 430.0f}, "Clear List Log")) e.ListLog[0] = '\0';
  if (Button(e, RectF{480.0f, 410.0f, 630.0f, 430.0f}, "Restore List Log")) e.ListLog[0] = ' ';

  // The panel switches and the engine flags.
  PanelSwitches(e);
  e.loopCheck = Switch(e, RectF{530.0f, 440.0f, 550.0f, 460.0f}, e.loopCheck,
                       RectF{550.0f, 440.0f, 610.0f, 450.0f}, "Loop Check");
  e.pannAnim = Switch(e, RectF{530.0f, 460.0f, 550.0f, 480.0f}, e.pannAnim,
                      RectF{550.0f, 460.0f, 610.0f, 470.0f}, "Pann Anim");

  // The game mode and the warning level.
  Label(e, RectF{670.0f, 403.0f, 770.0f, 413.0f}, "Game Mode", 0);
  e.gamemode = SliderH(e, RectF{670.0f, 410.0f, 770.0f, 430.0f}, e.gamemode, kSliderMaximum);
  Label(e, RectF{670.0f, 433.0f, 770.0f, 443.0f}, "Warn Level", 0);
  e.warnLevel = SliderH(e, RectF{670.0f, 440.0f, 770.0f, 460.0f}, e.warnLevel, kSliderMaximum);

  // The option list rests on "Options"; a choice counts once the button is let go.
  const int32_t option =
      OptionList(e, RectF{670.0f, 470.0f, 770.0f, 490.0f}, "Options.Return.LLOG Enter.Exit", kOptionNone);
  if (!e.mouse.ButtonDown(0)) {
    if (option == kOptionReturn) Close(e);
    if (option == kOptionListLogEnter) e.AppendListLog("\n");
    if (option == kOptionExit) g_platform->PostQuit(0);
  }

  // The windowed flag only: the device keeps its mode until the next start.
  e.windowed = CheckBox(e, RectF{310.0f, 565.0f, 330.0f, 585.0f}, e.windowed ? 1 : 0) ? 1 : 0;
  Label(e, RectF{340.0f, 565.0f, 480.0f, 585.0f}, "Windowed Toggle", 0);

  // Return closes the panel (and hides the list-log window); Exit quits.
  if (Button(e, RectF{600.0f, 560.0f, 690.0f, 580.0f}, "Return")) {
    e.infoPanelShown = e.infoPanelShown ? 0 : 1;
    if (!e.infoPanelShown) e.listLogWindow.right = 0.0f;
  }
  if (Button(e, RectF{700.0f, 560.0f, 780.0f, 580.0f}, "Exit")) g_platform->PostQuit(0);
  return 1;
}
