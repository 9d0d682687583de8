// Panel processing: scripts, animation, the draw decision, background, close zone and
// every widget kind, seen through the render queues and the script variables.
#include <gtest/gtest.h>
#include <cmath>

#include <cstring>
#include <string>

#include "gui/panels.h"
#include "gui/widgets.h"
#include "gui_test_support.h"
#include "platform/message_queue.h"
#include "script/script_variables.h"

namespace {
Engine& E() { return TheEngine(); }

// The texts queued, without the blank caption every drawn panel's close zone queues.
std::string Shown() {
  std::string all;
  for (int32_t i = 0; i < E().queues.textCount; ++i) {
    if (std::strcmp(E().queues.texts[i].text, " ") == 0) continue;
    if (!all.empty()) all += '|';
    all += E().queues.texts[i].text;
  }
  return all;
}
// The first text item that is not the close zone's caption.
const TextItem& FirstShown() {
  for (int32_t i = 0; i < E().queues.textCount; ++i)
    if (std::strcmp(E().queues.texts[i].text, " ") != 0) return E().queues.texts[i];
  // With nothing but blank captions queued, this falls back to slot 0 so that the reference stays
  // valid. The callers therefore compare Shown() first.
  return E().queues.texts[0];
}

// Each test places panels directly in theme 0 and processes them one at a time. The render queues
// keep growing between calls until NewFrame() empties them.
struct Panels : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
  // The panel starts fully rolled out, because its current rectangle equals its home; tests of a
  // slide overwrite cur.top and cur.bottom afterwards. Widgets, script and image keep what the
  // slot held before, so a test that reuses a slot clears the widgets itself.
  Panel& PlacePanel(int32_t i, RectF home, int32_t open) {
    Panel& p = E().themes[0].panels[i];
    p.used = 1;
    p.home = home;
    p.cur = home;
    p.open = open;
    return p;
  }
  // Kind 0 marks a free widget slot, and the first free one is filled. The reference points into
  // the panel, so a test can set value or read back edited text. If no slot is free, nothing is
  // added and the first widget is returned as it stands.
  Widget& Add(Panel& p, int32_t kind, int32_t l, int32_t t, int32_t r, int32_t b, const char* text = "",
              const char* script = "", const char* image = "") {
    for (Widget& w : p.widgets) {
      if (w.kind != 0) continue;
      w = Widget{l, t, r, b, kind, 0, "", "", ""};
      CopyField(w.text, text);
      CopyField(w.script, script);
      CopyField(w.image, image);
      return w;
    }
    return p.widgets[0];
  }
  // Mode 0 is the running panel and mode 1 the preview. A result of 1 is expected in both, and
  // also for hidden and unused panels.
  void Process(Panel& p, int32_t mode = 0) { EXPECT_EQ(ProcessPanel(E(), 0, 0, 800, 600, mode, p), 1); }
  // Only the counts go back to zero. Panel state such as cur, open and the widgets' values carries
  // over, as it does between real frames.
  void NewFrame() {
    E().queues.textCount = 0;
    E().queues.quadCount = 0;
  }
};

TEST_F(Panels, AnOpenPanelRollsInBySixPercentAtFiftyFps) {
  E().pannAnim = 1;
  E().quality = 4;
  E().fpsAverage = 50.0f;
  Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 1);
  p.cur.top = 600;
  p.cur.bottom = 600;
  Add(p, WidgetText, 0, 0, 100, 20, "hello");
  Process(p);
  // Each edge covers 6% of its own remaining distance: the top has 500 to go and moves 30, the
  // bottom has 300 to go and moves 18. The left edge is already at home and stays.
  EXPECT_FLOAT_EQ(p.cur.top, 570.0f);
  EXPECT_FLOAT_EQ(p.cur.bottom, 582.0f);
  EXPECT_FLOAT_EQ(p.cur.left, 100.0f);
  // Quality 3: drawn at home for this frame, the current rectangle kept.
  E().quality = 3;
  NewFrame();
  Process(p);
  EXPECT_FLOAT_EQ(p.cur.top, 570.0f);
  ASSERT_EQ(Shown(), "hello");
  EXPECT_FLOAT_EQ(FirstShown().top, 100.0f);
  EXPECT_FLOAT_EQ(FirstShown().bottom, 120.0f);
}

