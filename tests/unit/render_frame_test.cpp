// Frame rendering on the null device: the early ends (failed lock, no device, no scene),
// the lost device, the clear, the world (meshes by instance, the view, strips by marks),
// the GUI quads, the cursor and its corner rule, the frame-rate figures, the text items
// and the list log, and what the frame leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>

#include <cstring>
#include <string>

#include "content/asset_loading.h"
#include "content/name_indexes.h"
#include "gui_test_support.h"
#include "platform/gfx_null.h"
#include "platform/message_queue.h"
#include "program/shell.h"
#include "render/device_check.h"
#include "render/keyboard.h"
#include "render/matrices.h"
#include "render/render_frame.h"
#include "render/render_queue_ops.h"
#include "render/screenshot.h"
#include "test_support.h"

namespace {
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
Engine& E() { return TheEngine(); }
const NullGfxRecording& Rec() { return *NullGfxGetRecording(); }
const NullGfxFrame& Frame() { return NullGfxGetRecording()->frame; }
NullGfxControl& Control() { return *NullGfxGetControl(); }

bool SameMatrix(const GfxMatrix& a, const GfxMatrix& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-5f) return false;
  return true;
}

struct RenderFrameTest : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
  void TearDown() override { TheRunState().screenshotPath = nullptr; }
  // A texture the null device really made, in the first free slot.
  int32_t RealTexture(const char* name, int32_t frames = 1) {
    int32_t slot = AddTexture(name, frames);
    uint8_t pixels[4] = {};
    DecodedImage image{1, 1, pixels};
    E().world.textures[slot] = g_platform->gfx->CreateTexture(&image);
    return slot;
  }
  // A loaded mesh with the given number of subsets, each with its own diffuse red.
  void LoadMesh(int32_t slot, uint32_t subsets) {
    MeshVertex vertices[3] = {};
    uint32_t indices[3] = {0, 1, 2};
    MeshSubset parts[4] = {};
    MeshData data{vertices, 3, indices, 3, parts, subsets};
    MeshstoreEntry& entry = E().world.meshstore[slot];
    entry.mesh = g_platform->gfx->CreateMesh(&data);
    entry.materials = new GfxMaterial[subsets]();
    for (uint32_t s = 0; s < subsets; ++s) entry.materials[s].diffuse[0] = 0.25f * static_cast<float>(s + 1);
    entry.materialCount = subsets;
    entry.loaded = 1;
  }
  MeshInstance& Instance(const char* texture, int32_t mesh, float x, float y, float z) {
    MeshInstance* m = QueueMeshInstance(E().queues);
    *m = MeshInstance{};
    CopyField(m->texname, texture);
    m->texture = FindTexture(E().world, texture);  // as the queueing finds it for a part
    m->visible = 1;
    m->x = x;
    m->y = y;
    m->z = z;
    m->mesh = mesh;
    return *m;
  }
  // Strips drawn from one buffer in the frame just presented.
  int32_t StripsFrom(const GfxVertexBuffer* buffer) {
    int32_t n = 0;
    for (int32_t i = 0; i < Frame().stripCount; ++i) n += Frame().strips[i].buffer == buffer;
    return n;
  }
  const NullStripCall* LastStripFrom(const GfxVertexBuffer* buffer) {
    const NullStripCall* last = nullptr;
    for (int32_t i = 0; i < Frame().stripCount; ++i)
      if (Frame().strips[i].buffer == buffer) last = &Frame().strips[i];
    return last;
  }
  const ScreenVertex* CursorQuad() {
    return reinterpret_cast<const ScreenVertex*>(NullGfxBuffer(E().mouseobject)->data);
  }
};

