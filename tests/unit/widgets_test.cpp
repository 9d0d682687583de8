// The immediate-mode widgets, seen through the render queues they fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/widgets.h"
#include "gui_test_support.h"

namespace {
Engine& E() { return TheEngine(); }

struct Widgets : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
  // The texture index beside the fourth vertex of quad q.
  int32_t QuadTexture(int32_t q) const { return E().queues.quadTexture[q * 4 + 3]; }
  int32_t Quads() const { return E().queues.quadCount / 4; }
};

TEST_F(Widgets, LabelChoosesTheFontByHeight) {
  struct Case {
    float height;
    int32_t font;
  } cases[] = {{-5.0f, 3}, {6.9f, 3}, {7.0f, 2}, {12.9f, 2}, {13.0f, 1}, {15.9f, 1}, {16.0f, 0}, {40.0f, 0}};
  for (const Case& c : cases) {
    E().queues.textCount = 0;
    EXPECT_EQ(Label(E(), RectF{10, 100, 200, 100 + c.height}, "hello", 1), 0);
    ASSERT_EQ(E().queues.textCount, 1);
    const TextItem& t = E().queues.texts[0];
    EXPECT_EQ(t.font, c.font) << c.height;
    EXPECT_EQ(t.leftAligned, 1);
    EXPECT_EQ(t.colour, 0xFFFFFFFFu);
    EXPECT_STREQ(t.text, "hello");
  }
  // An empty text queues nothing.
  E().queues.textCount = 0;
  Label(E(), RectF{0, 0, 10, 10}, "", 0);
  EXPECT_EQ(E().queues.textCount, 0);
}

TEST_F(Widgets, LabelAndImageReportAClickWithoutConsumingIt) {
  int32_t tex = AddTexture("pic");
  SetPointer(50, 50, 1);
  EXPECT_EQ(Label(E(), RectF{0, 0, 100, 100}, "x", 0), 1);
  EXPECT_EQ(Image(E(), RectF{0, 0, 100, 100}, tex, 0, 1), 2);
  EXPECT_EQ(E().buttonState, 1);
  SetPointer(50, 50, 2);
  EXPECT_EQ(Image(E(), RectF{0, 0, 100, 100}, tex, 0, 1), 1);
  // Strictly inside: the edges do not count.
  SetPointer(100, 50, 1);
  EXPECT_EQ(Image(E(), RectF{0, 0, 100, 100}, tex, 0, 1), 0);
  EXPECT_EQ(Image(E(), RectF{100, 0, 200, 100}, tex, 0, 1), 0);
}

