// Panel processing: one panel brought to the screen for one frame. Its script runs as a
// standing rule, it slides toward its shown or hidden place, its background covers the
// texts of panels processed before it, its close zone and its widgets run, and the
// widgets are bound to script variables, the MessageQueue and scripts.
//
// The target rectangle stands for the whole 800 x 600 screen (the identity for the game
// frame; a smaller area when the theme editor previews a panel). Preview mode runs no
// scripts, does not animate, draws closed panels and shows special widgets as images.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/translation.h"
#include "core/engine.h"
#include "gui/panels.h"
#include "gui/special_panels.h"
#include "gui/widgets.h"
#include "platform/saturating.h"
#include "render/key_bindings.h"
#include "render/render_queue_ops.h"
#include "render/texture_lookup.h"
#include "script/interpreter.h"
#include "script/script_variables.h"

namespace {
constexpr int32_t kNormalMode = 0;
constexpr int32_t kBoundSourceLength = 79;  // characters of a bound box's name after '>'
constexpr int32_t kCaretPeriod = 30;        // frames; the caret shows in the first half
constexpr float kBoxTextInset = 10.0f;      // GUI units between a box's left end and its text

struct Target {
  float x1, y1, x2, y2;
  float X(float x) const { return x1 + (x2 - x1) / 800.0f * x; }
  float Y(float y) const { return y1 + (y2 - y1) / 600.0f * y; }
  RectF Map(RectF r) const { return RectF{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
};

// How much a panel's widgets are squashed while it rolls: its current extent over its
// home extent. A home of no extent has no scale to squash by.
float Scale(float current, float home) { return home != 0.0f ? current / home : 1.0f; }

// The whole part toward zero (0 for no number); a float beyond the 32-bit range is whole
// already.
float TruncateToWhole(float v) {
  if (std::fabs(v) >= 2147483648.0f) return v;
  return static_cast<float>(TruncateToInt(v));
}

// Slides the current rectangle a fraction f of the way toward where the panel goes: its
// home when open, else the nearer of the bottom and top edges.
void Animate(Panel& p, float f) {
  if (p.open == 1) {
    p.cur.bottom += (p.home.bottom - p.cur.bottom) * f;
    p.cur.top += (p.home.top - p.cur.top) * f;
  } else if (p.cur.top > 300.0f) {
    p.cur.bottom += (600.0f - p.cur.bottom) * f;
    p.cur.top += (600.0f - p.cur.top) * f;
  } else {
    p.cur.bottom -= p.cur.bottom * f;
    p.cur.top -= p.cur.top * f;
  }
}

// With PannSnap a sliding panel takes its place once it is within kPannSnapUnits of it
// (a third of a pixel at 1024 x 768): the slide itself is the same, but it ends there
// instead of creeping on by ever smaller fractions of a pixel for seconds, every one of
// them a picture drawn anew.
void SnapWhenClose(Panel& p) {
  float top = p.home.top, bottom = p.home.bottom;
  if (p.open != 1) top = bottom = p.cur.top > 300.0f ? 600.0f : 0.0f;
  if (std::fabs(p.cur.top - top) < kPannSnapUnits && std::fabs(p.cur.bottom - bottom) < kPannSnapUnits) {
    p.cur.top = top;
    p.cur.bottom = bottom;
  }
}

// With PannSteady a panel as large as the screen (a backdrop, a menu over the whole
// screen) does not slide: squashed into a strip while it rolls it shows a picture that
// stands nowhere, so it is in place while open and gone at once when closed.
bool CoversScreen(const Panel& p) {
  return p.home.left <= 0.0f && p.home.top <= 0.0f && p.home.right >= 800.0f && p.home.bottom >= 600.0f;
}

// Where the panel stands this frame without animation.
void Settle(Panel& p) {
  if (p.open == 1) {
    p.cur = p.home;
    return;
  }
  p.cur.left = p.home.left;
  p.cur.right = p.home.right;
  float edge = p.cur.top > 300.0f ? 600.0f : 0.0f;
  p.cur.top = edge;
  p.cur.bottom = edge;
}

bool ShouldDraw(const Engine& e, const Panel& p, int32_t mode) {
  const RectF& c = p.cur;
  if (c.right <= c.left && c.bottom <= c.top) return true;
  if (c.right - c.left >= 10.0f && c.bottom - c.top >= 10.0f) return true;
  if (!e.pannAnim && p.open != 0) return true;
  return mode != kNormalMode;
}

bool IsQuality(const char* name) { return std::strcmp(name, "quality") == 0; }
bool IsAutoQuality(const char* name) { return std::strcmp(name, "autoquality") == 0; }

void DrawNamedImage(Engine& e, RectF rect, const char* name) {
  int32_t texture = LookUpTexture(e, name);
  if (texture >= 0) Image(e, rect, texture, 0, 1);
}

void RunButton(Engine& e, const Widget& w, RectF rect, int32_t mode) {
  if (!Button(e, rect, Translate(e, w.text)) || mode != kNormalMode) return;
  // A button script that returns 0 ends the program; the frame still completes.
  if (RunScript(e, w.script) == 0) g_platform->PostQuit(0);
}

void ShowText(Engine& e, const Widget& w, RectF rect) {
  char buffer[100];
  const char* shown = nullptr;
  if (std::strcmp(w.text, "fps") == 0) {
    std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int32_t>(e.fpsAverage));
    shown = buffer;
  } else if (strcasecmp(w.text, "_messages") == 0) {
    shown = e.MessageQueue;
  } else {
    int32_t value = GetScriptValue(e, w.text);
    if (value != kUnknownValue) {
      std::snprintf(buffer, sizeof(buffer), "%d", value);
    } else {
      CopyField(buffer, w.text);
      // The theme's own words, not a variable's value, are the ones translated.
      if (!GetScriptString(e, buffer, sizeof(buffer))) CopyField(buffer, Translate(e, w.text));
    }
    shown = buffer;
  }
  if (shown[0] == '\0') shown = Translate(e, w.text);
  // With KeyTexts a text names the keys the player bound ("{KeyPause} or Escape resumes").
  char named[sizeof(TextItem::text)];
  if (e.keyTexts && std::strchr(shown, '{')) {
    NameBoundKeys(e, shown, named, sizeof(named));
    shown = named;
  }
  Label(e, rect, shown, 1);
}

void RunSpinner(Engine& e, const Widget& w, RectF rect) {
  int32_t value;
  if (IsQuality(w.script))
    value = e.quality;
  else if (IsAutoQuality(w.script))
    value = e.aQuality ? 1 : 0;
  else
    value = GetScriptValue(e, w.script);
  int32_t result;
  // A theme's corners may lie at either 32-bit limit: the sides are measured in 64 bits.
  if (int64_t{w.right} - w.left > int64_t{w.bottom} - w.top) {
    result = SliderH(e, rect, value, w.value);
    Label(e, RectF{rect.left, rect.top - 10.0f, rect.right, 0.0f}, w.script, 0);
  } else {
    result = SliderV(e, rect, value, w.value);
  }
  if (IsQuality(w.script))
    e.quality = result;
  else if (IsAutoQuality(w.script))
    e.aQuality = result != 0 ? 1 : 0;
  else
    SetScriptValue(e, result, w.script);
}

void RunOptBox(Engine& e, Widget& w, RectF rect, int32_t mode) {
  w.value = OptionList(e, rect, w.text, GetScriptValue(e, w.script));
  // While the button is held the list is still being scrolled.
  bool held = e.mouse.ButtonDown(0);
  if (mode == kNormalMode && !held) SetScriptValue(e, w.value, w.script);
}

void RunSpecial(Engine& e, const Panel& p, const Widget& w, RectF rect, RectF whole, int32_t mode) {
  if (mode == kNormalMode && p.open == 1 && p.used) {
    if (DrawSpecialPanel(e, whole.left, whole.top, whole.right, whole.bottom, w.script)) return;
    DrawNamedImage(e, rect, w.image);
    char hint[120];
    std::snprintf(hint, sizeof(hint), Translate(e, "Error with %s"), w.text);
    Label(e, rect, hint, 0);
    return;
  }
  DrawNamedImage(e, rect, w.image);
}

void RunCheckBox(Engine& e, const Widget& w, RectF rect) {
  int32_t state;
  if (IsQuality(w.script))
    state = e.quality != 0;
  else if (IsAutoQuality(w.script))
    state = e.aQuality != 0;
  else
    state = GetScriptValue(e, w.script) != 0;
  int32_t result = CheckBox(e, rect, state) != 0 ? 1 : 0;
  if (IsQuality(w.script))
    e.quality = result;
  else if (IsAutoQuality(w.script))
    e.aQuality = static_cast<uint8_t>(result);
  else
    SetScriptValue(e, result, w.script);
}

// Applies the frame's key token to a text: Backspace ("^") removes the last character,
// any other token is appended as far as the field has room.
void ApplyKeyToken(const char* token, char* text, size_t size) {
  if (std::strcmp(token, "^") == 0) {
    size_t n = strnlen(text, size - 1);
    if (n > 0) text[n - 1] = '\0';
    return;
  }
  AppendField(text, size, token);
}

// The frame's key token typed into a box that has the keyboard. A box that takes typing
// unasked takes no blank at its start or after another: Space also serves the ball, and
// a player still pressing it when the game ends is not typing a name. With EnterEnds,
// Enter in a box bound to a string variable is no text: it ends the typing (the box lets
// the keyboard go) and Entered reads 1 in the next frame, for the theme to act on.
void TypeKey(Engine& e, Widget& w, bool namesVariable, char* text, size_t size) {
  const size_t typed = strnlen(text, size);
  if (e.autoFocus && std::strcmp(e.keyToken, " ") == 0 && (typed == 0 || text[typed - 1] == ' ')) return;
  if (e.keyToken[0] != '\0') PlayGuiSound(e, kSoundKey);
  if (namesVariable && e.enterEnds && std::strcmp(e.keyToken, "\n") == 0) {
    w.value = 0;
    e.enteredFrame = e.frameCount64 + 1;
    return;
  }
  ApplyKeyToken(e.keyToken, text, size);
}

enum BoxSource { kSourceMessages, kSourceCommand, kSourceOther };

// A text box: a plain box edits its own text; a box whose text begins with '>' edits what
// the rest names: the MessageQueue ("_messages"), its own script as a command line that
// runs on Enter ("runfunct"), or a string variable.
void RunTextBox(Engine& e, Widget& w, RectF rect) {
  int32_t face = LookUpTexture(e, w.value == 1 ? "Buttup" : "Buttdwn");
  if (face >= 0) {
    // A click on the box gives it the keyboard; a click anywhere else takes it away.
    if (Image(e, rect, face, 0, 1) == 2)
      w.value = w.value == 1 ? 0 : 1;
    else if (e.buttonState == 1)
      w.value = 0;
  }
  bool bound = w.text[0] == '>';
  char source[100];
  if (bound)
    CopyField(source, kBoundSourceLength + 1, w.text + 1);
  else
    CopyField(source, w.text);

  BoxSource kind = kSourceOther;
  if (strcasecmp(source, "_messages") == 0)
    kind = kSourceMessages;
  else if (strcasecmp(source, "runfunct") == 0)
    kind = kSourceCommand;

  // The value shown, and how much the place it is written back to can hold.
  char value[kMessageQueueSize];
  size_t capacity = sizeof(w.text);
  if (kind == kSourceMessages) {
    CopyField(value, e.MessageQueue);
    capacity = sizeof(e.MessageQueue);
  } else if (kind == kSourceCommand) {
    CopyField(value, w.script);
    capacity = sizeof(w.script);
  } else {
    CopyField(value, sizeof(source), source);
    GetScriptString(e, value, static_cast<int32_t>(sizeof(source)));
  }

  // With AutoFocus a box bound to a variable takes typing as soon as it is shown.
  bool focused = w.value == 1 || (e.autoFocus && bound && kind == kSourceOther);
  char shown[sizeof(TextItem::text)];
  CopyField(shown, value);
  if (focused && static_cast<uint32_t>(e.frameCounter) % kCaretPeriod < kCaretPeriod / 2)
    AppendField(shown, "_");
  // With CentredTexts the text stands inside its box: in its middle top to bottom and a
  // little in from its rounded left end.
  RectF inside = rect;
  if (e.centredTexts) inside.left += kBoxTextInset;
  CentredLabel(e, inside, shown, 1);

  if (focused && bound)
    TypeKey(e, w, kind == kSourceOther, value, capacity);
  else if (focused)
    TypeKey(e, w, false, w.text, sizeof(w.text));
  if (!bound) return;
  switch (kind) {
    case kSourceMessages: CopyField(e.MessageQueue, value); break;
    case kSourceCommand: {
      CopyField(w.script, value);
      if (focused && std::strcmp(e.keyToken, "\n") == 0) {
        RunScript(e, w.script);
        size_t n = std::strlen(w.script);
        if (n > 0 && w.script[n - 1] == '\n') w.script[n - 1] = '\0';
      }
      break;
    }
    case kSourceOther: SetScriptString(e, source, value); break;
  }
}
}  // namespace

int32_t ProcessPanel(Engine& e, float x1, float y1, float x2, float y2, int32_t mode, Panel& panel) {
  Panel& p = panel;
  if (!p.used) return 1;
  // Scripts run every frame, shown or hidden: they are the panel's standing rules.
  if (mode == kNormalMode && p.script[0] != '\0') RunScript(e, p.script);

  const RectF remembered = p.cur;
  bool animate = mode == kNormalMode && e.pannAnim && e.quality > 3;
  if (animate && e.pannSteady && CoversScreen(p)) {
    Settle(p);  // for good, as a slide would: the panel stays where it settled
  } else if (animate) {
    // About 3 / fps of the remaining way each frame, so a panel settles in about a second
    // at any frame rate; never more than the whole way, or a very low (or not yet
    // measured) frame rate would throw the panel past its place.
    float f = e.fpsAverage > 3.0f ? 3.0f / e.fpsAverage : 1.0f;
    Animate(p, f);
    if (e.pannSnap) SnapWhenClose(p);
  } else {
    Settle(p);
  }

  if (ShouldDraw(e, p, mode)) {
    const Target target{x1, y1, x2, y2};
    const RectF cur = target.Map(p.cur);
    if (p.image[0] != '\0') {
      int32_t background = LookUpTexture(e, p.image);
      if (background >= 0 && p.home.right != 0.0f) {
        Image(e, cur, background, 0, 1);
        CoverTexts(e, cur);
      }
    }
    // The close zone stands at the home rectangle's top-right corner on the screen itself.
    // A theme whose own rules open and close every panel turns it off (PannClose 0): an
    // invisible zone there only takes clicks meant for what lies under it.
    if (e.pannClose &&
        Button(e, RectF{p.home.right - 40.0f, p.home.top, p.home.right, p.home.top + 40.0f}, " "))
      p.open = 0;

    float sx = Scale(p.cur.right - p.cur.left, p.home.right - p.home.left);
    float sy = Scale(p.cur.bottom - p.cur.top, p.home.bottom - p.home.top);
    for (Widget& w : p.widgets) {
      if (w.kind <= WidgetFree || w.kind > WidgetChkBox) continue;
      const RectF local{
          sx * static_cast<float>(w.left) + p.cur.left, sy * static_cast<float>(w.top) + p.cur.top,
          sx * static_cast<float>(w.right) + p.cur.left, sy * static_cast<float>(w.bottom) + p.cur.top};
      const RectF rect = target.Map(local);
      switch (w.kind) {
        case WidgetButton: RunButton(e, w, rect, mode); break;
        case WidgetText: ShowText(e, w, rect); break;
        case WidgetPicture: DrawNamedImage(e, rect, w.image); break;
        case WidgetSpinner: RunSpinner(e, w, rect); break;
        case WidgetOptBox: RunOptBox(e, w, rect, mode); break;
        case WidgetSpecial: {
          const RectF whole = target.Map(RectF{TruncateToWhole(local.left), TruncateToWhole(local.top),
                                               TruncateToWhole(local.right), TruncateToWhole(local.bottom)});
          RunSpecial(e, p, w, rect, whole, mode);
          break;
        }
        case WidgetTextBox: RunTextBox(e, w, rect); break;
        case WidgetChkBox: RunCheckBox(e, w, rect); break;
        default: break;
      }
    }
  }

  // The current rectangle only changes for good while the panel animates.
  if (mode != kNormalMode || !e.pannAnim || e.quality <= 3) p.cur = remembered;
  return 1;
}

void PlacePanelOutOfSight(Panel& p) {
  const float edge = p.home.top > 300.0f ? 600.0f : 0.0f;
  p.cur = RectF{p.home.left, edge, p.home.right, edge};
}