TEST_F(RenderFrameTest, AFailedLockEndsTheFrameAndKeepsTheQueues) {
  struct Case {
    const char* what;
    int32_t gamemode;
    uint32_t failLockMask;  // buffer 0 vertexobject, 1 frontobject
    bool fails;
  } cases[] = {{"front buffer", 0, 1u << 1, true},
               {"world buffer in play", 1, 1u << 0, true},
               {"world buffer untouched outside play", 0, 1u << 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    E().gamemode = c.gamemode;
    Control().failLockMask = c.failLockMask;
    QueueTextItem(E().queues, RectF{0, 0, 100, 20}, 0, 0, 0xFFFFFFFF, "kept");
    QueueScreenQuad(E().queues, 0, 0, 10, 10, 0, 1, 0);
    E().queues.meshCount = 3;
    SetFakeKeys({65});
    EXPECT_EQ(RenderFrame(E()), c.fails ? kFail : 0);
    EXPECT_EQ(Rec().beginScenes, c.fails ? 0 : 1);
    EXPECT_EQ(E().queues.textCount, c.fails ? 1 : 0);
    EXPECT_EQ(E().queues.quadCount, c.fails ? 4 : 0);
    EXPECT_EQ(E().frameCounter, c.fails ? 0 : 1);
    EXPECT_EQ(E().keys[65], c.fails ? 0 : 0x80);  // the keyboard is polled only at the end
  }
  // A frame after the failed one draws what both passes queued, the older first.
  SetUp();
  Control().failLockMask = 1u << 1;
  QueueTextItem(E().queues, RectF{0, 0, 100, 20}, 0, 0, 0xFFFFFFFF, "older");
  RenderFrame(E());
  Control().failLockMask = 0;
  QueueTextItem(E().queues, RectF{0, 0, 100, 20}, 0, 0, 0xFFFFFFFF, "newer");
  EXPECT_EQ(RenderFrame(E()), 0);
  ASSERT_EQ(Frame().textCount, 4);
  EXPECT_STREQ(Frame().texts[2].text, "older");
  EXPECT_STREQ(Frame().texts[3].text, "newer");
}

TEST_F(RenderFrameTest, NoDeviceOrNoSceneEndsTheFrame) {
  E().gfxDevice = 0;
  EXPECT_EQ(RenderFrame(E()), kFail);
  EXPECT_NE(std::string(E().ListLog).find(" No valid D3D Device"), std::string::npos);
  EXPECT_EQ(Rec().clears, 0);
  SetUp();
  Control().failBeginScene = 1;
  EXPECT_EQ(RenderFrame(E()), kFail);
  EXPECT_NE(std::string(E().ListLog).find(" Error Beginning Scene"), std::string::npos);
  EXPECT_EQ(Rec().presents, 0);
}

TEST_F(RenderFrameTest, ALostDeviceIsResetWithTheSavedParameters) {
  E().presentParams.backBufferWidth = 640;
  E().presentParams.backBufferHeight = 480;
  Control().lostCalls = 1;
  Control().notResetCalls = 1;
  EXPECT_EQ(CheckDevice(E()), kFail);  // lost
  EXPECT_EQ(Rec().resetCalls, 0);
  EXPECT_EQ(CheckDevice(E()), 0);  // ready to be reset
  EXPECT_EQ(Rec().resetCalls, 1);
  EXPECT_EQ(Rec().resetParams.backBufferWidth, 640);
  EXPECT_EQ(Rec().resetParams.backBufferHeight, 480);
  EXPECT_EQ(CheckDevice(E()), 0);  // usable
  EXPECT_EQ(Rec().resetCalls, 1);

  // Every frame asks; frames go on while the device is lost; a failed reset ends the game.
  Control().lostCalls = 1;
  EXPECT_EQ(RenderFrame(E()), 0);
  Control().notResetCalls = 1;
  Control().failReset = 1;
  EXPECT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(Rec().cooperativeCalls, 5);
  PlatformMessage m;
  ASSERT_EQ(PopPostedMessage(&m), 1);
  EXPECT_EQ(m.kind, kMsgQuit);

  // While F3 is held over the open info panel the device is not asked.
  SetFakeKeys({114});
  PollKeyboard(E());  // opens the panel, F3 held
  ASSERT_EQ(E().infoPanelShown, 1);
  RenderFrame(E());
  EXPECT_EQ(Rec().cooperativeCalls, 5);
}

TEST_F(RenderFrameTest, ClearsByTheInfoPanel) {
  RenderFrame(E());
  ASSERT_EQ(Frame().clearCount, 1);
  EXPECT_EQ(Frame().clears[0].flags, kClearTarget | kClearZBuffer);
  EXPECT_EQ(Frame().clears[0].colour, 0xFF000000u);
  EXPECT_EQ(Frame().clears[0].depth, 1.0f);
  E().infoPanelShown = 1;
  RenderFrame(E());
  ASSERT_EQ(Frame().clearCount, 1);
  EXPECT_EQ(Frame().clears[0].flags, kClearTarget);
  EXPECT_EQ(Frame().clears[0].colour, 0xFF000037u);
}

TEST_F(RenderFrameTest, MeshesAreDrawnByInstanceWithThePreviousView) {
  E().gamemode = 1;
  const int32_t red = RealTexture("red");
  LoadMesh(2, 2);
  Instance("RED", 2, 1, 2, 3).yaw = 0.5f;
  Instance("red", 2, 4, 5, 6).visible = 0;
  Instance("missing", 2, 7, 8, 9);
  // The view of the previous frame is what the meshes are drawn with: the camera moves
  // only after them.
  E().camera = Camera{5, 30, -20, 1.0f, -1.0f};
  ASSERT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(E().queues.meshCount, 0);
  ASSERT_EQ(Frame().subsetCount, 4);
  const GfxTexture* redTexture = E().world.textures[red];
  const float reds[4] = {0.25f, 0.5f, 0.25f, 0.5f};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Frame().subsets[i].mesh, E().world.meshstore[2].mesh);
    EXPECT_EQ(Frame().subsets[i].subset, static_cast<uint32_t>(i % 2));
    EXPECT_EQ(Frame().subsets[i].material.diffuse[0], reds[i]);
    // Not found: the texture set before stays.
    EXPECT_EQ(Frame().subsets[i].texture, redTexture);
  }
  // The world is back to identity and the view looks from the eye along (cos a, sin b, sin a).
  EXPECT_TRUE(SameMatrix(Rec().world, MatrixIdentity()));
  GfxMatrix view =
      MatrixLookAtLH(5, 30, -20, 5 + std::cos(1.0f), 30 + std::sin(-1.0f), -20 + std::sin(1.0f), 0, 1, 0);
  EXPECT_TRUE(SameMatrix(Rec().view, view));

  // A failed subset names its instance.
  Control().failDrawSubset = 1;
  Instance("red", 2, 1, 2, 3).yaw = 0.5f;
  Instance("red", 2, 1, 2, 3);
  Instance("red", 2, 1, 2, 3).visible = 0;
  RenderFrame(E());
  std::string log = E().ListLog;
  EXPECT_NE(
      log.find(
          "\nFailed to draw mesh 0\nFailed to draw mesh 0\nFailed to draw mesh 1\nFailed to draw mesh 1"),
      std::string::npos);
  EXPECT_EQ(log.find("Failed to draw mesh 2"), std::string::npos);
}