TEST_F(Widgets, ImageQueuesOneQuadInDevicePixelsWithItsFrameStrip) {
  StartGuiEngine(1024, 768);
  int32_t tex = AddTexture("anim", 4);
  Image(E(), RectF{100, 60, 500, 300}, tex, 1, 4);
  ASSERT_EQ(E().queues.quadCount, 4);
  const ScreenVertex* v = E().queues.quads;
  const float l = 100.0f / 800 * 1023, r = 500.0f / 800 * 1023;
  const float t = 60.0f / 600 * 767, b = 300.0f / 600 * 767;
  const float expect[4][4] = {{l, b, 0.25f, 1}, {l, t, 0.25f, 0}, {r, b, 0.5f, 1}, {r, t, 0.5f, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expect[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, expect[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, expect[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, expect[i][3]) << i;
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
  }
  EXPECT_EQ(QuadTexture(0), tex);
  // A frame count of 0 counts as 1.
  Image(E(), RectF{0, 0, 10, 10}, tex, 0, 0);
  EXPECT_FLOAT_EQ(E().queues.quads[6].u, 1.0f);
}

TEST_F(Widgets, OnlyTheFirstOfTwoStackedButtonsGetsTheClick) {
  SetPointer(50, 50, 1);
  EXPECT_EQ(Button(E(), RectF{0, 0, 100, 100}, "first"), 1);
  EXPECT_EQ(E().buttonState, 0);
  EXPECT_EQ(Button(E(), RectF{0, 0, 100, 100}, "second"), 0);
  EXPECT_EQ(QueuedTexts(), "first|second");
}

TEST_F(Widgets, ButtonShowsHoverAndPressImagesAndSetsTheGearCursor) {
  int32_t up = AddTexture("buttup"), down = AddTexture("BUTTDWN"), sup = AddTexture("sbuttup");
  E().mType = 1;
  SetPointer(50, 50, 2);
  EXPECT_EQ(Button(E(), RectF{0, 0, 100, 100}, "hover"), 0);
  EXPECT_EQ(E().mType, 2);
  EXPECT_EQ(E().queues.texts[0].colour, 0xDDDFFFFFu);
  EXPECT_EQ(QuadTexture(0), down);
  EXPECT_EQ(Button(E(), RectF{200, 0, 300, 100}, "away"), 0);
  EXPECT_EQ(E().queues.texts[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(QuadTexture(1), up);
  // Only a button a few pixels across takes the small images.
  Button(E(), RectF{400, 0, 406, 5}, "tiny");
  EXPECT_EQ(QuadTexture(2), up);                 // 6 x 799 is not below 4000
  Button(E(), RectF{400, 0, 405, 5}, "tinier");  // 5 x 799 and 5 x 599 are
  EXPECT_EQ(QuadTexture(3), sup);
  // A caption beginning with a blank draws no image but still takes clicks.
  int32_t quads = Quads();
  SetPointer(50, 50, 1);
  EXPECT_EQ(Button(E(), RectF{0, 0, 100, 100}, " "), 1);
  EXPECT_EQ(Quads(), quads);
}

TEST_F(Widgets, ButtonImagesAreLeftOutQuietly) {
  SetPointer(50, 50, 0);
  Button(E(), RectF{0, 0, 100, 100}, "x");
  CheckBox(E(), RectF{0, 0, 100, 100}, 1);
  EXPECT_EQ(E().queues.quadCount, 0);
  EXPECT_EQ(std::string(E().ListLog).find("Not found"), std::string::npos);
}

TEST_F(Widgets, CheckBoxTogglesOnceAndDrawsItsState) {
  int32_t up = AddTexture("buttup"), down = AddTexture("buttdwn"), sel = AddTexture("buttsel"),
          sdown = AddTexture("sbuttdwn");
  SetPointer(50, 50, 1);
  EXPECT_EQ(CheckBox(E(), RectF{0, 0, 100, 100}, 0), 1);
  EXPECT_EQ(E().buttonState, 0);
  EXPECT_EQ(CheckBox(E(), RectF{0, 0, 100, 100}, 0), 0);  // the next frame: no click
  ASSERT_EQ(Quads(), 4);
  EXPECT_EQ(QuadTexture(0), down);
  EXPECT_EQ(QuadTexture(1), sel);
  E().queues.quadCount = 0;
  SetPointer(500, 500, 1);
  EXPECT_EQ(CheckBox(E(), RectF{0, 0, 100, 100}, 1), 1);
  EXPECT_EQ(QuadTexture(0), up);
  // Under 50 device pixels both ways: the small images.
  CheckBox(E(), RectF{0, 0, 40, 40}, 0);
  EXPECT_EQ(QuadTexture(1), sdown);
}

TEST_F(Widgets, SliderArrowsStepAndClamp) {
  struct Case {
    int32_t value;
    float clickX;
    int32_t result;
  } cases[] = {{3, 390, 4}, {10, 390, 10}, {3, 110, 2}, {0, 110, 0}, {12, 250, 10}};
  for (const Case& c : cases) {
    SetPointer(static_cast<int32_t>(c.clickX), 10, 1);
    EXPECT_EQ(SliderH(E(), RectF{100, 0, 400, 20}, c.value, 10), c.result) << c.value << " " << c.clickX;
  }
  SetPointer(110, 110, 1);
  EXPECT_EQ(SliderV(E(), RectF{100, 100, 120, 400}, 0, 10), 0);  // "/\" at 0
  SetPointer(110, 390, 1);
  EXPECT_EQ(SliderV(E(), RectF{100, 100, 120, 400}, 4, 10), 5);  // "\/"
}

TEST_F(Widgets, SliderHDraggedToEitherEndGivesZeroAndTheMaximum) {
  int32_t gear = AddTexture("gear", 3);
  E().mouse.state.buttons[0] = 0x80;
  SetPointer(130, 10, 2);
  EXPECT_EQ(SliderH(E(), RectF{100, 0, 400, 20}, 25, 40), 0);
  SetPointer(370, 10, 2);
  EXPECT_EQ(SliderH(E(), RectF{100, 0, 400, 20}, 0, 40), 40);
  // The knob: "gear" at the far end of the track, frame 40 mod 3, and the value on it.
  const TextItem& knob = E().queues.texts[E().queues.textCount - 1];
  EXPECT_STREQ(knob.text, "40");
  EXPECT_FLOAT_EQ(knob.left, 100 + 240 + 20);
  EXPECT_FLOAT_EQ(knob.right, 100 + 240 + 40);
  int32_t last = Quads() - 1;
  EXPECT_EQ(QuadTexture(last), gear);
  EXPECT_FLOAT_EQ(E().queues.quads[last * 4].u, 1.0f / 3.0f);
  // Without the button held the pointer does not move the knob.
  E().mouse.state.buttons[0] = 0;
  EXPECT_EQ(SliderH(E(), RectF{100, 0, 400, 20}, 7, 40), 7);
}

TEST_F(Widgets, SliderWithoutGearLogsItAndStillWorks) {
  SetPointer(0, 0, 0);
  EXPECT_EQ(SliderV(E(), RectF{0, 100, 20, 400}, 3, 10), 3);
  EXPECT_EQ(SliderH(E(), RectF{100, 0, 400, 20}, 5, 0), 0);  // a maximum of 0 holds it at 0
  EXPECT_NE(std::string(E().ListLog).find("Image 'gear' Not found."), std::string::npos);
  EXPECT_EQ(E().queues.quadCount, 0);
}

TEST_F(Widgets, OptionListShowsTheCurrentItemOnly) {
  SetPointer(500, 500, 0);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "one.two.three", 1), 1);
  EXPECT_EQ(QueuedTexts(), "two");
  E().queues.textCount = 0;
  // An index naming no item draws nothing until the list is dragged.
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "one.two.three", 5), 5);
  EXPECT_EQ(E().queues.textCount, 0);
}

TEST_F(Widgets, OptionListDraggedClampsToTheLastItem) {
  AddTexture("buttsel");
  E().trackPointer = 1;
  E().mouse.SetPosition(150, 599);  // far below the held pointer
  SetPointer(150, 110, 2);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "one.two.three", 5), 2);
  EXPECT_EQ(E().trackPointer, 0);
  // The unrolled list: each item a button, placed by the scroll position (2).
  EXPECT_EQ(QueuedTexts(), "one|two|three");
  EXPECT_FLOAT_EQ(E().queues.texts[0].top, 100 - 2 * 20);
  EXPECT_FLOAT_EQ(E().queues.texts[2].top, 100);
  // Dragged far up, it clamps to the first.
  E().queues.textCount = 0;
  E().mouse.SetPosition(150, 0);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "one.two.three", 1), 0);
}

