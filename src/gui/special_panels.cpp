// The special panels. No key is known yet, so every name is unhandled and panel
// processing draws the widget's image and its "Error with" hint instead.
#include "gui/special_panels.h"

int32_t DrawSpecialPannel(float, float, float, float, const char*) { return 0; }