TEST_F(RenderFrameTest, TheWorldIsLeftAloneOutsidePlayAndUnderTheInfoPanel) {
  struct Case {
    int32_t gamemode;
    uint8_t infoPanel;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    SetUp();
    LoadMesh(0, 1);
    E().gamemode = c.gamemode;
    E().infoPanelShown = c.infoPanel;
    Instance("x", 0, 0, 0, 0);
    RenderFrame(E());
    EXPECT_EQ(Frame().subsetCount, 0);
    EXPECT_EQ(E().queues.meshCount, 1);
    EXPECT_EQ(StripsFrom(E().vertexobject), 0);
  }
}

TEST_F(RenderFrameTest, WorldStripsFollowTheirMarks) {
  E().gamemode = 1;
  const int32_t a = RealTexture("a"), b = RealTexture("b");
  // A quad, a free slot, a strip of five vertices, two stray inside marks after a free
  // slot, and a quad: strips from 0 (2 triangles), from 5 (3) and from 12 (2).
  const int32_t marks[] = {1, 1, 1, 2, 0, 1, 1, 1, 1, 2, 0, 0, 1, 1, 1, 2};
  for (int32_t i = 0; i < 16; ++i) {
    E().queues.marks[i].mark = marks[i];
    E().queues.marks[i].texture = i == 3 || i == 15 ? a : b;
    E().queues.world[i] = WorldVertex{static_cast<float>(i), 0, 0, 0, 0};
  }
  E().queues.worldCount = 16;
  ASSERT_EQ(RenderFrame(E()), 0);
  ASSERT_EQ(StripsFrom(E().vertexobject), 3);
  const struct { int32_t first, triangles, texture; } expected[] = {{0, 2, a}, {5, 3, b}, {12, 2, a}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Frame().strips[i].buffer, E().vertexobject);
    EXPECT_EQ(Frame().strips[i].firstVertex, expected[i].first);
    EXPECT_EQ(Frame().strips[i].triangles, expected[i].triangles);
    EXPECT_EQ(Frame().strips[i].texture, E().world.textures[expected[i].texture]);
  }
  EXPECT_EQ(E().queues.worldCount, 16);  // its producer's
  const float* sent = reinterpret_cast<const float*>(NullGfxBuffer(E().vertexobject)->data);
  EXPECT_EQ(sent[15 * 5], 15.0f);
  EXPECT_EQ(NullGfxBuffer(E().vertexobject)->lockedBytes, 16u * 20);
}

