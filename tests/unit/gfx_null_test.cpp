// The null graphics device: what it records of a frame, and each way it can be told to fail.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/gfx_null.h"

namespace {

// Drives the null graphics device through its function table, then compares what it recorded with
// what was asked of it. The device, its control block and its recording are shared state that
// outlives a single test, so the fixture resets them first and then holds one pointer to each:
// calls go to the table, failures are set through the control block, results are read from the
// recording. One test follows a whole frame, two check kept state and buffer limits, and the last
// two make calls fail, by switch or by count.
GfxPresentParams Params(int32_t width, int32_t height) {
  GfxPresentParams p;
  memset(&p, 0, sizeof p);
  p.backBufferWidth = width;
  p.backBufferHeight = height;
  p.backBufferCount = 1;
  p.enableAutoDepthStencil = 1;
  p.autoDepthStencilFormat = kFormatD16;
  return p;
}

GfxMatrix Filled(float base) {
  GfxMatrix m;
  // Gives sixteen different values row by row, so Filled(100) has 111 at m[2][3]. A transposed
  // matrix, or one stored under the wrong kind, then compares unequal.
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = base + (float)i;
  return m;
}

class NullGfx : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first in each test: switches, counts and ordinals left by an earlier test would
    // otherwise carry over into this one.
    NullGfxReset();
    gfx = NullGfxDevice();
    control = NullGfxGetControl();
    rec = NullGfxGetRecording();
  }
  // Interface and device as start-up makes them.
  void StartDevice(int32_t width = 800, int32_t height = 600) {
    ASSERT_EQ(gfx->CreateInterface(kGfxSdkVersion), kGfxOk);
    GfxPresentParams p = Params(width, height);
    // The 1 asks for hardware vertex processing; the parameter test reads it back from the
    // recording.
    ASSERT_EQ(gfx->CreateDevice(&window, 1, &p), kGfxOk);
  }
  const GfxDevice* gfx = nullptr;
  NullGfxControl* control = nullptr;
  const NullGfxRecording* rec = nullptr;
  // Only its address is used, as the window handle given to CreateDevice; the value is never read.
  int window = 0;
};

// What the frame of RecordsOneFrameAndStartsTheNextAfresh recorded: the clear, the scene,
// the mesh subset, the two strips, the two texts (the long one cut) and the textures set.
void ExpectTheRecordedFrame(const NullGfxFrame& f, const GfxMesh* mesh, const GfxTexture* texture,
                            const GfxVertexBuffer* front, const GfxFont* font1) {
  EXPECT_EQ(f.clearCount, 1);
  EXPECT_EQ(f.clears[0].flags, kClearTarget | kClearZBuffer);
  EXPECT_EQ(f.clears[0].colour, 0xFF000037u);
  EXPECT_EQ(f.beginScenes, 1);
  EXPECT_EQ(f.endScenes, 1);
  EXPECT_EQ(f.presents, 1);
  // Counts are asserted before their entries are read, so a missing draw ends the helper here and
  // stale entries are not compared.
  ASSERT_EQ(f.subsetCount, 1);
  EXPECT_EQ(f.subsets[0].mesh, mesh);
  EXPECT_EQ(f.subsets[0].subset, 1u);
  EXPECT_EQ(f.subsets[0].texture, texture);
  EXPECT_EQ(f.subsets[0].material.diffuse[3], 0.5f);
  ASSERT_EQ(f.stripCount, 2);
  // Ordinals count from zero in order of creation. The world buffer was made first, hence 0, and
  // the second font is 1.
  EXPECT_EQ(f.strips[0].bufferOrdinal, 0);
  EXPECT_EQ(f.strips[0].firstVertex, 4);
  EXPECT_EQ(f.strips[0].triangles, 2);
  EXPECT_EQ(f.strips[0].texture, texture);
  EXPECT_EQ(f.strips[1].buffer, front);
  // Each draw records the texture current at that moment. SetTexture(nullptr) came between the two
  // strips, so the first has the texture and the second has none.
  EXPECT_EQ(f.strips[1].texture, nullptr);
  ASSERT_EQ(f.textCount, 2);
  // The length is that of the whole string, 150, although the stored copy is cut to
  // kNullTextChars. A cut text can be told by comparing the two.
  EXPECT_EQ(f.texts[0].length, 150);
  EXPECT_EQ(strlen(f.texts[0].text), (size_t)kNullTextChars);
  EXPECT_EQ(f.texts[0].fontOrdinal, 0);
  EXPECT_EQ(f.texts[0].fontHeight, 23);
  EXPECT_EQ(f.texts[0].format, kTextCenter);
  EXPECT_EQ(f.texts[0].colour, 0xAAFFFFFFu);
  EXPECT_EQ(f.texts[0].right, 3);
  EXPECT_STREQ(f.texts[1].text, "a\nb");
  EXPECT_EQ(f.texts[1].font, font1);
  ASSERT_EQ(f.textureSetCount, 2);
  // Setting no texture is recorded as a set too, which is why the count is 2.
  EXPECT_EQ(f.texturesSet[1], nullptr);
}

