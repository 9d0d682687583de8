// The special panels: content a theme's widgets cannot describe (template list, object
// information, level information, live log, high scores, theme preview, key bindings), named by a
// Special widget's script and drawn into its rectangle.
#pragma once
#include <cstdint>

struct Engine;

// 1 when the name holds a key this function knows and its content was drawn, else 0.
int32_t DrawSpecialPanel(Engine& e, float left, float top, float right, float bottom, const char* name);
