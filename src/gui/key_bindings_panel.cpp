// The key binding list.
#include "gui/key_bindings_panel.h"

#include "content/translation.h"
#include "core/engine.h"
#include "gui/widgets.h"
#include "render/key_bindings.h"

namespace {
constexpr float kMaxRowHeight = 40.0f;
constexpr float kRowGap = 5.0f;
}  // namespace

void DrawKeyBindingList(Engine& e, float left, float top, float right, float bottom) {
  // A capture left waiting while the screen was away ends: the keys pressed meanwhile
  // were meant for something else.
  if (KeyCaptureAction(e) >= 0 && e.keyCaptureFrame + 1 < e.frameCount64) CancelKeyCapture(e);
  // Runs before the rows are drawn, so the captions below read the state it leaves; a capture
  // started by a click further down first runs in the next frame.
  RunKeyCapture(e);
  // Stamped on each draw for the check above: after a draw in frame 10, a capture lives on in
  // frame 11 but is cancelled in frame 12.
  e.keyCaptureFrame = e.frameCount64;

  float row = (bottom - top) / static_cast<float>(kActionCount);
  if (row > kMaxRowHeight) row = kMaxRowHeight;
  const float middle = left + (right - left) * 0.5f;
  for (int32_t action = 0; action < kActionCount; ++action) {
    const float y = top + row * static_cast<float>(action);
    // In a full 40-unit row the label is 30 high and the button 35, which leaves 5 units between
    // neighbouring buttons.
    CentredLabel(e, RectF{left, y + kRowGap, middle, y + row - kRowGap}, Translate(e, ActionName(action)), 1);
    char caption[40];
    if (KeyCaptureAction(e) == action)
      CopyField(caption, Translate(e, "press a key..."));
    else
      PlayerKeyName(e, BoundKey(e, action), caption, sizeof(caption));
    if (!Button(e, RectF{middle, y + kRowGap / 2.0f, right, y + row - kRowGap / 2.0f}, caption)) continue;
    if (KeyCaptureAction(e) == action)
      CancelKeyCapture(e);
    else
      StartKeyCapture(e, action);
  }
}