TEST_F(NullGfx, RecordsOneFrameAndStartsTheNextAfresh) {
  StartDevice();
  GfxVertexBuffer* world = gfx->CreateVertexBuffer(180000, kFvfWorldVertex);
  GfxVertexBuffer* front = gfx->CreateVertexBuffer(11200, kFvfScreenVertex);
  ASSERT_NE(world, nullptr);
  ASSERT_NE(front, nullptr);
  uint8_t pixels[16] = {};
  DecodedImage image{2, 2, pixels};
  GfxTexture* texture = gfx->CreateTexture(&image);
  MeshVertex vertices[3] = {};
  uint32_t indices[3] = {0, 1, 2};
  MeshSubset subsets[2] = {};
  subsets[1].material.diffuse[3] = 0.5f;
  MeshData meshData{vertices, 3, indices, 3, subsets, 2};
  GfxMesh* mesh = gfx->CreateMesh(&meshData);
  GfxFont* font0 = gfx->CreateFont(23, 8, 400, "Arial");
  GfxFont* font1 = gfx->CreateFont(16, 7, 400, "Arial");
  ASSERT_NE(font1, nullptr);
  EXPECT_EQ(NullGfxFont(font1)->ordinal, 1);
  EXPECT_STREQ(NullGfxFont(font1)->face, "Arial");
  EXPECT_EQ(NullGfxTexture(texture)->width, 2);
  EXPECT_EQ(NullGfxMesh(mesh)->subsetCount, 2u);
  // Compared as a difference, so the test does not depend on where the counter stands when it
  // begins.
  const int64_t presentedBefore = FramesPresented();

  EXPECT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000037, 1.0f, 0), kGfxOk);
  EXPECT_EQ(gfx->BeginScene(), kGfxOk);
  gfx->SetTexture(texture);
  gfx->SetMaterial(&subsets[1].material);
  EXPECT_EQ(gfx->DrawSubset(mesh, 1), kGfxOk);
  EXPECT_EQ(gfx->DrawStrip(world, 4, 2), kGfxOk);
  gfx->SetTexture(nullptr);
  // A screen vertex is 28 bytes, so 11200 bytes hold 400. Two triangles in a strip read four
  // vertices, here 396 to 399.
  EXPECT_EQ(gfx->DrawStrip(front, 396, 2), kGfxOk);  // the last quad of the buffer
  std::string longText(150, 'x');
  EXPECT_EQ(gfx->DrawText(font0, longText.c_str(), 1, 2, 3, 4, kTextCenter, 0xAAFFFFFF), 23);
  // The result is the height of the text, lines times font height: "a\nb" is two lines of 16, so
  // 32. The 150 characters above have no line break and give one line of 23.
  EXPECT_EQ(gfx->DrawText(font1, "a\nb", 0, 0, 0, 0, kTextNoClip, 0xFFFFFFFF), 32);
  EXPECT_EQ(gfx->EndScene(), kGfxOk);
  EXPECT_EQ(gfx->Present(), kGfxOk);

  // A failed ASSERT inside a helper returns only from that helper; the wrapper makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(ExpectTheRecordedFrame(rec->frame, mesh, texture, front, font1));
  EXPECT_EQ(FramesPresented(), presentedBefore + 1);

  // The next frame's first call empties the record; the totals go on.
  EXPECT_EQ(gfx->Clear(kClearTarget, 0xFF000000, 1.0f, 0), kGfxOk);
  EXPECT_EQ(rec->frame.clearCount, 1);
  EXPECT_EQ(rec->frame.stripCount, 0);
  EXPECT_EQ(rec->frame.textCount, 0);
  // Totals run across frames: two clears so far, but one present, because the second frame has not
  // been presented.
  EXPECT_EQ(rec->clears, 2);
  EXPECT_EQ(rec->strips, 2);
  EXPECT_EQ(rec->presents, 1);

  gfx->ReleaseFont(font0);
  gfx->ReleaseFont(font1);
  gfx->ReleaseMesh(mesh);
  gfx->ReleaseTexture(texture);
  gfx->ReleaseVertexBuffer(world);
  gfx->ReleaseVertexBuffer(front);
  EXPECT_EQ(rec->liveFonts + rec->liveMeshes + rec->liveTextures + rec->liveBuffers, 0);
}