// Both edges head for the same screen edge, so the panel flattens as it leaves. At 301..401 they
// go down to 600, by 17.94 and 11.94. At 300..400 they go up to 0, by 18 and 24, although the
// panel's middle, 350, lies in the lower half.
TEST_F(Panels, AClosedPanelRollsToTheNearerEdge) {
  E().pannAnim = 1;
  E().quality = 10;
  E().fpsAverage = 50.0f;
  struct Case {
    float top, bottom, newTop, newBottom;
  } cases[] = {{301, 401, 301 + 299 * 0.06f, 401 + 199 * 0.06f}, {300, 400, 300 - 18.0f, 400 - 24.0f}};
  for (const Case& c : cases) {
    Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 0);
    p.cur.top = c.top;
    p.cur.bottom = c.bottom;
    Process(p);
    EXPECT_FLOAT_EQ(p.cur.top, c.newTop) << c.top;
    EXPECT_FLOAT_EQ(p.cur.bottom, c.newBottom) << c.top;
  }
}

// With PannSnap the slide is the same frame for frame until the panel is within a
// quarter of a unit of its place, where it stops exactly; without, it creeps on for
// hundreds of frames. Both an opening panel and one closing to the bottom edge.
TEST_F(Panels, WithPannSnapASlideEndsExactlyInPlaceInsteadOfCreepingOn) {
  E().pannAnim = 1;
  E().quality = 10;
  E().fpsAverage = 60.0f;
  struct Case {
    int32_t open;
    float top, bottom;  // where it stands when the slide starts
    float endTop, endBottom;
  } cases[] = {{1, 600, 600, 100, 300}, {0, 320, 520, 600, 600}};
  for (const Case& c : cases) {
    // Two panels with the same start run side by side in one loop, and pannSnap is switched just
    // before each is processed. The first panel thus serves as the reference for the second.
    Panel& plain = PlacePanel(0, RectF{100, 100, 500, 300}, c.open);
    Panel& snapping = PlacePanel(1, RectF{100, 100, 500, 300}, c.open);
    plain.cur.top = snapping.cur.top = c.top;
    plain.cur.bottom = snapping.cur.bottom = c.bottom;
    int32_t frames = 0;
    // The limit of 1000 frames turns a slide that never arrives into a failed check below instead
    // of an endless loop.
    for (; frames < 1000 && (snapping.cur.top != c.endTop || snapping.cur.bottom != c.endBottom); ++frames) {
      E().pannSnap = 0;
      Process(plain);
      E().pannSnap = 1;
      Process(snapping);
      NewFrame();
      // Both edges must be close before the panels may differ. In the opening case the bottom has
      // 300 to go and the top 500, so the bottom gets within range first and must still move as
      // without PannSnap until the top is there too.
      const bool near = std::fabs(plain.cur.top - c.endTop) < kPannSnapUnits &&
                        std::fabs(plain.cur.bottom - c.endBottom) < kPannSnapUnits;
      if (!near) {
        // The comparison is exact, since up to this point both panels must take the very same
        // float steps. ASSERT stops at the first frame that differs rather than reporting each one
        // after it.
        ASSERT_EQ(snapping.cur.top, plain.cur.top) << c.open << " frame " << frames;
        ASSERT_EQ(snapping.cur.bottom, plain.cur.bottom) << c.open << " frame " << frames;
      }
    }
    EXPECT_LT(frames, 200) << c.open;
    EXPECT_EQ(snapping.cur.top, c.endTop) << c.open;
    EXPECT_EQ(snapping.cur.bottom, c.endBottom) << c.open;
    EXPECT_NE(plain.cur.top, c.endTop) << c.open << ": without PannSnap it is still on its way";
    EXPECT_LT(std::fabs(plain.cur.top - c.endTop), kPannSnapUnits) << c.open;
  }
  // The engine is one shared object, so the setting is put back when the test ends.
  E().pannSnap = 0;
}

