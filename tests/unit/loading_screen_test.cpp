// The loading screen: when it is due, what it queues (background, logos, the gear's frame
// and the status line), and the helper that shows one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "content/asset_loading.h"
#include "gui_test_support.h"
#include "platform/gfx_null.h"
#include "render/loading_screen.h"
#include "render_test_support.h"
#include "test_support.h"

namespace {
// Runs the loading screen on a clock the tests move by hand and checks its return value, the
// queues and the frames the null graphics layer records. DrawLoadingScreen decides from forceDraw
// and the timer whether a screen is due, and queues it if so. ShowLoadingScreen takes the status
// text as well and presents a screen that is due; LoadAssetFolder offers one in the same way after
// a texture.
Engine& E() { return TheEngine(); }

int64_t s_clock = 0;
// At 1000 ticks a second one tick of s_clock is a millisecond, so a hundredth is 10 ticks.
int64_t Frequency() { return 1000; }
int64_t ReadClock() { return s_clock; }

struct LoadingScreen : ::testing::Test {
  void SetUp() override {
    StartGuiEngine();
    s_clock = 5000;
    g_platform->CounterFrequency = Frequency;
    g_platform->CounterRead = ReadClock;
    // DrawLoadingScreen is given no text: its status line is whatever already stands in the first
    // text slot.
    CopyField(E().queues.texts[0].text, "Loading Objects...");
  }
};

// The wait has to exceed 8 hundredths: 80 ms after the last screen nothing is drawn, at 90 ms one
// is. A forced screen does not restart the wait: it comes at 50 ms, and the call 40 ms later still
// draws, because 90 ms have passed since the last unforced one.
TEST_F(LoadingScreen, IsDueAfterTheTimerStartsAndThenEveryEightHundredths) {
  struct Step {
    const char* what;
    bool startTimer;
    int64_t advance;  // milliseconds before the call
    uint8_t force;
    int32_t drawn;
  } steps[] = {
      {"before the timer starts", false, 0, 0, 0},   {"forced before the timer starts", false, 0, 1, 1},
      {"first call after the start", true, 0, 0, 1}, {"70 ms later", false, 70, 0, 0},
      {"80 ms after the last", false, 10, 0, 0},     {"90 ms after the last", false, 10, 0, 1},
      {"forced 50 ms later", false, 50, 1, 1},       {"90 ms after the last unforced one", false, 40, 0, 1},
  };
  int32_t counter = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.startTimer) E().timer.Start();
    s_clock += s.advance;
    E().forceDraw = s.force;
    // Emptied so that the count checked below shows whether this very call queued a status line.
    E().queues.textCount = 0;
    EXPECT_EQ(DrawLoadingScreen(E()), s.drawn);
    counter += s.drawn;
    EXPECT_EQ(E().loadingCounter, counter);
    EXPECT_EQ(E().queues.textCount, s.drawn);
  }
}

