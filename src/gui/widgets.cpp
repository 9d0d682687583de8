// The immediate-mode widgets. Each call draws one widget for this frame by appending to
// the render queues and reports at once what the pointer did to it; nothing is kept
// between frames but what the caller keeps and the pointer state of BeginGuiFrame.
//
// Every widget has the same shape: lay out, queue what it draws, then test the GUI
// pointer (strictly inside the rectangle) and the click (buttonState 1). A widget that
// consumes a click sets buttonState to 0, so no later widget in the frame sees it.
//
// [SECTION] helpers  [SECTION] Label, Image  [SECTION] Button, CheckBox
// [SECTION] sliders  [SECTION] OptionList  [SECTION] CoverTexts
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "gui/widgets.h"
#include "platform/saturating.h"
#include "platform/saturating_sum.h"
#include "render/device_startup.h"
#include "render/gui_units.h"
#include "render/render_queue_ops.h"
#include "render/texture_lookup.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kHoverCaption = 0xDDDFFFFF;
constexpr uint32_t kFaintText = 0x44FFFFFF;
constexpr int32_t kClick = 1;             // buttonState of the frame the button is released
constexpr int32_t kOptionScanLimit = 40;  // characters of an option text that are scanned
constexpr float kArrowWidth = 20.0f;      // a slider's arrow buttons, GUI units
constexpr float kGearKnobWidth = 20.0f;   // the gear knob
constexpr float kTrackKnobWidth = 30.0f;  // SliderTrack's knob, wide enough for "100"
constexpr float kGrooveShare = 0.4f;      // of the slider's height, the groove's
constexpr float kGrooveGap = 4.0f;        // between an arrow and the groove
constexpr float kKnobTextHeight = 15.0f;  // the band of the knob's number: font 1

// [SECTION] helpers