TEST_F(NullGfx, KeepsTransformsViewportStatesAndParams) {
  GfxMatrix m;
  // Called before any interface or device exists, so transforms must be readable from the reset
  // alone.
  gfx->GetTransform(kTransformView, &m);
  EXPECT_EQ(m.m[0][0], 1.0f);  // identity before anything is set
  EXPECT_EQ(m.m[0][1], 0.0f);
  StartDevice(640, 480);
  EXPECT_EQ(rec->createParams.backBufferWidth, 640);
  EXPECT_EQ(rec->window, &window);
  EXPECT_EQ(rec->hardwareVertexProcessing, 1);
  const int32_t kinds[] = {kTransformWorld, kTransformView, kTransformProjection};
  for (int k = 0; k < 3; ++k) {
    GfxMatrix set = Filled(100.0f * (float)k);
    ASSERT_EQ(gfx->SetTransform(kinds[k], &set), kGfxOk);
  }
  // Reads start only after all three kinds are set. A device keeping a single matrix would hand
  // back the last one, based on 200, for each kind.
  for (int k = 0; k < 3; ++k) {
    GfxMatrix got, want = Filled(100.0f * (float)k);
    gfx->GetTransform(kinds[k], &got);
    EXPECT_EQ(memcmp(&got, &want, sizeof got), 0) << "kind " << kinds[k];
  }
  GfxViewport vp;
  gfx->GetViewport(&vp);
  EXPECT_EQ(vp.x, 0);
  EXPECT_EQ(vp.y, 0);
  EXPECT_EQ(vp.width, 640);
  EXPECT_EQ(vp.height, 480);
  EXPECT_EQ(vp.minZ, 0.0f);
  EXPECT_EQ(vp.maxZ, 1.0f);
  GfxPresentParams p = Params(1024, 768);
  // Reset alone must resize the viewport; nothing here sets it directly.
  EXPECT_EQ(gfx->Reset(&p), kGfxOk);
  gfx->GetViewport(&vp);
  EXPECT_EQ(vp.width, 1024);
  EXPECT_EQ(rec->resetParams.backBufferHeight, 768);

  EXPECT_EQ(gfx->SetRenderState(kRsCullMode, kCullCounterClockwise), kGfxOk);
  EXPECT_EQ(gfx->SetTextureStageState(0, kTssAlphaOp, kOpModulate), kGfxOk);
  ASSERT_EQ(rec->stateCallCount, 2);
  // Both kinds of state call share one list in call order. Stage -1 marks a render state, while a
  // texture stage state carries its real stage.
  EXPECT_EQ(rec->stateCalls[0].stage, -1);
  EXPECT_EQ(rec->stateCalls[0].state, kRsCullMode);
  EXPECT_EQ(rec->stateCalls[0].value, 3u);
  EXPECT_EQ(rec->stateCalls[1].stage, 0);
  EXPECT_EQ(rec->stateCalls[1].state, kTssAlphaOp);
}