TEST_F(LoadingScreen, QueuesBackgroundLogosGearAndStatusLine) {
  E().deviceWidth = 1024;
  E().deviceHeight = 768;
  const int32_t loadpan = AddTexture("LoadPan");
  // Sits between the textures the screen uses, so they have to be found by name and not by their
  // position.
  AddTexture("unused");
  const int32_t dxlogo = AddTexture("dxlogo");
  const int32_t tblogo = AddTexture("tblogo");
  const int32_t gear = AddTexture("gear", 8);
  E().forceDraw = 1;
  E().loadingCounter = 10;  // this screen shows frame 11 % 8 = 3
  ASSERT_EQ(DrawLoadingScreen(E()), 1);
  // The count is in vertices: four quads of four.
  ASSERT_EQ(E().queues.quadCount, 16);
  struct Quad {
    int32_t texture;
    float left, top, right, bottom, u0, u1;
  } quads[] = {
      {loadpan, 0, 0, 800, 600, 0, 1},
      {dxlogo, 0, 450, 200, 600, 0, 1},
      {tblogo, 500, 400, 800, 600, 0, 1},
      {gear, 350, 500, 450, 600, 3.0f / 8, 4.0f / 8},
  };
  // Positions are in 800 x 600 units and scale to the last pixel, not to the device size: the
  // gear's left edge 350 lands at 350 * 1023 / 800 = 447.5625.
  for (int32_t q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    const ScreenVertex* v = &E().queues.quads[q * 4];
    EXPECT_EQ(E().queues.quadTexture[q * 4 + 3], quads[q].texture);
    EXPECT_FLOAT_EQ(v[1].x, quads[q].left * 1023 / 800);  // top-left
    EXPECT_FLOAT_EQ(v[1].y, quads[q].top * 767 / 600);
    EXPECT_FLOAT_EQ(v[2].x, quads[q].right * 1023 / 800);  // bottom-right
    EXPECT_FLOAT_EQ(v[2].y, quads[q].bottom * 767 / 600);
    EXPECT_FLOAT_EQ(v[0].u, quads[q].u0);
    EXPECT_FLOAT_EQ(v[3].u, quads[q].u1);
  }
  EXPECT_EQ(E().queues.textCount, 1);
  EXPECT_EQ(E().loadingCounter, 11);
}

TEST_F(LoadingScreen, WithoutItsTexturesOnlyTheStatusLineShows) {
  E().forceDraw = 1;
  ShowLoadingScreen(E(), "Loading Boards...");
  const NullGfxFrame& frame = NullGfxGetRecording()->frame;
  EXPECT_EQ(frame.presents, 1);
  int32_t screenStrips = 0;
  for (int32_t i = 0; i < frame.stripCount; ++i)
    if (frame.strips[i].buffer == E().frontobject) ++screenStrips;
  EXPECT_EQ(screenStrips, 0);
  ASSERT_EQ(frame.textCount, 3);
  EXPECT_STREQ(frame.texts[2].text, "Loading Boards...");
  // A screen that is not due is neither queued nor rendered.
  E().forceDraw = 0;
  ShowLoadingScreen(E(), "Starting Game...");
  // The text is stored even when no screen is due; only the number of presents stays as it was.
  EXPECT_STREQ(E().queues.texts[0].text, "Starting Game...");
  EXPECT_EQ(NullGfxGetRecording()->presents, 1);
}
}  // namespace

namespace {
// After every texture the loading screen may redraw with the texture's path as its status
// line: always while forceDraw is set, otherwise when the frame timer allows.
TEST_F(LoadingScreen, AssetLoadingOffersOneAfterEveryTexture) {
  std::string folder = MakeTempFolder("loading-textures");
  ScopedFolder inFolder{folder};
  mkdir("Images", 0755);
  WriteSolidPng("Images/a.png", Rgb{1, 2, 3});
  WriteSolidPng("Images/b.png", Rgb{1, 2, 3});
  WriteFile("Images/readme.txt", "not a texture");
  E().timer.Start();
  E().forceDraw = 1;
  LoadAssetFolder(TheEngine(), "Images\\");
  // One for each png; the text file brings none.
  EXPECT_EQ(NullGfxGetRecording()->presents, 2);
  const NullGfxFrame& frame = NullGfxGetRecording()->frame;
  ASSERT_EQ(frame.textCount, 3);
  EXPECT_STREQ(frame.texts[2].text, "Images\\b.png");
  EXPECT_EQ(E().forceDraw, 1);  // left as it was

  // Unforced, only the first is due: the next comes 8 hundredths later.
  StartGuiEngine();
  g_platform->CounterFrequency = Frequency;
  g_platform->CounterRead = ReadClock;
  E().timer.Start();
  // The clock stands still during the load, so b.png comes 0 ms after the screen for a.png and is
  // not due. Its path still reaches the text slot, which is why the slot names b.png after a
  // single present.
  LoadAssetFolder(TheEngine(), "Images\\");
  EXPECT_EQ(NullGfxGetRecording()->presents, 1);
  EXPECT_STREQ(E().queues.texts[0].text, "Images\\b.png");
}
}  // namespace