TEST_F(Panels, WidgetsSquashWithTheRollingPanel) {
  E().pannAnim = 1;
  E().quality = 10;
  E().fpsAverage = 50.0f;
  Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 1);
  p.cur.top = 200;  // 100 high of 200 after the step: 206 .. 300
  p.cur.bottom = 300;
  Add(p, WidgetText, 10, 100, 110, 200, "squashed");
  Process(p);
  // The scale is taken after Process, because the step has already moved the top from 200 to 194.
  // The panel is then 106 high, sy is 0.53, and the widget's top lands at 53 + 194 = 247. The
  // width is still that of home, so the left edge is simply 100 + 10.
  float sy = (p.cur.bottom - p.cur.top) / 200.0f;
  ASSERT_EQ(Shown(), "squashed");
  EXPECT_FLOAT_EQ(FirstShown().top, sy * 100 + p.cur.top);
  EXPECT_FLOAT_EQ(FirstShown().left, 110.0f);
}

// Without animation only open counts: an open panel is drawn although its current rectangle is
// flat at 600, and a closed one is not, even at full height. With animation a closed panel stays
// visible while it rolls, until too little of its height is left. Preview draws it either way.
TEST_F(Panels, DrawDecision) {
  struct Case {
    const char* name;
    uint8_t anim;
    int32_t open;
    float top, bottom;  // current, before the step
    int32_t mode;
    bool drawn;
  } cases[] = {
      {"9 high rolling up", 1, 0, 100, 109, 0, false},
      {"20 high rolling up", 1, 0, 100, 120, 0, true},
      {"no animation, open", 0, 1, 600, 600, 0, true},
      {"no animation, closed", 0, 0, 100, 300, 0, false},
      {"animation off by quality, closed", 1, 0, 100, 300, 0, false},
      {"preview, closed", 1, 0, 100, 300, 1, true},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case empties the queues and the widget slots, so the text count
    // below can be compared as an absolute number.
    StartGuiEngine();
    E().pannAnim = c.anim;
    // The first letter of the case's name picks the quality: only "animation off by quality,
    // closed" begins with 'a' and gets 3. Renaming a case can therefore change what it tests.
    E().quality = c.name[0] == 'a' ? 3 : 10;
    E().fpsAverage = 50.0f;
    Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, c.open);
    p.cur.top = c.top;
    p.cur.bottom = c.bottom;
    Add(p, WidgetText, 0, 0, 100, 20, "shown");
    Process(p, c.mode);
    EXPECT_EQ(Shown() == "shown", c.drawn) << c.name;
    // The close zone is only offered by a drawn panel.
    EXPECT_EQ(E().queues.textCount, c.drawn ? 2 : 0) << c.name;
  }
}

TEST_F(Panels, BackgroundCoversTheTextsOfEarlierPanels) {
  int32_t pann = AddTexture("pann");
  Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 1);
  CopyField(p.image, "PANN");
  Label(E(), RectF{200, 150, 300, 170}, "earlier", 0);
  Label(E(), RectF{600, 150, 700, 170}, "beside", 0);
  Process(p);
  // One picture adds four to quadCount, one for each corner, and its texture is read at the last
  // corner, index 3. The name matches regardless of case: "PANN" finds "pann".
  ASSERT_EQ(E().queues.quadCount, 4);
  EXPECT_EQ(E().queues.quadTexture[3], pann);
  // A covered text is blanked in place, not removed, so the items after it keep their indexes.
  EXPECT_STREQ(E().queues.texts[0].text, "");
  EXPECT_STREQ(E().queues.texts[1].text, "beside");
  EXPECT_STREQ(E().queues.texts[2].text, " ");  // the close zone comes after the cover
  // A home right edge of 0 or an empty image: no background, nothing covered.
  for (int k = 0; k < 2; ++k) {
    StartGuiEngine();
    AddTexture("pann");
    Panel& q = PlacePanel(0, k == 0 ? RectF{-100, 100, 0, 300} : RectF{100, 100, 500, 300}, 1);
    if (k == 0) CopyField(q.image, "pann");
    Label(E(), RectF{200, 150, 300, 170}, "earlier", 0);
    // This label lies inside the first round's home rectangle, -100..0 by 100..300, so it would be
    // blanked if that panel covered anything. "earlier" does the same job for the second round.
    Label(E(), RectF{-60, 150, -40, 170}, "left", 0);
    Process(q);
    EXPECT_EQ(E().queues.quadCount, 0) << k;
    EXPECT_EQ(Shown(), "earlier|left") << k;
  }
}

TEST_F(Panels, MissingBackgroundIsLogged) {
  Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 1);
  CopyField(p.image, "nope");
  Process(p);
  EXPECT_NE(std::string(E().ListLog).find("Image 'nope' Not found."), std::string::npos);
  EXPECT_EQ(E().queues.quadCount, 0);
}

