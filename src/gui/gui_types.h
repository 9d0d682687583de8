// The records that theme files fill (themes, panels, widgets), the timed message slots
// and the GUI's pointer state.
#pragma once
#include <cstdint>

#include "render/gui_units.h"

constexpr int32_t kMaxThemes = 10;
constexpr int32_t kMaxPanels = 20;    // panels per theme
constexpr int32_t kMaxWidgets = 30;   // widgets per panel
constexpr int32_t kMaxMessages = 20;  // timed message boxes

enum WidgetKind : int32_t {
  WidgetFree = 0,
  WidgetButton = 1,
  WidgetText = 2,
  WidgetPicture = 3,
  WidgetSpinner = 4,
  WidgetOptBox = 5,
  WidgetSpecial = 6,
  WidgetTextBox = 7,
  WidgetChkBox = 8,
};

struct Widget {
  int32_t left, top, right, bottom;  // relative to the panel, in its home units
  int32_t kind;
  int32_t value;
  char text[100];
  char script[100];
  char image[20];
};

struct Panel {
  uint8_t used;
  RectF home;  // where the panel stands when shown
  RectF cur;   // where it stands now, while it rolls in or out
  Widget widgets[kMaxWidgets];
  char image[20];
  char script[100];
  int32_t open;  // 1 shown; the script variables p0..p13
};

struct Theme {
  char name[20];
  char desc[100];
  Panel panels[kMaxPanels];
  int32_t used;
};

struct Message {
  float x, y;   // top-left corner in GUI units, laid out at start-up
  float timer;  // >0 shown; >=9000 pinned; 0..-10 hidden but blocking; <=-10 free
  float duration;
  char text[100];
};

// The GUI pointer, in GUI units.
struct GuiMouse {
  int32_t x, y;
  int32_t prevX, prevY;
  int32_t pressX, pressY;
};