TEST_F(RenderFrameTest, GuiQuadsAreDrawnWithTheirTextures) {
  const int32_t a = RealTexture("a"), b = RealTexture("b");
  QueueScreenQuad(E().queues, 0, 0, 10, 10, 0, 1, a);
  QueueScreenQuad(E().queues, 20, 20, 30, 30, 0, 1, b);
  E().mType = 0;
  ASSERT_EQ(RenderFrame(E()), 0);
  ASSERT_EQ(StripsFrom(E().frontobject), 2);
  EXPECT_EQ(Frame().strips[0].firstVertex, 0);
  EXPECT_EQ(Frame().strips[0].triangles, 2);
  EXPECT_EQ(Frame().strips[0].texture, E().world.textures[a]);
  EXPECT_EQ(Frame().strips[1].firstVertex, 4);
  EXPECT_EQ(Frame().strips[1].texture, E().world.textures[b]);
  EXPECT_EQ(E().queues.quadCount, 0);
  EXPECT_EQ(NullGfxBuffer(E().frontobject)->lockedBytes, 8u * 28);
  const ScreenVertex* sent = reinterpret_cast<const ScreenVertex*>(NullGfxBuffer(E().frontobject)->data);
  EXPECT_EQ(sent[5].x, 20.0f);
  EXPECT_EQ(sent[5].rhw, 1.0f);
  EXPECT_EQ(StripsFrom(E().mouseobject), 0);  // m.type 0: no cursor
}