TEST_F(Panels, TheCloseZoneClosesThePanelAndDrawsNothing) {
  // The button textures are loaded so that an empty quad queue proves the zone draws no image,
  // rather than that the image was missing.
  AddTexture("buttup");
  AddTexture("buttdwn");
  Panel& p = PlacePanel(0, RectF{100, 100, 500, 300}, 1);
  // The zone is the top right corner of the home rectangle, x 460..500 and y 100..140, so this
  // point is its middle and x = 459 below just misses it.
  SetPointer(480, 120, 2);
  Process(p);
  EXPECT_EQ(E().queues.quadCount, 0);
  EXPECT_EQ(E().mType, 2);
  SetPointer(480, 120, 1);
  Process(p);
  EXPECT_EQ(p.open, 0);
  // The click is used up, so whatever is processed later in the frame no longer sees it.
  EXPECT_EQ(E().buttonState, 0);
  // Just outside the 40 x 40 zone nothing happens.
  p.open = 1;
  SetPointer(459, 120, 1);
  Process(p);
  EXPECT_EQ(p.open, 1);
}

// Whole-number variables are found regardless of case, but "fps" only in lower case; its 59.9 is
// cut to 59, not rounded. "p0" gives the open flag of panel 0, the very panel being shown.
// "_messages" shows its own name while the queue is empty.
TEST_F(Panels, TextWidgetsShowVariablesOrThemselves) {
  E().score = 1234;
  E().fpsAverage = 59.9f;
  CopyField(E().hsName, "Ann");
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"Score", "1234"}, {"score", "1234"}, {"word", "word"},  {"_messages", "_messages"},
               {"fps", "59"},     {"FPS", "FPS"},    {"HSName", "Ann"}, {"p0", "1"}};
  for (const Case& c : cases) {
    Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
    // PlacePanel leaves the widgets alone, so without this the previous case's text would be shown
    // as well.
    std::memset(p.widgets, 0, sizeof(p.widgets));
    Add(p, WidgetText, 10, 10, 200, 30, c.text);
    NewFrame();
    Process(p);
    EXPECT_EQ(Shown(), c.shown) << c.text;
    EXPECT_EQ(FirstShown().leftAligned, 1);
  }
  // The message queue when it holds something; a numeric variable of -9000 shows its name.
  CopyField(E().MessageQueue, "reload.");
  E().score = -9000;
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  std::memset(p.widgets, 0, sizeof(p.widgets));
  Add(p, WidgetText, 10, 10, 200, 30, "_Messages");
  Add(p, WidgetText, 10, 40, 200, 60, "Score");
  NewFrame();
  Process(p);
  EXPECT_EQ(Shown(), "reload.|Score");
}

TEST_F(Panels, SpinnerWritesItsVariableClampedEveryFrame) {
  AddTexture("gear");
  E().score = 80;
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  Widget& w = Add(p, WidgetSpinner, 100, 100, 400, 120, "", "Score");
  // For a spinner, value is the upper limit and not the position. A score of 80 is cut to 50
  // without any click, while a score of 3 under a limit of 5 stays 3 in the test of the whole
  // integer range.
  w.value = 50;
  Process(p);
  EXPECT_EQ(E().score, 50);
  EXPECT_EQ(Shown(), "<|>|50|Score");
  // The close zone queues its blank caption before the widgets are processed, so the last text is
  // the spinner's own caption. It starts 10 above the widget's top.
  const TextItem& caption = E().queues.texts[E().queues.textCount - 1];
  EXPECT_FLOAT_EQ(caption.top, 90.0f);
  EXPECT_FLOAT_EQ(caption.bottom, 0.0f);
  // Taller than wide: a vertical slider, no caption; "quality" and "autoquality" are the
  // engine's own fields.
  E().quality = 14;
  E().aQuality = 1;
  Panel& q = PlacePanel(1, RectF{0, 0, 800, 600}, 1);
  Widget& v = Add(q, WidgetSpinner, 100, 100, 120, 400, "", "quality");
  v.value = 10;
  Widget& a = Add(q, WidgetSpinner, 200, 100, 220, 400, "", "autoquality");
  a.value = 0;
  NewFrame();
  Process(q);
  EXPECT_EQ(E().quality, 10);
  EXPECT_EQ(E().aQuality, 0);
  EXPECT_EQ(Shown(), "/\\|\\/|10|/\\|\\/|0");
}

