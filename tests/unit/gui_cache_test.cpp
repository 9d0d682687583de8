// The GUI kept between frames, on the null device told to keep pictures: quads that came
// twice in a row are kept, and from then on put back instead of drawn while they stay the
// same; any change to them, to the device or to what lies under them draws them again.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "gui_test_support.h"
#include "platform/gfx_null.h"
#include "render/device_check.h"
#include "render/render_frame.h"
#include "render/render_queue_ops.h"
#include "test_support.h"

namespace {
Engine& E() { return TheEngine(); }
const NullGfxFrame& Frame() { return NullGfxGetRecording()->frame; }

struct GuiCacheTest : ::testing::Test {
  int32_t a = 0, b = 0, c = 0;  // c is not drawn
  float shift = 0.0f;           // of the second quad, in pixels
  void SetUp() override {
    StartGuiEngine();
    NullGfxGetControl()->keepPictures = 1;
    a = RealTexture("a");
    b = RealTexture("b");
    c = RealTexture("c");
    E().mType = 0;  // no cursor: every strip of the frame buffer is a GUI quad
  }
  int32_t RealTexture(const char* name) {
    const int32_t slot = AddTexture(name);
    uint8_t pixels[4] = {};
    DecodedImage image{1, 1, pixels};
    E().world.textures[slot] = g_platform->gfx->CreateTexture(&image);
    return slot;
  }
  // One frame of the two quads; the GUI quads it drew.
  int32_t Render() {
    QueueScreenQuad(E().queues, 0, 0, 10, 10, 0, 1, a);
    QueueScreenQuad(E().queues, 20 + shift, 20, 30, 30, 0, 1, b);
    EXPECT_EQ(RenderFrame(E()), 0);
    int32_t n = 0;
    for (int32_t i = 0; i < Frame().stripCount; ++i) n += Frame().strips[i].buffer == E().frontobject;
    return n;
  }
};

TEST_F(GuiCacheTest, QuadsThatStayTheSameArePutBackInsteadOfDrawn) {
  EXPECT_EQ(Render(), 2);
  EXPECT_EQ(Frame().keeps, 0) << "quads seen once are not kept";
  EXPECT_EQ(Render(), 2);
  EXPECT_EQ(Frame().keeps, 1);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Render(), 0);
    EXPECT_EQ(Frame().restores, 1);
    EXPECT_EQ(Frame().keeps, 0);
    EXPECT_EQ(E().queues.quadCount, 0);
    // The picture put back covers every pixel's colour: only the depth is cleared.
    ASSERT_EQ(Frame().clearCount, 1);
    EXPECT_EQ(Frame().clears[0].flags, kClearZBuffer);
    // A cursor without a texture of its own draws with the one the last quad left set.
    EXPECT_EQ(NullGfxGetRecording()->texture, E().world.textures[b]);
  }
}

TEST_F(GuiCacheTest, AnyChangeDrawsTheQuadsAgain) {
  const struct {
    const char* change;
    std::function<void(GuiCacheTest&)> apply;
  } cases[] = {
      {"a quad moved by a thousandth of a pixel", [](GuiCacheTest& t) { t.shift = 0.001f; }},
      {"another texture in a quad's slot",
       [](GuiCacheTest& t) { std::swap(E().world.textures[t.b], E().world.textures[t.c]); }},
      {"another device size", [](GuiCacheTest&) { E().deviceWidth = 640; }},
      {"a reset device (its kept picture gone)",
       [](GuiCacheTest&) {
         E().presentParams.backBufferWidth = 800;
         E().presentParams.backBufferHeight = 600;
         NullGfxGetControl()->notResetCalls = 1;
       }},
      {"the world drawn under the GUI", [](GuiCacheTest&) { E().gamemode = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    SetUp();
    Render();
    Render();
    ASSERT_EQ(Render(), 0) << "put back before the change";
    c.apply(*this);
    EXPECT_EQ(Render(), 2);
    EXPECT_EQ(Frame().restores, 0);
    ASSERT_GE(Frame().clearCount, 1);
    EXPECT_TRUE(Frame().clears[Frame().clearCount - 1].flags & kClearTarget) << "drawn on a cleared frame";
    // Kept again (at once when the quads stayed the same), then put back; never over
    // the world.
    Render();
    EXPECT_EQ(Render(), E().gamemode == 0 ? 0 : 2);
    shift = 0.0f;
  }
}

TEST_F(GuiCacheTest, ADeviceThatKeepsNoPictureDrawsEveryFrame) {
  NullGfxGetControl()->keepPictures = 0;
  for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(Render(), 2);
  EXPECT_EQ(NullGfxGetRecording()->keeps, 0);
}

}  // namespace