TEST_F(RenderFrameTest, TheCursorFollowsItsKindAndTheCornerRule) {
  E().deviceWidth = 1024;
  E().deviceHeight = 768;
  const int32_t arrow = RealTexture("arrow"), arrowdwn = RealTexture("arrowdwn"),
                gear = RealTexture("gear", 8);
  struct Step {
    const char* what;
    int32_t mType;
    uint8_t infoPanel;
    int32_t buttonState;
    int32_t x, y;  // the pointer; prev is the previous step's
    int32_t texture;
    float x1, y1, x2, y2;  // expected corners in device pixels
  } steps[] = {
      {"arrow, button up", 1, 0, 0, 100, 200, arrowdwn, 100 * 1023.f / 800, 200 * 767.f / 600,
       150 * 1023.f / 800, 250 * 767.f / 600},
      {"arrow while pressed", 1, 0, 2, 100, 200, arrow, 100 * 1023.f / 800, 200 * 767.f / 600,
       150 * 1023.f / 800, 250 * 767.f / 600},
      {"gear, pointer still: corners kept", 2, 0, 0, 100, 200, gear, 100 * 1023.f / 800, 200 * 767.f / 600,
       150 * 1023.f / 800, 250 * 767.f / 600},
      {"gear moved to the corner", 2, 0, 0, 5, 590, gear, 0, 575 * 767.f / 600, 20 * 1023.f / 800, 767},
      {"the info panel shows the arrow", 2, 1, 0, 780, 10, arrowdwn, 780 * 1023.f / 800, 10 * 767.f / 600,
       1023, 60 * 767.f / 600},
  };
  int32_t prevX = 0, prevY = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    E().mType = s.mType;
    E().infoPanelShown = s.infoPanel;
    E().buttonState = s.buttonState;
    E().guiMouse.prevX = prevX;
    E().guiMouse.prevY = prevY;
    E().guiMouse.x = prevX = s.x;
    E().guiMouse.y = prevY = s.y;
    ASSERT_EQ(RenderFrame(E()), 0);
    const NullStripCall* strip = LastStripFrom(E().mouseobject);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->triangles, 2);
    EXPECT_EQ(strip->texture, E().world.textures[s.texture]);
    const ScreenVertex* v = CursorQuad();
    EXPECT_FLOAT_EQ(v[0].x, s.x1);  // bottom-left
    EXPECT_FLOAT_EQ(v[0].y, s.y2);
    EXPECT_FLOAT_EQ(v[1].x, s.x1);  // top-left
    EXPECT_FLOAT_EQ(v[1].y, s.y1);
    EXPECT_FLOAT_EQ(v[2].x, s.x2);  // bottom-right
    EXPECT_FLOAT_EQ(v[3].y, s.y1);  // top-right
    if (s.texture == gear) {
      // The frame of the frame counter (this frame's, before it is raised).
      int32_t f = (E().frameCounter - 1) % 8;
      EXPECT_FLOAT_EQ(v[0].u, f / 8.0f);
      EXPECT_FLOAT_EQ(v[2].u, (f + 1) / 8.0f);
    } else {
      EXPECT_EQ(v[0].u, 0.0f);
      EXPECT_EQ(v[3].u, 1.0f);
    }
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[1].v, 0.0f);
  }
  // Without its texture the quad is still drawn, with what it had.
  E().infoPanelShown = 0;
  E().mType = 1;
  SetTextureName(E().world, arrowdwn, "gone");
  ASSERT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(StripsFrom(E().mouseobject), 1);
  // A cursor that is found but cannot be locked ends the frame.
  SetTextureName(E().world, arrowdwn, "arrowdwn");
  Control().failLockMask = 1u << 2;
  EXPECT_EQ(RenderFrame(E()), kFail);
  EXPECT_EQ(Rec().endScenes, Rec().beginScenes);
}

int64_t s_clock = 0;
int64_t Frequency() { return 965; }
int64_t ReadClock() { return s_clock += 20; }  // 48.25 frames a second

TEST_F(RenderFrameTest, FrameRatesComeFirstAsWholeAndHundredths) {
  g_platform->CounterFrequency = Frequency;
  g_platform->CounterRead = ReadClock;
  E().timer.Start();
  E().timer.Tick();
  ASSERT_EQ(RenderFrame(E()), 0);  // current 12.0625, average 12.0625 / 42
  ASSERT_GE(Frame().textCount, 2);
  const NullTextCall& average = Frame().texts[0];
  const NullTextCall& current = Frame().texts[1];
  EXPECT_STREQ(average.text, "0.28");
  EXPECT_EQ(average.fontOrdinal, 0);
  EXPECT_EQ(average.left, 0);
  EXPECT_EQ(average.top, 0);
  EXPECT_EQ(average.format, kTextLeft | kTextNoClip);
  EXPECT_EQ(average.colour, 0xFFFFFFFFu);
  EXPECT_STREQ(current.text, "12.6");  // 6 hundredths, written as a plain number
  EXPECT_EQ(current.top, 30);
}