// A theme may put a spinner's corners at the 32-bit limits: it is still wider than tall,
// a horizontal slider with its caption.
TEST_F(Panels, ASpinnerAcrossTheWholeIntegerRangeIsHorizontal) {
  E().score = 3;
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  // The width here is 4294967295, which does not fit 32 bits: a wrapped difference would be -1,
  // less than the height of 20, and would choose the vertical slider.
  Widget& w = Add(p, WidgetSpinner, INT32_MIN, 100, INT32_MAX, 120, "", "Score");
  w.value = 5;
  Process(p);
  EXPECT_EQ(Shown(), "<|>|3|Score");
  EXPECT_EQ(E().score, 3);
}

TEST_F(Panels, OptBoxWaitsForTheButtonToBeReleased) {
  E().inPan = 1;
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  Add(p, WidgetOptBox, 100, 100, 200, 120, "a.b.c", "in_pan");
  E().mouse.SetPosition(150, 599);
  E().mouse.state.buttons[0] = 0x80;
  SetPointer(150, 110, 2);
  Process(p);
  // While the button is held only the widget remembers the choice, here the second of "a.b.c"; the
  // bound variable keeps its old 1 until the release.
  EXPECT_EQ(p.widgets[0].value, 2);
  EXPECT_EQ(E().inPan, 1);
  E().mouse.state.buttons[0] = 0;
  SetPointer(150, 110, 1);
  NewFrame();
  Process(p);
  EXPECT_EQ(E().inPan, 2);
  // Preview never writes.
  E().inPan = 0;
  SetPointer(150, 110, 1);
  Process(p, 1);
  EXPECT_EQ(E().inPan, 0);
}

TEST_F(Panels, CheckBoxBindsItsVariable) {
  struct Case {
    const char* script;
    // These point straight at the engine's fields, so the checks see what was really stored rather
    // than what a script lookup reports.
    int32_t* field;
  } cases[] = {{"quality", &E().quality}, {"p3", &E().themes[0].panels[3].open}};
  for (const Case& c : cases) {
    *c.field = 7;
    Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
    std::memset(p.widgets, 0, sizeof(p.widgets));
    Add(p, WidgetChkBox, 100, 100, 120, 120, "", c.script);
    SetPointer(0, 0, 0);
    Process(p);
    EXPECT_EQ(*c.field, 1) << c.script;  // written back as 1 or 0 every frame
    SetPointer(110, 110, 1);
    Process(p);
    EXPECT_EQ(*c.field, 0) << c.script;
  }
  E().aQuality = 0;
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  std::memset(p.widgets, 0, sizeof(p.widgets));
  Add(p, WidgetChkBox, 100, 100, 120, 120, "", "autoquality");
  SetPointer(110, 110, 1);
  // Here the check box differs from the option box, which leaves its variable alone in preview.
  Process(p, 1);  // also in preview
  EXPECT_EQ(E().aQuality, 1);
}

TEST_F(Panels, SpecialWidgetWithAnUnknownNameShowsItsImageAndAHint) {
  int32_t pic = AddTexture("spec");
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  Add(p, WidgetSpecial, 10, 10, 200, 100, "thing", "Nothing;", "spec");
  Process(p);
  EXPECT_EQ(E().queues.quadTexture[3], pic);
  EXPECT_EQ(Shown(), "Error with thing");
  // The second round is the preview, which shows the image alone, without the hint.
  NewFrame();
  Process(p, 1);
  EXPECT_EQ(E().queues.quadCount, 4);
  EXPECT_EQ(Shown(), "");
}

TEST_F(Panels, PictureIsLookedUpAndLoggedWhenMissing) {
  int32_t pic = AddTexture("logo");
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  Add(p, WidgetPicture, 10, 10, 200, 100, "", "", "Logo");
  Add(p, WidgetPicture, 10, 10, 200, 100, "", "", "gone");
  // A kind without a handler is passed over: it queues neither a quad nor its text, and the other
  // widgets are unaffected.
  Add(p, 9, 10, 10, 200, 100, "skipped");
  Process(p);
  EXPECT_EQ(E().queues.quadCount, 4);
  EXPECT_EQ(E().queues.quadTexture[3], pic);
  EXPECT_NE(std::string(E().ListLog).find("Image 'gone' Not found."), std::string::npos);
  EXPECT_EQ(Shown(), "");
}