TEST_F(NullGfx, LockHandsOutTheBufferAndRefusesMoreThanItHolds) {
  StartDevice();
  // 112 bytes are four screen vertices of 28, one quad. A strip of two triangles therefore fits
  // from vertex 0 and from no later one.
  GfxVertexBuffer* mouse = gfx->CreateVertexBuffer(112, kFvfScreenVertex);
  ASSERT_NE(mouse, nullptr);
  uint8_t* p = (uint8_t*)gfx->Lock(mouse, 112);
  ASSERT_NE(p, nullptr);
  memset(p, 0xAB, 112);
  gfx->Unlock(mouse);
  // The last byte of the 112 shows that the locked pointer wrote to the buffer's own storage over
  // its full length.
  EXPECT_EQ(NullGfxBuffer(mouse)->data[111], 0xAB);
  EXPECT_EQ(NullGfxBuffer(mouse)->lockedBytes, 112u);
  EXPECT_EQ(gfx->Lock(mouse, 113), nullptr);
  EXPECT_EQ(gfx->DrawStrip(mouse, 0, 2), kGfxOk);
  EXPECT_EQ(gfx->DrawStrip(mouse, 1, 2), kGfxFail);  // would read a fifth vertex
  EXPECT_EQ(gfx->CreateVertexBuffer(100, 0x42), nullptr);
  gfx->ReleaseVertexBuffer(mouse);
}

// One row per switch: what to set, the call that must then fail, and the same call
// succeeding once the switch is clear.
struct FailureCase {
  const char* name;
  std::function<void(NullGfxControl*)> set;
  // Rows whose device call returns a pointer turn null into kGfxFail, so one loop can judge every
  // row. The call runs twice per row and has to release whatever it creates.
  std::function<int32_t(const GfxDevice*)> call;  // kGfxOk or a failure
};

int32_t CreateDeviceWith(const GfxDevice* gfx, int32_t hardware) {
  GfxPresentParams p = Params(800, 600);
  int w = 0;
  // The code is saved before the release, which runs whether or not creation succeeded.
  int32_t r = gfx->CreateDevice(&w, hardware, &p);
  gfx->ReleaseDevice();
  return r;
}

// Fails when the first buffer locks and the third does not.
int32_t LockFirstAndThird(const GfxDevice* gfx) {
  GfxVertexBuffer* buffers[3];
  // The failure mask goes by ordinal, so these must be the first three buffers made since the
  // reset: bit 2 then names buffers[2].
  for (auto& b : buffers) b = gfx->CreateVertexBuffer(112, kFvfScreenVertex);
  bool first = gfx->Lock(buffers[0], 112) != nullptr, third = gfx->Lock(buffers[2], 112) != nullptr;
  for (auto& b : buffers) gfx->ReleaseVertexBuffer(b);
  // Any other pattern returns kGfxOk. If the switch blocked the first buffer too, the pass
  // expecting a failure would catch it.
  return first && !third ? kGfxFail : kGfxOk;
}