TEST_F(RenderFrameTest, ShowFpsOffLeavesOutTheFrameRatesOnly) {
  for (int32_t show : {1, 0}) {
    SetUp();
    E().showFps = static_cast<uint8_t>(show);
    QueueTextItem(E().queues, RectF{0, 0, 800, 600}, 3, 0, 0xFFFFFFFF, "item");
    ASSERT_EQ(RenderFrame(E()), 0);
    ASSERT_EQ(Frame().textCount, show ? 3 : 1) << show;
    EXPECT_STREQ(Frame().texts[Frame().textCount - 1].text, "item");
  }
}

TEST_F(RenderFrameTest, TextItemsAreDrawnInDevicePixels) {
  E().deviceWidth = 1024;
  E().deviceHeight = 768;
  QueueTextItem(E().queues, RectF{100.5f, 50, 300, 75}, 2, 0, 0x80FF0000, "centred");
  QueueTextItem(E().queues, RectF{0, 0, 800, 600}, 3, 1, 0xFFFFFFFF, "left");
  QueueTextItem(E().queues, RectF{0, 0, 800, 600}, 4, 0, 0xFFFFFFFF, "no such font");
  QueueTextItem(E().queues, RectF{0, 0, 800, 600}, -1, 0, 0xFFFFFFFF, "nor this");
  ASSERT_EQ(RenderFrame(E()), 0);
  ASSERT_EQ(Frame().textCount, 4);
  const NullTextCall& c = Frame().texts[2];
  EXPECT_STREQ(c.text, "centred");
  EXPECT_EQ(c.fontOrdinal, 2);
  EXPECT_EQ(c.left, 128);  // 100.5 x 1023 / 800 = 128.5
  EXPECT_EQ(c.top, 63);    // 50 x 767 / 600 = 63.9
  EXPECT_EQ(c.right, 383);
  EXPECT_EQ(c.bottom, 95);
  EXPECT_EQ(c.format, kTextCenter);
  EXPECT_EQ(c.colour, 0x80FF0000u);
  EXPECT_EQ(Frame().texts[3].format, kTextLeft);
  EXPECT_EQ(E().queues.textCount, 0);

  // Without font 1 no text is drawn; without font 0 only the frame rates are left out.
  for (int32_t missing : {1, 0}) {
    SetUp();
    g_platform->gfx->ReleaseFont(E().fonts[missing]);
    E().fonts[missing] = nullptr;
    QueueTextItem(E().queues, RectF{0, 0, 800, 600}, 3, 0, 0xFFFFFFFF, "item");
    ASSERT_EQ(RenderFrame(E()), 0);
    EXPECT_EQ(Frame().textCount, missing == 1 ? 0 : 1) << missing;
  }
}

// A list log of `lines` lines "line 0" .. , separated by line breaks.
std::string MakeListLog(int32_t lines) {
  std::string log;
  for (int32_t i = 0; i < lines; ++i) log += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
  return log;
}

