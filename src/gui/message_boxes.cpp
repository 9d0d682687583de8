// Timed message boxes and the loop-check dialog.
//
// A message slot is free (timer -10 or less), shown (above 0; pinned at 9000 or more),
// or hidden but still blocking an identical message (0 down to -10). Shown boxes count
// down in seconds of real time, by the averaged frame rate.
//
// The loop check counts checks since the last rendered frame; at the 100000th it opens a
// modal dialog that renders its own frames until one of its buttons is clicked. Window
// messages wait meanwhile.
#include "gui/message_boxes.h"

#include <cstdio>
#include <cstring>

#include "content/translation.h"
#include "core/engine.h"
#include "core/message_slots.h"
#include "gui/gui_frame.h"
#include "gui/widgets.h"
#include "render/render_frame.h"
#include "render/texture_lookup.h"

namespace {
constexpr float kFreeTimer = kFreeMessageTimer;
constexpr float kPinnedTimer = 9000.0f;
constexpr int32_t kLoopLimit = 99999;  // checks allowed between two rendered frames
constexpr int32_t kLastRowTop = 550;   // a row whose top lies lower starts a new column
constexpr float kPlainTop = 5.0f;      // PlainMessages' box within the slot's 50 units
constexpr float kPlainBottom = 45.0f;
constexpr float kPlainTextHalf = 12.0f;  // its text: a band of font 0 about the box's middle

// The engine's box: a body ("buttup") under a title bar ("buttdwn") that says "MESSAGE"
// and holds the buttons "#" (pin) and "X" (close).
void DrawTitledMessage(Engine& e, Message& m, float w) {
  const float x = m.x, y = m.y;
  int32_t body = FindTextureQuietly(e, "buttup");
  int32_t title = FindTextureQuietly(e, "buttdwn");
  if (body >= 0) Image(e, RectF{x, y + 15.0f, x + w + 20.0f, y + 50.0f}, body, 0, 1);
  if (title >= 0) Image(e, RectF{x, y, x + 170.0f, y + 20.0f}, title, 0, 1);
  Label(e, RectF{x + 10.0f, y, x + 100.0f, y + 20.0f}, Translate(e, "MESSAGE"), 0);
  Label(e, RectF{x + 10.0f, y + 20.0f, x + w - 10.0f, y + 50.0f}, m.text, 0);
  if (Button(e, RectF{x + 140.0f, y, x + 155.0f, y + 15.0f}, "#")) m.timer = kPinnedTimer;
  if (Button(e, RectF{x + 155.0f, y, x + 170.0f, y + 15.0f}, "X")) m.timer = 0.0f;
}

// PlainMessages' box: the text on a panel ("pann", left out quietly when missing) as wide
// as the engine's body, without a title bar or buttons, so it takes no click meant for
// the game under it; it goes when its time is up. The text stands in a band about the
// box's middle (in its very middle with CentredTexts).
void DrawPlainMessage(Engine& e, const Message& m, float w) {
  const float x = m.x, y = m.y;
  const RectF box{x, y + kPlainTop, x + w + 20.0f, y + kPlainBottom};
  int32_t pann = FindTextureQuietly(e, "pann");
  if (pann >= 0) Image(e, box, pann, 0, 1);
  const float middle = (box.top + box.bottom) / 2.0f;
  CentredLabel(e,
               RectF{box.left + 10.0f, middle - kPlainTextHalf, box.right - 10.0f, middle + kPlainTextHalf},
               m.text, 0);
}
}  // namespace

void LayOutMessageSlots(Engine& e) {
  int32_t column = 0, row = 0;
  for (Message& m : e.messages) {
    m.timer = kFreeTimer;
    m.x = 20.0f + 200.0f * static_cast<float>(column);
    m.y = 20.0f + 50.0f * static_cast<float>(row);
    ++row;
    if (20 + 50 * row > kLastRowTop) {
      ++column;
      row = 0;
    }
  }
}

int32_t ProcessMessage(Engine& e, int32_t slot) {
  if (slot < 0 || slot >= kMaxMessages) return 1;
  Message& m = e.messages[slot];
  const float x = m.x, y = m.y;
  if (m.timer > 0.0f) {
    CoverTexts(e, RectF{x, y, x + 200.0f, y + 50.0f});
    // The box is as wide as the first line of the text.
    float w = 100.0f;
    for (int32_t i = 0; i < 100; ++i) {
      if (m.text[i] == '\n' || m.text[i] == '\0') {
        w = 10.0f * static_cast<float>(i) + 10.0f;
        break;
      }
    }
    if (e.plainMessages)
      DrawPlainMessage(e, m, w);
    else
      DrawTitledMessage(e, m, w);
  }
  // Real seconds: nothing can be counted before the first frame has measured a rate.
  if (m.timer < kPinnedTimer && e.fpsAverage > 0.0f) m.timer -= 1.0f / e.fpsAverage;
  return 1;
}

void CheckLoop(Engine& e) {
  if (!e.loopCheck) return;
  e.loopCount += 1;
  if (e.loopCount <= kLoopLimit) return;
  e.Log("LOOP FOUND!!!!!!");
  const int32_t firstQuad = e.queues.quadCount;
  for (;;) {
    BeginGuiFrame(e);
    CoverTexts(e, RectF{200.0f, 200.0f, 600.0f, 400.0f});
    for (int32_t i = firstQuad < 0 ? 0 : firstQuad; i < kMaxQuadVertices; ++i) {
      e.queues.quads[i].colour = 0xFFFFFFFF;
      e.queues.quads[i].rhw = 1.0f;
    }
    int32_t pann = LookUpTexture(e, "pann");
    if (pann >= 0) Image(e, RectF{200.0f, 200.0f, 600.0f, 400.0f}, pann, 0, 1);
    Label(e, RectF{210.0f, 210.0f, 600.0f, 230.0f}, Translate(e, "LOOP FOUND"), 0);
    Label(e, RectF{210.0f, 230.0f, 600.0f, 240.0f}, Translate(e, "A possible endless loop has been found."),
          1);
    Label(e, RectF{210.0f, 240.0f, 600.0f, 250.0f}, Translate(e, "It may be possible to continue but this"),
          1);
    Label(e, RectF{210.0f, 250.0f, 600.0f, 260.0f},
          Translate(e, "may cause your computer to become unstable."), 1);
    Label(e, RectF{210.0f, 270.0f, 600.0f, 280.0f}, Translate(e, "Would you like to continue?"), 0);
    if (Button(e, RectF{220.0f, 360.0f, 280.0f, 380.0f}, Translate(e, "Continue"))) {
      e.loopCount = 0;
      return;
    }
    if (Button(e, RectF{420.0f, 360.0f, 480.0f, 380.0f}, Translate(e, "Stop Loop"))) return;
    if (Button(e, RectF{520.0f, 360.0f, 580.0f, 380.0f}, Translate(e, "Quit"))) {
      g_platform->PostQuit(0);
      return;
    }
    RenderFrame(e);
  }
}
