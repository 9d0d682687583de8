// The widgets as the finished game draws them, on the OpenGL device at 800 x 600, where
// the fonts keep their pixel size and so stand taller in the GUI's units than at larger
// sizes. Each test of a switch runs with the shipped theme's switch and without it, where
// the engine draws as it always did.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render_scenario_fixture.h"

namespace {
const Rgb kWhite{255, 255, 255}, kFill{200, 200, 0}, kGear{250, 120, 0};

struct FinishedWidgets : RenderScenario {
  // The gui data with the solid images, `theme` as its theme and `switches` run after the
  // settings; no frame rates in the corner.
  void Prepare(const std::string& theme, const std::string& switches) {
    CopyData("gui");
    GuiImages();
    WriteFile(dir + "/Themes/Default.txt", "Widgets theme`tb10,\ntheme`Widgets,The widgets,\n" + theme);
    WriteFile(dir + "/settings.txt",
              ReadFile(dir + "/settings.txt") + "runfunct`ShowFps=0;" + switches + ",\n");
  }
};

// A button 60 units high and a text box 40 high, its text typed by nobody: at 800 x 600
// both texts are font 0, 23 pixels high, which the engine sets at the top of its place.
TEST_F(FinishedWidgets, ACaptionAndATypedNameStandInTheMiddleOfTheirBoxes) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "CentredTexts" : "the engine's default");
    Prepare(
        "pan`0,0,800,600,,,\n\tb`100,100,300,160,,Go,\n\ttextbox`100,300,500,340,Anna,\nrunfunct`p0=1;,\n",
        on ? "CentredTexts=1;" : "");
    Run(4, "0 mouse 700 550\n", {"3:texts"});
    Picture p = Shot("texts");
    double x = 0, y = 0;
    ASSERT_TRUE(p.CentreOf(100, 100, 300, 160, kWhite, &x, &y, 60));
    EXPECT_NEAR(x, 200, 8);
    EXPECT_EQ(std::abs(y - 130) <= 3, on) << "the caption's middle at " << y;
    ASSERT_TRUE(p.CentreOf(100, 300, 500, 340, kWhite, &x, &y, 60));
    EXPECT_EQ(std::abs(y - 320) <= 3, on) << "the name's middle at " << y;
    // The name stands in from the box's left end.
    EXPECT_EQ(p.ShareBright(100, 300, 107, 340) == 0.0, on);
  }
}

// "gypsy" on a place 16 units high: font 0, whose line is 23 pixels, so the engine cuts
// the letters' tails at the place's foot. A place whose foot lies above its top (as a
// slider's caption has) shows nothing either way.
TEST_F(FinishedWidgets, ALineLowerThanItsFontIsDrawnWhole) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "WholeLines" : "the engine's default");
    Prepare(
        "pan`0,0,800,600,,,\n\tt`100,400,400,416,gypsy,\n\tt`100,300,400,290,upside down,\n"
        "runfunct`p0=1;,\n",
        on ? "WholeLines=1;" : "");
    Run(4, "0 mouse 700 550\n", {"3:line"});
    Picture p = Shot("line");
    EXPECT_GT(p.ShareBright(100, 400, 400, 416), 0.0) << "the line is drawn";
    EXPECT_EQ(p.ShareBright(100, 416, 400, 424) > 0.0, on) << "the tails below the place";
    EXPECT_EQ(p.ShareBright(100, 424, 400, 440), 0.0) << "nothing further down";
    EXPECT_EQ(p.ShareBright(100, 280, 400, 320), 0.0) << "the place of no height";
  }
}

// A volume slider from 100 to 500 at 25 of 100. The engine draws the arrows and the gear
// under the number; SliderTrack a groove from arrow to arrow, filled up to the knob.
TEST_F(FinishedWidgets, ASliderIsAGrooveWithAKnobThatShowsItsValue) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "SliderTrack" : "the engine's default");
    Prepare("pan`0,0,800,600,,,\n\ts`100,200,500,230,100,SoundVolume,\nrunfunct`p0=1;,\n",
            std::string("SoundVolume=25;") + (on ? "SliderTrack=1;" : ""));
    WriteSolidPng(dir + "/Images/buttsel.png", kFill);
    WriteSolidPng(dir + "/Images/gear.png", kGear);
    Run(4, "0 mouse 700 550\n", {"3:slider"});
    Picture p = Shot("slider");
    // With the track: the knob (buttdwn) at 20 + 330 x 25 / 100 = 102 units from the left
    // end, 30 wide, the fill (buttsel) before it, the groove (buttup) after it.
    EXPECT_EQ(p.ShareOf(130, 213, 190, 217, kFill) > 0.9, on) << "the filled groove";
    EXPECT_EQ(p.ShareOf(260, 213, 470, 217, kButton, 40) > 0.9, on) << "the groove";
    EXPECT_EQ(p.ShareOf(203, 202, 207, 228, kButtonHover, 40) > 0.9, on) << "the knob";
    EXPECT_EQ(p.ShareOf(100, 200, 500, 230, kGear, 30) > 0.0, !on) << "the gear";
    double x = 0, y = 0;
    ASSERT_TRUE(p.CentreOf(130, 200, 470, 230, kWhite, &x, &y, 60)) << "the number";
    EXPECT_NEAR(x, on ? 217 : 215, 6);
  }
}

// Escape in a menu with ConfirmQuit asks "Press Escape again to quit" in message slot 0,
// at 20, 20: the engine's box has a title bar (buttdwn) over its body (buttup) with
// "MESSAGE", "#" and "X"; PlainMessages' box is the text on a panel (pann).
TEST_F(FinishedWidgets, AMessageIsItsTextOnAPanelWithoutATitleBar) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "PlainMessages" : "the engine's default");
    Prepare("pan`0,0,0,0,,,\n", std::string("ConfirmQuit=1;") + (on ? "PlainMessages=1;" : ""));
    Run(30, "0 mouse 700 550\n10 key 27 down\n12 key 27 up\n", {"20:message"});
    Picture p = Shot("message");
    EXPECT_EQ(p.ShareOf(20, 20, 190, 35, kButtonHover, 40) > 0.3, !on) << "the title bar";
    EXPECT_EQ(p.ShareOf(25, 27, 300, 63, kPann, 40) > 0.6, on) << "the panel";
    EXPECT_GT(p.ShareBright(40, 20, 290, 70), 0.01) << "the text";
    double x = 0, y = 0;
    ASSERT_TRUE(p.CentreOf(20, 20, 320, 70, kWhite, &x, &y, 60));
    if (on) {
      EXPECT_NEAR(y, 45, 4) << "the text in the middle of its panel";
    }
  }
}

// The main menu's list of recorded games with none recorded: the engine set its note on
// the box's frame, from its very left edge.
TEST_F(FinishedWidgets, NoGameRecordedYetStandsInsideItsListBox) {
  Prepare("pan`0,0,800,600,,,\n\to`100,100,400,300,Replaylist;,,pann,\nrunfunct`p0=1;,\n", "Replays=1;");
  Run(4, "0 mouse 700 550\n", {"3:replays"});
  Picture p = Shot("replays");
  EXPECT_GT(p.ShareBright(110, 104, 300, 128), 0.01) << "the note is drawn";
  EXPECT_EQ(p.ShareBright(98, 95, 110, 300), 0.0) << "nothing on the frame at the left";
  EXPECT_EQ(p.ShareBright(98, 95, 400, 104), 0.0) << "nothing on the frame at the top";
}
}  // namespace