TEST_F(Panels, AnUnusedSlotDoesNothing) {
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  p.used = 0;
  Add(p, WidgetText, 10, 10, 200, 30, "never");
  Process(p);
  EXPECT_EQ(E().queues.textCount, 0);
}

// Text boxes. The box takes the keyboard through a click on its image, so its textures
// are there.
struct TextBoxes : Panels {
  // The engine must be started before the textures are added, because starting it again drops
  // them. The test of a box without its image relies on that.
  void SetUp() override {
    Panels::SetUp();
    AddTexture("Buttup");
    AddTexture("Buttdwn");
  }
  // Panel 0 is rebuilt around this one widget, so the box always sits in slot 0. A reference from
  // an earlier call then refers to the new box.
  Widget& Box(const char* text, const char* script = "") {
    Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
    std::memset(p.widgets, 0, sizeof(p.widgets));
    return Add(p, WidgetTextBox, 100, 100, 300, 120, text, script);
  }
  // One frame with a key token waiting and no click.
  void Type(const char* token) {
    // A token is one key as text: "^" deletes the last character, "\n" is Enter, and a longer
    // token such as "F1" is typed as its characters. The pointer is set without a click so that
    // the keyboard stays where it is.
    CopyField(E().keyToken, token);
    SetPointer(0, 0, 0);
    NewFrame();
    Process(E().themes[0].panels[0]);
  }
};

TEST_F(TextBoxes, AClickGivesTheKeyboardAndAClickElsewhereTakesItAway) {
  Widget& w = Box("plain");
  SetPointer(150, 110, 1);
  Process(E().themes[0].panels[0]);
  // A text box's value is 1 while it has the keyboard. A click on the box toggles it, so the
  // second click below takes the keyboard away again.
  EXPECT_EQ(w.value, 1);
  EXPECT_EQ(E().buttonState, 1);  // the image does not consume the click
  SetPointer(150, 110, 1);
  Process(E().themes[0].panels[0]);
  EXPECT_EQ(w.value, 0);
  w.value = 1;
  SetPointer(600, 500, 1);
  Process(E().themes[0].panels[0]);
  EXPECT_EQ(w.value, 0);
}

TEST_F(TextBoxes, WithoutItsImageABoxNeverTakesTheKeyboard) {
  StartGuiEngine();
  Widget& w = Box("plain");
  SetPointer(150, 110, 1);
  Process(E().themes[0].panels[0]);
  EXPECT_EQ(w.value, 0);
  EXPECT_NE(std::string(E().ListLog).find("Image 'Buttdwn' Not found."), std::string::npos);
}

TEST_F(TextBoxes, APlainBoxEditsItsTextAndShowsACaret) {
  Widget& w = Box("ab");
  w.value = 1;
  E().frameCounter = 44;  // 44 mod 30 = 14: caret on
  Type("c");
  EXPECT_STREQ(w.text, "abc");
  // The box draws before it handles the key, so the screen is one key behind: the text is already
  // "abc" while "ab" and the caret are shown. At frame 45, 45 mod 30 = 15 and the caret is off.
  EXPECT_EQ(Shown(), "ab_");
  E().frameCounter = 45;
  Type("F1");
  EXPECT_STREQ(w.text, "abcF1");
  EXPECT_EQ(Shown(), "abc");
  Type("^");
  EXPECT_STREQ(w.text, "abcF");
  Type("");
  EXPECT_STREQ(w.text, "abcF");
  // Without the keyboard nothing is typed.
  w.value = 0;
  Type("x");
  EXPECT_STREQ(w.text, "abcF");
}