TEST_F(RenderFrameTest, TheListLogShowsItsLastLinesInItsWindow) {
  struct Case {
    const char* what;
    int32_t lines;
    RectF window;
    int32_t firstShown;
  } cases[] = {
      // 350 units at 600 pixels: H = 349.4, L = 48.9: the text after the 49th break from the end.
      {"long log", 120, {20, 40, 790, 390}, 120 - 49},
      {"fits", 30, {20, 40, 790, 390}, 0},
      // 70 units: H = 69.88, L = 8.98: 9 breaks.
      {"small window", 20, {0, 0, 400, 70}, 20 - 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CopyField(E().ListLog, MakeListLog(c.lines).c_str());
    E().listLogWindow = c.window;
    ASSERT_EQ(RenderFrame(E()), 0);
    ASSERT_EQ(Frame().textCount, 3);
    const NullTextCall& t = Frame().texts[2];
    EXPECT_EQ(t.fontOrdinal, 3);
    EXPECT_EQ(t.format, kTextLeft);
    EXPECT_EQ(t.left, static_cast<int32_t>(c.window.left * 799 / 800));
    EXPECT_EQ(t.bottom, static_cast<int32_t>(c.window.bottom * 599 / 600));
    std::string expected =
        std::string(E().ListLog).substr(MakeListLog(c.lines).find("line " + std::to_string(c.firstShown)));
    EXPECT_EQ(std::string(E().listLogDisplay), expected);
  }
  // A hidden window (right edge 0) draws nothing.
  SetUp();
  CopyField(E().ListLog, "text");
  RenderFrame(E());
  EXPECT_EQ(Frame().textCount, 2);
}

TEST_F(RenderFrameTest, F2ShowsTheEndOfTheListLogOverTheWholeScreen) {
  for (int32_t lines : {90, 40}) {
    SCOPED_TRACE(lines);
    SetUp();
    E().deviceWidth = 1024;
    E().deviceHeight = 768;
    CopyField(E().ListLog, MakeListLog(lines).c_str());
    SetFakeKeys({113});
    PollKeyboard(E());  // F2 is held in the state of the previous poll
    ASSERT_EQ(RenderFrame(E()), 0);
    ASSERT_EQ(Frame().textCount, 3);
    const NullTextCall& t = Frame().texts[2];
    EXPECT_EQ(t.fontOrdinal, 3);
    EXPECT_EQ(t.left, 0);
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.right, 800);
    EXPECT_EQ(t.bottom, 600);
    // More than 85 breaks: the text after the 85th from the end.
    std::string shown = lines == 90 ? "line 5" : "line 0";
    EXPECT_EQ(std::string(E().listLogDisplay).find(shown), 0u);
    EXPECT_EQ(t.length, static_cast<int32_t>(std::strlen(E().listLogDisplay)));
  }
}

TEST_F(RenderFrameTest, TheFrameEndsCountedPresentedAndPolled) {
  E().loopCount = 77;
  E().frameCounter = 4;
  SetFakeKeys({66});
  ASSERT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(E().loopCount, 0);
  EXPECT_EQ(E().frameCounter, 5);
  EXPECT_EQ(Frame().beginScenes, 1);
  EXPECT_EQ(Frame().endScenes, 1);
  EXPECT_EQ(Frame().presents, 1);
  EXPECT_STREQ(E().keyToken, "b");

  // A failed view ends the frame with 0 after its line; the scene is closed, nothing is
  // presented and the texts stay queued.
  E().gamemode = 1;
  Control().failViewTransform = 1;
  QueueTextItem(E().queues, RectF{0, 0, 10, 10}, 0, 0, 0xFFFFFFFF, "t");
  EXPECT_EQ(RenderFrame(E()), 0);
  EXPECT_NE(std::string(E().ListLog).find("\nFailed to set View Transform."), std::string::npos);
  EXPECT_EQ(Rec().presents, 1);
  EXPECT_EQ(Rec().endScenes, 2);
  EXPECT_EQ(E().queues.textCount, 1);
  EXPECT_EQ(E().frameCounter, 5);
}

TEST_F(RenderFrameTest, AScreenshotIsWrittenForTheAskedFrame) {
  std::string folder = MakeTempFolder("render-shot");
  std::string path = folder + "/shot.png";
  TheRunState().screenshotPath = path.c_str();
  E().infoPanelShown = 1;
  ASSERT_EQ(RenderFrame(E()), 0);
  std::string png = ReadFile(path);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height in the header, big-endian.
  auto word = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(word(16), 800u);
  EXPECT_EQ(word(20), 600u);
}

// The player's request is the Engine's: one asked for before a reset is not taken in the
// first frame after it, and one asked for after it is.
TEST_F(RenderFrameTest, AResetForgetsTheScreenshotThePlayerAskedFor) {
  ScopedFolder inFolder{MakeTempFolder("render-player-shot")};
  struct stat info;
  RequestPlayerScreenshot(E());
  StartGuiEngine();
  ASSERT_EQ(RenderFrame(E()), 0);
  EXPECT_NE(stat("Screenshots", &info), 0) << "a screenshot asked for before the reset";
  RequestPlayerScreenshot(E());
  ASSERT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(stat("Screenshots", &info), 0);
}
}  // namespace