TEST_F(Widgets, OptionListScrollsByATenthOfTheDistance) {
  E().mouse.SetPosition(150, 209);  // 209 x 600 / 599 = 209 in GUI units: 99 below
  SetPointer(150, 110, 3);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "a.b.c.d.e.f.g.h.i.j.k.l", 0), 10);
}

TEST_F(Widgets, OptionListItemBoundariesLieInTheFirst40Characters) {
  // 45 characters: the '.' at 10 counts, the one at 42 does not, nor the end: one item.
  std::string items = std::string(10, 'a') + "." + std::string(31, 'b') + "." + "ccc";
  E().mouse.SetPosition(150, 599);
  SetPointer(150, 110, 2);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, items.c_str(), 3), 0);
  EXPECT_EQ(E().queues.textCount, 1);
  // Exactly 40 characters: its end is not among them either.
  std::string forty = "one.two." + std::string(32, 'x');
  E().queues.textCount = 0;
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, forty.c_str(), 0), 1);
  // 39 characters: the end counts.
  std::string short39 = "one.two." + std::string(31, 'x');
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, short39.c_str(), 0), 2);
}

TEST_F(Widgets, ClickOnAnUnrolledItemEndsTheInteraction) {
  E().mouse.SetPosition(10, 10);
  // The pointer held over item 1 (scroll 1): its button sits on the list's own rectangle.
  SetPointer(150, 110, 1);
  E().mouse.SetPosition(150 * 799 / 800, 110 * 599 / 600);
  EXPECT_EQ(OptionList(E(), RectF{100, 100, 200, 120}, "one.two.three", 1), 1);
  EXPECT_EQ(E().buttonState, 1);  // handed on to the caller
  EXPECT_EQ(E().mouse.x, 150 * 799 / 800);
  EXPECT_EQ(E().mouse.y, 110 * 599 / 600);
}

TEST_F(Widgets, CoverTextsFadesOrEmptiesTextsCentredInside) {
  for (int32_t q : {6, 5}) {
    E().queues.textCount = 0;
    E().quality = q;
    Label(E(), RectF{0, 0, 100, 20}, "inside", 0);   // centre (50, 10)
    Label(E(), RectF{0, 0, 200, 20}, "on edge", 0);  // centre (100, 10)
    Label(E(), RectF{300, 0, 400, 20}, "outside", 0);
    EXPECT_EQ(CoverTexts(E(), RectF{0, 0, 100, 100}), 1);
    if (q > 5) {
      EXPECT_EQ(E().queues.texts[0].colour, 0x44FFFFFFu);
      EXPECT_STREQ(E().queues.texts[0].text, "inside");
    } else {
      EXPECT_STREQ(E().queues.texts[0].text, "");
    }
    EXPECT_STREQ(E().queues.texts[1].text, "on edge");
    EXPECT_EQ(E().queues.texts[1].colour, 0xFFFFFFFFu);
    EXPECT_STREQ(E().queues.texts[2].text, "outside");
  }
}

TEST_F(Widgets, FullQueuesDropWhatDoesNotFit) {
  int32_t tex = AddTexture("pic");
  for (int32_t i = 0; i < 150; ++i) {
    Label(E(), RectF{0, 0, 10, 10}, "t", 0);
    Image(E(), RectF{0, 0, 10, 10}, tex, 0, 1);
  }
  EXPECT_EQ(E().queues.textCount, kMaxTextItems);
  EXPECT_EQ(E().queues.quadCount, kMaxQuadVertices);
  // A button on a full text list still works.
  SetPointer(5, 5, 1);
  EXPECT_EQ(Button(E(), RectF{0, 0, 10, 10}, "more"), 1);
}
}  // namespace