TEST_F(TextBoxes, TypingBeyondAFieldNeverWritesPastIt) {
  Widget& w = Box(std::string(99, 'a').c_str(), "keep");
  w.value = 1;
  Type("b");
  EXPECT_EQ(std::strlen(w.text), 99u);
  EXPECT_STREQ(w.script, "keep");
  Widget& name = Box(">HSName");
  name.value = 1;
  // Thirty keys overfill the name, which stops one short of its size so that the terminator keeps
  // its place.
  for (int i = 0; i < 30; ++i) Type(i % 2 ? "x" : "y");
  EXPECT_EQ(std::strlen(E().hsName), sizeof(E().hsName) - 1);
  Widget& command = Box(">runfunct", std::string(99, 'c').c_str());
  command.value = 1;
  // The token has three characters and the command is already full, so not even a part of it is
  // taken.
  Type("F12");
  EXPECT_EQ(std::strlen(command.script), 99u);
}

TEST_F(TextBoxes, ABoundBoxEditsTheVariableItNames) {
  Widget& w = Box(">HSName");
  w.value = 1;
  for (const char* t : {"B", "o", "b", "b", "^"}) Type(t);
  // The leading ">" binds the box to the variable named after it. The keys make "Bobb", "^" cuts
  // it to "Bob", and the widget's own text stays as the binding.
  EXPECT_STREQ(E().hsName, "Bob");
  EXPECT_STREQ(w.text, ">HSName");
  // The queue: shown and edited in place.
  CopyField(E().MessageQueue, "reload.");
  Widget& q = Box(">_MESSAGES");
  q.value = 1;
  Type("^");
  EXPECT_STREQ(E().MessageQueue, "reload");
  // A name that is no string variable shows itself and keeps nothing.
  Widget& n = Box(">Nothing");
  n.value = 1;
  Type("x");
  EXPECT_EQ(Shown(), "Nothing_");
  EXPECT_STREQ(n.text, ">Nothing");
}

TEST_F(TextBoxes, ACommandLineRunsOnEnterAndKeepsItsText) {
  // With ">runfunct" the box edits the widget's script field instead of a variable, and Enter runs
  // that script. The Enter itself is not added to the line.
  Widget& w = Box(">runfunct", "p1=1");
  w.value = 1;
  Panel& other = PlacePanel(1, RectF{0, 0, 800, 600}, 0);
  Type(";");
  EXPECT_STREQ(w.script, "p1=1;");
  EXPECT_EQ(other.open, 0);  // typing alone runs nothing
  Type("\n");
  EXPECT_EQ(other.open, 1);
  EXPECT_STREQ(w.script, "p1=1;");
}

TEST_F(Panels, PanelScriptsRunEveryFrameShownOrHidden) {
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 0);
  CopyField(p.script, "Score+=1;");
  Process(p);
  Process(p);
  EXPECT_EQ(E().score, 2);
  Process(p, 1);  // not in preview
  EXPECT_EQ(E().score, 2);
  p.used = 0;
  Process(p);
  EXPECT_EQ(E().score, 2);
  // A hidden panel that opens itself.
  Panel& q = PlacePanel(1, RectF{0, 0, 800, 600}, 0);
  CopyField(q.script, "p1=1;");
  Add(q, WidgetText, 10, 10, 200, 30, "now shown");
  // The script runs before the decision to draw, so a panel that opens itself appears in the same
  // frame.
  Process(q);
  EXPECT_EQ(Shown(), "now shown");
}

TEST_F(Panels, ButtonsRunTheirScriptsAndAZeroResultQuits) {
  Panel& p = PlacePanel(0, RectF{0, 0, 800, 600}, 1);
  PlacePanel(1, RectF{0, 0, 800, 600}, 0);
  Add(p, WidgetButton, 10, 10, 110, 40, "Start", "p0=0;p1=1;");
  Add(p, WidgetButton, 10, 50, 110, 80, "Exit", "funct(quit);");
  SetPointer(50, 20, 1);
  Process(p, 1);  // preview: the click is taken, nothing runs
  EXPECT_EQ(p.open, 1);
  // The click has to be made again, because the preview used up the first one.
  SetPointer(50, 20, 1);
  Process(p);
  EXPECT_EQ(p.open, 0);
  EXPECT_EQ(E().themes[0].panels[1].open, 1);
  PlatformMessage m{};
  EXPECT_EQ(PopPostedMessage(&m), 0);
  // The first button's script closed this panel, and a hidden panel offers no buttons, so it is
  // opened again for the second click.
  p.open = 1;
  SetPointer(50, 60, 1);
  Process(p);
  ASSERT_EQ(PopPostedMessage(&m), 1);
  EXPECT_EQ(m.kind, kMsgQuit);
}
}  // namespace