bool PointerInside(const Engine& e, RectF r) {
  float x = static_cast<float>(e.guiMouse.x);
  float y = static_cast<float>(e.guiMouse.y);
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// The font by the height of the text's rectangle; a negative height gives font 3.
int32_t FontForHeight(float h) {
  if (h < 7.0f) return 3;
  if (h < 13.0f) return 2;
  if (h < 16.0f) return 1;
  return 0;
}

// Queues a white text item on the rectangle; its index, or -1 when the text is empty or
// the list is full.
int32_t QueueLabelText(Engine& e, RectF rect, const char* text, int32_t leftAligned) {
  if (!text || text[0] == '\0') return -1;
  return QueueTextItem(e.queues, rect, FontForHeight(rect.bottom - rect.top), leftAligned, kWhite, text);
}

// With CentredTexts a queued text stands in the middle of its rectangle, top to bottom:
// its rectangle becomes its font's line (and a pixel, for the rounding to pixels) about the
// old one's middle. The font stays the one the old height chose, so a line taller than a
// low rectangle is drawn whole about its middle.
void CentreTextItem(Engine& e, int32_t item) {
  if (!e.centredTexts || item < 0 || item >= kMaxTextItems) return;
  TextItem& t = e.queues.texts[item];
  const float unitsPerPixel = 600.0f / static_cast<float>(e.deviceHeight > 1 ? e.deviceHeight - 1 : 1);
  const float line = static_cast<float>(FontLineHeight(t.font)) * unitsPerPixel;
  const float middle = (t.top + t.bottom) / 2.0f;
  t.top = middle - line / 2.0f;
  t.bottom = middle + line / 2.0f + unitsPerPixel;
}

// Draws prefix + name on the rectangle, frame 0 of 1, when that texture exists.
void DrawQuietImage(Engine& e, RectF rect, const char* prefix, const char* name) {
  char full[32];
  std::snprintf(full, sizeof(full), "%s%s", prefix, name);
  int32_t texture = FindTextureQuietly(e, full);
  if (texture >= 0) Image(e, rect, texture, 0, 1);
}

bool LeftButtonDown(const Engine& e) { return e.mouse.ButtonDown(0); }

// The knob's offset along a slider of the given free length. A maximum of 0 or less has
// no scale: the knob then stands at the start.
int32_t KnobOffset(float freeLength, float v, int32_t maximum) {
  if (maximum <= 0) return 0;
  return TruncateToInt(freeLength * v / static_cast<float>(maximum));
}

// The knob: "gear" (logged when missing) on the knob rectangle showing the value's frame,
// and the value in decimal on top.
void DrawKnob(Engine& e, RectF knob, int32_t value) {
  int32_t gear = LookUpTexture(e, "gear");
  if (gear >= 0) {
    int32_t frames = TextureFrames(e, gear);
    int32_t frame = value % frames;
    Image(e, knob, gear, frame, frames);
  }
  char number[16];
  std::snprintf(number, sizeof(number), "%d", value);
  Label(e, knob, number, 0);
}

// SliderTrack's slider: a groove between the arrows ("buttup"), filled up to the knob
// ("buttsel"), and the knob ("buttdwn") with the value in its middle, each left out
// quietly when its image is missing. The number is set in a band of the knob's middle
// low enough for the font that fits three digits in the knob.
void DrawTrackAndKnob(Engine& e, RectF slider, RectF knob, int32_t value) {
  const float middle = (slider.top + slider.bottom) / 2.0f;
  const float half = (slider.bottom - slider.top) * kGrooveShare / 2.0f;
  const float from = slider.left + kArrowWidth + kGrooveGap, to = slider.right - kArrowWidth - kGrooveGap;
  DrawQuietImage(e, RectF{from, middle - half, to, middle + half}, "", "buttup");
  const float filled = (knob.left + knob.right) / 2.0f;
  if (filled > from) DrawQuietImage(e, RectF{from, middle - half, filled, middle + half}, "", "buttsel");
  DrawQuietImage(e, knob, "", "buttdwn");
  char number[16];
  std::snprintf(number, sizeof(number), "%d", value);
  CentredLabel(e,
               RectF{knob.left, middle - kKnobTextHeight / 2.0f, knob.right, middle + kKnobTextHeight / 2.0f},
               number, 0);
}

// Item i of a '.'-separated option text, cut to the buffer.
void OptionItem(const char* items, int32_t index, char* out, size_t outSize) {
  const char* p = items;
  for (int32_t i = 0; i < index && p; ++i) {
    p = std::strchr(p, '.');
    if (p) ++p;
  }
  out[0] = '\0';
  if (!p) return;
  size_t n = 0;
  while (p[n] != '\0' && p[n] != '.') ++n;
  if (n >= outSize) n = outSize - 1;
  std::memcpy(out, p, n);
  out[n] = '\0';
}

// The number of items: each '.' among the first 40 characters ends one, and the end of
// the text within them ends the last.
int32_t OptionCount(const char* items) {
  int32_t n = 0;
  for (int32_t i = 0; i < kOptionScanLimit; ++i) {
    if (items[i] == '\0') return n + 1;
    if (items[i] == '.') ++n;
  }
  return n;
}
}  // namespace

// [SECTION] Label, Image

int32_t Label(Engine& e, RectF rect, const char* text, int32_t leftAligned) {
  int32_t index = QueueLabelText(e, rect, text, leftAligned);
  if (PointerInside(e, rect) && e.buttonState == kClick) return 1;
  return index;
}

int32_t CentredLabel(Engine& e, RectF rect, const char* text, int32_t leftAligned) {
  int32_t index = QueueLabelText(e, rect, text, leftAligned);
  CentreTextItem(e, index);
  if (PointerInside(e, rect) && e.buttonState == kClick) return 1;
  return index;
}

