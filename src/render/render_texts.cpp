// The texts of a frame, drawn last: the averaged and current frame rates in the top-left
// corner (unless ShowFps is 0), the queued text items in queue order, the list-log window and, while F2 is
// held, the end of the list log over the whole screen. A list log longer than its window shows its last
// lines: the text after the line break at which the window is full.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "content/text_reader.h"
#include "core/engine.h"
#include "render/device_startup.h"
#include "render/frame_parts.h"
#include "render/gui_units.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kVkF2 = 113;
constexpr int32_t kListLogFont = 3;
constexpr float kListLogLineHeight = 7.0f;                    // device pixels per list-log line
constexpr float kOverlayLineLimit = 84.0f;                    // breaks the F2 overlay shows behind its start
constexpr int32_t kOverlayRight = 800, kOverlayBottom = 600;  // device pixels

GfxFont* FontAt(const Engine& e, int32_t font) {
  return font >= 0 && font < kFontCount ? e.fonts[font] : nullptr;
}

// A rate as its whole part, a point and its hundredths as a plain number (12.05 is
// written "12.5").
void DrawRate(const GfxDevice* gfx, Engine& e, float value, int32_t top) {
  const int64_t whole = static_cast<int64_t>(value);
  const int64_t hundredths = static_cast<int64_t>(100.0 * value) - 100 * whole;
  char text[48];
  std::snprintf(text, sizeof(text), "%lld.%lld", static_cast<long long>(whole),
                static_cast<long long>(hundredths));
  gfx->DrawText(e.fonts[0], text, 0, top, e.deviceWidth, e.deviceHeight, kTextLeft | kTextNoClip, kWhite);
}

void DrawTextItems(const GfxDevice* gfx, Engine& e) {
  const int32_t count = e.queues.textCount < kMaxTextItems ? e.queues.textCount : kMaxTextItems;
  for (int32_t i = 0; i < count; ++i) {
    TextItem& t = e.queues.texts[i];
    GfxFont* font = FontAt(e, t.font);
    if (!font) continue;
    t.text[sizeof(t.text) - 1] = '\0';
    const int32_t top = TruncateToInt(GuiToDeviceY(e, t.top));
    int32_t bottom = TruncateToInt(GuiToDeviceY(e, t.bottom));
    // With WholeLines a text is cut at its sides only: a rectangle lower than the font's
    // line (the fonts keep their pixel size at every window size) reaches down to the
    // line's foot, so no letter loses its lower part. A rectangle of no height (a
    // slider's caption ends at the top of the screen) still shows nothing.
    if (e.wholeLines && bottom > top && bottom - top < FontLineHeight(t.font))
      bottom = top + FontLineHeight(t.font);
    gfx->DrawText(font, t.text, TruncateToInt(GuiToDeviceX(e, t.left)), top,
                  TruncateToInt(GuiToDeviceX(e, t.right)), bottom, t.leftAligned ? kTextLeft : kTextCenter,
                  t.colour);
  }
}

// Copies into the display buffer the end of the list log that holds no more than
// `limit` line breaks after its first character (the whole log when it has fewer).
void TakeListLogTail(Engine& e, float limit) {
  const size_t length = strnlen(e.ListLog, sizeof(e.ListLog));
  size_t start = 0;
  int32_t breaks = 0;
  for (size_t i = length; i-- > 0;) {
    if (e.ListLog[i] != '\n') continue;
    if (static_cast<float>(++breaks) > limit) {
      start = i + 1;
      break;
    }
  }
  size_t shown = length - start;
  if (shown > sizeof(e.listLogDisplay) - 1) shown = sizeof(e.listLogDisplay) - 1;
  std::memcpy(e.listLogDisplay, e.ListLog + start, shown);
  e.listLogDisplay[shown] = '\0';
}

void DrawListLogWindow(const GfxDevice* gfx, Engine& e) {
  const RectF& w = e.listLogWindow;
  if (w.right == 0.0f) return;
  const float height = GuiToDeviceY(e, w.bottom) - GuiToDeviceY(e, w.top);
  TakeListLogTail(e, height / kListLogLineHeight - 1.0f);
  GfxFont* font = FontAt(e, kListLogFont);
  if (!font) return;
  gfx->DrawText(font, e.listLogDisplay, TruncateToInt(GuiToDeviceX(e, w.left)),
                TruncateToInt(GuiToDeviceY(e, w.top)), TruncateToInt(GuiToDeviceX(e, w.right)),
                TruncateToInt(GuiToDeviceY(e, w.bottom)), kTextLeft, kWhite);
}

void DrawListLogOverlay(const GfxDevice* gfx, Engine& e) {
  if (!(e.keys[kVkF2] & 0x80)) return;
  TakeListLogTail(e, kOverlayLineLimit);
  GfxFont* font = FontAt(e, kListLogFont);
  if (!font) return;
  gfx->DrawText(font, e.listLogDisplay, 0, 0, kOverlayRight, kOverlayBottom, kTextLeft, kWhite);
}
}  // namespace

void DrawTexts(Engine& e, const GfxDevice* gfx) {
  if (!e.fonts[1]) return;
  // ShowFps 0 leaves them out; the info panel shows the rate all the same.
  if (e.fonts[0] && e.showFps) {
    DrawRate(gfx, e, e.fpsAverage, 0);
    DrawRate(gfx, e, e.fpsCurrent, 30);
  }
  DrawTextItems(gfx, e);
  DrawListLogWindow(gfx, e);
  DrawListLogOverlay(gfx, e);
}