const FailureCase kFailureCases[] = {
    {"interface", [](NullGfxControl* c) { c->failInterface = 1; },
     [](const GfxDevice* g) { return g->CreateInterface(kGfxSdkVersion); }},
    {"multisample", [](NullGfxControl* c) { c->refuseMultiSample = 1; },
     [](const GfxDevice* g) { return g->CheckMultiSample(22, 1, 2); }},
    {"hardware processing", [](NullGfxControl* c) { c->refuseHardwareVertexProcessing = 1; },
     [](const GfxDevice* g) { return CreateDeviceWith(g, 1); }},
    {"software processing", [](NullGfxControl* c) { c->refuseSoftwareVertexProcessing = 1; },
     [](const GfxDevice* g) { return CreateDeviceWith(g, 0); }},
    {"second vertex buffer", [](NullGfxControl* c) { c->failVertexBufferMask = 1u << 1; },
     [](const GfxDevice* g) {
       // Bit 1 of the mask names the second buffer, b. Its neighbours a and c must still be
       // created, or the row returns kGfxOk and the pass with the switch set fails.
       GfxVertexBuffer* a = g->CreateVertexBuffer(20, kFvfWorldVertex);
       GfxVertexBuffer* b = g->CreateVertexBuffer(28, kFvfScreenVertex);
       GfxVertexBuffer* c = g->CreateVertexBuffer(28, kFvfScreenVertex);
       int32_t r = a != nullptr && c != nullptr && b == nullptr ? kGfxFail : kGfxOk;
       g->ReleaseVertexBuffer(a);
       g->ReleaseVertexBuffer(b);
       g->ReleaseVertexBuffer(c);
       return r;
     }},
    {"lock of the third buffer", [](NullGfxControl* c) { c->failLockMask = 1u << 2; },
     [](const GfxDevice* g) { return LockFirstAndThird(g); }},
    {"begin scene", [](NullGfxControl* c) { c->failBeginScene = 1; },
     [](const GfxDevice* g) { return g->BeginScene(); }},
    {"view transform", [](NullGfxControl* c) { c->failViewTransform = 1; },
     [](const GfxDevice* g) {
       GfxMatrix m = Filled(1.0f);
       if (g->SetTransform(kTransformWorld, &m) != kGfxOk) return kGfxOk;  // only the view fails
       return g->SetTransform(kTransformView, &m);
     }},
    {"reset", [](NullGfxControl* c) { c->failReset = 1; },
     [](const GfxDevice* g) {
       GfxPresentParams p = Params(800, 600);
       return g->Reset(&p);
     }},
    {"draw subset", [](NullGfxControl* c) { c->failDrawSubset = 1; },
     [](const GfxDevice* g) {
       MeshVertex v[1] = {};
       // The mesh has no subsets, yet drawing subset 0 must succeed with the switch clear; the row
       // relies on the null device accepting that.
       MeshData data{v, 1, nullptr, 0, nullptr, 0};
       GfxMesh* mesh = g->CreateMesh(&data);
       int32_t r = g->DrawSubset(mesh, 0);
       g->ReleaseMesh(mesh);
       return r;
     }},
    {"texture", [](NullGfxControl* c) { c->failCreateTexture = 1; },
     [](const GfxDevice* g) {
       uint8_t px[4] = {};
       DecodedImage image{1, 1, px};
       GfxTexture* t = g->CreateTexture(&image);
       g->ReleaseTexture(t);
       return t != nullptr ? kGfxOk : kGfxFail;
     }},
    {"font", [](NullGfxControl* c) { c->failCreateFont = 1; },
     [](const GfxDevice* g) {
       GfxFont* f = g->CreateFont(7, 4, 400, "Arial");
       g->ReleaseFont(f);
       return f != nullptr ? kGfxOk : kGfxFail;
     }},
};

TEST_F(NullGfx, EachSwitchFailsItsCallAndOnlyThat) {
  for (const FailureCase& fc : kFailureCases) {
    SCOPED_TRACE(fc.name);
    // The pointers taken in SetUp stay in use after this, so a reset has to clear the state in
    // place.
    NullGfxReset();
    StartDevice();
    // Run first with the switch clear, to prove that the later failure comes from the switch and
    // not from the call itself.
    EXPECT_EQ(fc.call(gfx), kGfxOk) << "succeeds with the switch clear";
    NullGfxReset();
    StartDevice();
    // Set only after start-up, since switches such as failInterface would make StartDevice itself
    // fail.
    fc.set(control);
    EXPECT_NE(fc.call(gfx), kGfxOk) << "fails with the switch set";
  }
}

TEST_F(NullGfx, CountedFailuresRunOut) {
  StartDevice();
  // Each failing call uses up one of its own kind: with 2, the first two render state calls fail
  // and the third succeeds. The stage count runs down separately.
  control->renderStateFailures = 2;
  control->stageStateFailures = 1;
  int32_t stateResults[3], stageResults[2];
  for (int32_t& r : stateResults) r = gfx->SetRenderState(kRsLighting, 0);
  for (int32_t& r : stageResults) r = gfx->SetTextureStageState(0, kTssAlphaArg1, kArgTexture);
  EXPECT_EQ(stateResults[0], kGfxFail);
  EXPECT_EQ(stateResults[1], kGfxFail);
  EXPECT_EQ(stateResults[2], kGfxOk);
  EXPECT_EQ(stageResults[0], kGfxFail);
  EXPECT_EQ(stageResults[1], kGfxOk);
  // Failed calls are recorded as well, together with the result they returned.
  EXPECT_EQ(rec->stateCalls[1].result, kGfxFail);

  // Lost answers are used up before the not-reset ones: two lost, one not reset, then success from
  // the fourth call on.
  control->lostCalls = 2;
  control->notResetCalls = 1;
  const int32_t expected[] = {kGfxDeviceLost, kGfxDeviceLost, kGfxDeviceNotReset, kGfxOk, kGfxOk};
  for (int32_t want : expected) EXPECT_EQ(gfx->TestCooperativeLevel(), want);
  // Counts every call, including the three that reported a failure.
  EXPECT_EQ(rec->cooperativeCalls, 5);
}

}  // namespace