int32_t Image(Engine& e, RectF rect, int32_t texture, int32_t frame, int32_t frameCount) {
  if (frameCount == 0) frameCount = 1;
  float u0 = static_cast<float>(frame) / static_cast<float>(frameCount);
  float u1 = static_cast<float>(frame + 1) / static_cast<float>(frameCount);
  QueueScreenQuad(e.queues, GuiToDeviceX(e, rect.left), GuiToDeviceY(e, rect.top),
                  GuiToDeviceX(e, rect.right), GuiToDeviceY(e, rect.bottom), u0, u1, texture);
  if (!PointerInside(e, rect)) return 0;
  e.pointerOnGui = 1;  // what lies under a drawn picture is hidden from the pointer
  return e.buttonState == kClick ? 2 : 1;
}

// [SECTION] Button, CheckBox

int32_t Button(Engine& e, RectF rect, const char* caption) {
  int32_t item = QueueLabelText(e, rect, caption, 0);
  CentreTextItem(e, item);
  // The small button images serve only buttons a few pixels across.
  bool small = (rect.right - rect.left) * static_cast<float>(e.deviceWidth - 1) < 4000.0f &&
               (rect.bottom - rect.top) * static_cast<float>(e.deviceHeight - 1) < 3000.0f;
  const char* prefix = small ? "s" : "";
  bool inside = PointerInside(e, rect);
  // A caption that begins with a blank makes an invisible hot zone.
  if (caption[0] != ' ') {
    if (inside) {
      if (item >= 0) e.queues.texts[item].colour = kHoverCaption;
      DrawQuietImage(e, rect, prefix, "buttdwn");
    } else {
      DrawQuietImage(e, rect, prefix, "buttup");
    }
  }
  if (!inside) return 0;
  if (e.buttonState == kClick) {
    e.buttonState = 0;
    PlayGuiSound(e, kSoundClick);
    return 1;
  }
  e.mType = 2;
  return 0;
}

int32_t CheckBox(Engine& e, RectF rect, int32_t checked) {
  bool small = (rect.right - rect.left) * static_cast<float>(e.deviceWidth - 1) / 800.0f < 50.0f &&
               (rect.bottom - rect.top) * static_cast<float>(e.deviceHeight - 1) / 600.0f < 50.0f;
  const char* prefix = small ? "s" : "";
  DrawQuietImage(e, rect, prefix, checked ? "buttup" : "buttdwn");
  if (PointerInside(e, rect)) {
    DrawQuietImage(e, rect, "", "buttsel");
    if (e.buttonState == kClick) {
      e.buttonState = 0;
      PlayGuiSound(e, kSoundClick);
      return checked ? 0 : 1;
    }
  }
  return checked;
}

// [SECTION] sliders

int32_t SliderH(Engine& e, RectF rect, int32_t value, int32_t maximum) {
  float v = static_cast<float>(value);
  if (Button(e, RectF{rect.left, rect.top, rect.left + kArrowWidth, rect.bottom}, "<")) v -= 1.0f;
  if (Button(e, RectF{rect.right - kArrowWidth, rect.top, rect.right, rect.bottom}, ">")) v += 1.0f;
  float x = static_cast<float>(e.guiMouse.x);
  float y = static_cast<float>(e.guiMouse.y);
  // The knob moves along what the arrows leave; SliderTrack's knob is wider, to hold its
  // number.
  const float knob = e.sliderTrack ? kTrackKnobWidth : kGearKnobWidth;
  float track = rect.right - rect.left - 2.0f * kArrowWidth - knob;
  // Dragging puts the knob under the pointer; a track of no length has nothing to drag.
  if (rect.left + kArrowWidth < x && x < rect.right - kArrowWidth && rect.top < y && y < rect.bottom &&
      LeftButtonDown(e) && track != 0.0f) {
    v = (x - rect.left - kArrowWidth - knob / 2.0f) * static_cast<float>(maximum) / track;
  }
  if (v > static_cast<float>(maximum)) v = static_cast<float>(maximum);
  if (v < 0.0f) v = 0.0f;
  if (!(v == v)) v = 0.0f;
  int32_t k = KnobOffset(track, v, maximum);
  int32_t r = TruncateToInt(v + 0.5f);
  const RectF at{rect.left + k + kArrowWidth, rect.top, rect.left + k + kArrowWidth + knob, rect.bottom};
  if (e.sliderTrack)
    DrawTrackAndKnob(e, rect, at, r);
  else
    DrawKnob(e, at, r);
  return r;
}

int32_t SliderV(Engine& e, RectF rect, int32_t value, int32_t maximum) {
  int32_t v = value;
  // The value may come from a script at either 32-bit limit.
  const RectF up{rect.left, rect.top, rect.right, rect.top + 20.0f};
  const RectF down{rect.left, rect.bottom - 20.0f, rect.right, rect.bottom};
  if (Button(e, up, "/\\")) v = SaturatingSubtract(v, 1);
  if (Button(e, down, "\\/")) v = SaturatingAdd(v, 1);
  if (v > maximum) v = maximum;
  if (v < 0) v = 0;
  int32_t k = KnobOffset(rect.bottom - rect.top - 60.0f, static_cast<float>(v), maximum);
  DrawKnob(e, RectF{rect.left, rect.top + k + 20.0f, rect.right, rect.top + k + 40.0f}, v);
  return v;
}

// [SECTION] OptionList

int32_t OptionList(Engine& e, RectF rect, const char* items, int32_t current) {
  int32_t n = OptionCount(items);
  float h = rect.bottom - rect.top;
  char item[100];
  if (PointerInside(e, rect) && e.buttonState > 0) {
    int32_t marker = LookUpTexture(e, "buttsel");
    if (marker >= 0) Image(e, rect, marker, 0, 1);
    // The GUI pointer stays where the button went down while the Mouse moves on; the
    // distance between them scrolls the unrolled list.
    e.trackPointer = 0;
    float s = static_cast<float>(current);
    float py = static_cast<float>(e.guiMouse.y);
    if (rect.top - s * h < py && py < rect.bottom + (static_cast<float>(n) - s) * h) {
      int32_t mouseY = DeviceToGuiY(e, e.mouse.y);
      s += static_cast<float>(mouseY - e.guiMouse.y) / 10.0f;
    }
    if (s > static_cast<float>(n - 1)) s = static_cast<float>(n - 1);
    if (s < 0.0f) s = 0.0f;
    current = TruncateToInt(s + 0.5f);
    for (int32_t i = 0; i < n && i < kOptionScanLimit; ++i) {
      OptionItem(items, i, item, sizeof(item));
      float offset = (static_cast<float>(i) - s) * h;
      if (Button(e, RectF{rect.left + 5.0f, rect.top + offset, rect.right - 5.0f, rect.bottom + offset},
                 item)) {
        // The click only ends the interaction: it is handed on, and the Mouse comes back
        // to the held pointer.
        e.buttonState = kClick;
        e.mouse.SetPosition(GuiToDevicePixelX(e, e.guiMouse.x), GuiToDevicePixelY(e, e.guiMouse.y));
        return current;
      }
    }
    return current;
  }
  if (PointerInside(e, rect)) {
    int32_t marker = LookUpTexture(e, "buttsel");
    if (marker >= 0) Image(e, rect, marker, 0, 1);
  }
  if (current >= 0 && current < n) {
    OptionItem(items, current, item, sizeof(item));
    Button(e, RectF{rect.left + 5.0f, rect.top, rect.right - 5.0f, rect.bottom}, item);
  }
  return current;
}

// [SECTION] CoverTexts

int32_t CoverTexts(Engine& e, RectF rect) {
  for (int32_t i = 0; i < e.queues.textCount && i < kMaxTextItems; ++i) {
    TextItem& t = e.queues.texts[i];
    float cx = (t.left + t.right) / 2.0f;
    float cy = (t.top + t.bottom) / 2.0f;
    if (!(rect.left < cx && cx < rect.right && rect.top < cy && cy < rect.bottom)) continue;
    if (e.quality > 5)
      t.colour = kFaintText;
    else
      t.text[0] = '\0';
  }
  return 1;
}
