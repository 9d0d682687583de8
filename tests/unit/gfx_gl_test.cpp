// The OpenGL device, checked by reading back what it drew: clear colours, screen quads,
// world geometry under left-handed matrices, culling, the alpha test and blending, text.
// Runs on any GL 3.3 driver (Mesa's software one with SDL_VIDEODRIVER=offscreen); skipped
// when no context can be made. Set PELLIX_GFX_TEST_PNG to a folder to keep the pictures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/gl_device_parts.h"
#include "render_test_support.h"

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr uint32_t kBackground = 0xFF000037;

struct WorldV {
  float x, y, z, u, v;
};
static_assert(sizeof(ScreenV) == 28 && sizeof(WorldV) == 20, "vertex layouts of the device");

// GLM keeps column-vector matrices column by column, which is the row-vector matrix row
// by row: the engine's form is the same sixteen floats.
GfxMatrix RowForm(const glm::mat4& m) {
  GfxMatrix r;
  memcpy(r.m, &m[0][0], sizeof r.m);
  return r;
}

GfxMatrix ViewLH(glm::vec3 eye, glm::vec3 at) { return RowForm(glm::lookAtLH(eye, at, glm::vec3(0, 1, 0))); }
GfxMatrix ProjectionLH(float aspect) {
  return RowForm(glm::perspectiveLH_ZO(glm::pi<float>() / 4.0f, aspect, 1.0f, 100.0f));
}

// Where a world point lands on screen, the way the engine projects: p * W * V * P,
// divided by w, then x = (ndc.x + 1) / 2 * width and y = (1 - ndc.y) / 2 * height.
glm::vec2 Project(const GfxMatrix& view, const GfxMatrix& proj, glm::vec3 p) {
  float in[4] = {p.x, p.y, p.z, 1.0f}, mid[4] = {}, out[4] = {};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) mid[j] += in[i] * view.m[i][j];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) out[j] += mid[i] * proj.m[i][j];
  return {(out[0] / out[3] + 1.0f) / 2.0f * kW, (1.0f - out[1] / out[3]) / 2.0f * kH};
}

class GlGfx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!StartOffscreenVideo() || !device.Open("gfx test", kW, kH, Params(kW, kH, 0))) return;
    gfx = device.gfx;
    world = gfx->CreateVertexBuffer(180000, kFvfWorldVertex);
    front = gfx->CreateVertexBuffer(11200, kFvfScreenVertex);
    ready = world != nullptr && front != nullptr;
  }
  static void TearDownTestSuite() {
    if (gfx != nullptr) {
      gfx->ReleaseVertexBuffer(world);
      gfx->ReleaseVertexBuffer(front);
    }
    device.Close();
    SDL_Quit();
    gfx = nullptr;
    ready = false;
  }
  void SetUp() override {
    if (!ready) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    EngineStates();
    GfxMatrix identity = RowForm(glm::mat4(1.0f));
    gfx->SetTransform(kTransformWorld, &identity);
    gfx->SetTransform(kTransformView, &identity);
    gfx->SetTransform(kTransformProjection, &identity);
    gfx->SetTexture(nullptr);
    pixels.assign((size_t)kW * kH * 4, 0);
  }

  static GfxPresentParams Params(int32_t w, int32_t h, int32_t samples) {
    return GlTestParams(w, h, samples, true);
  }
  // The states device start-up sets.
  static void EngineStates() {
    const uint32_t rs[][2] = {{kRsCullMode, kCullCounterClockwise},
                              {kRsLighting, 0},
                              {kRsAlphaTestEnable, 1},
                              {kRsAlphaRef, 1},
                              {kRsAlphaFunc, kCmpGreaterEqual},
                              {kRsDestBlend, kBlendInvSrcAlpha},
                              {kRsAlphaBlendEnable, 1}};
    for (auto& s : rs) ASSERT_EQ(gfx->SetRenderState((int32_t)s[0], s[1]), kGfxOk);
    ASSERT_EQ(gfx->SetTextureStageState(0, kTssAlphaOp, kOpModulate), kGfxOk);
    ASSERT_EQ(gfx->SetTextureStageState(0, kTssAlphaArg1, kArgTexture), kGfxOk);
    ASSERT_EQ(gfx->SetTextureStageState(0, kTssAlphaArg2, kArgDiffuse), kGfxOk);
  }
  static GfxTexture* SolidTexture(int32_t w, int32_t h, const uint8_t rgba[4]) {
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = rgba[i % 4];
    DecodedImage image{w, h, px.data()};
    return gfx->CreateTexture(&image);
  }
  void Begin() {
    ASSERT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, kBackground, 1.0f, 0), kGfxOk);
    ASSERT_EQ(gfx->BeginScene(), kGfxOk);
  }
  // Quads as the engine queues them: bottom-left, top-left, bottom-right, top-right.
  void DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t colour = 0xFFFFFFFF) {
    ScreenV q[4] = {{x0, y1, 0, 1, colour, 0, 1},
                    {x0, y0, 0, 1, colour, 0, 0},
                    {x1, y1, 0, 1, colour, 1, 1},
                    {x1, y0, 0, 1, colour, 1, 0}};
    void* p = gfx->Lock(front, sizeof q);
    ASSERT_NE(p, nullptr);
    memcpy(p, q, sizeof q);
    gfx->Unlock(front);
    ASSERT_EQ(gfx->DrawStrip(front, 0, 2), kGfxOk);
  }
  void Finish(const char* name) {
    ASSERT_EQ(gfx->EndScene(), kGfxOk);
    ASSERT_EQ(gfx->ReadPixels(pixels.data(), kW, kH), kGfxOk);
    ASSERT_EQ(gfx->Present(), kGfxOk);
    if (const char* dir = getenv("PELLIX_GFX_TEST_PNG")) {
      std::string path = std::string(dir) + "/" + name + ".png";
      stbi_write_png(path.c_str(), kW, kH, 4, pixels.data(), kW * 4);
    }
  }
  Rgb At(int x, int y) const {
    const uint8_t* p = &pixels[((size_t)y * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Is(Rgb c, int r, int g, int b, int tolerance = 2) {
    return abs(c.r - r) <= tolerance && abs(c.g - g) <= tolerance && abs(c.b - b) <= tolerance;
  }
  bool IsBackground(int x, int y) const { return Is(At(x, y), 0, 0, 0x37, 0); }
  // Bounding box of the pixels that differ from the background, within a rectangle.
  bool InkBox(int l, int t, int r, int b, int box[4]) const {
    box[0] = r, box[1] = b, box[2] = l - 1, box[3] = t - 1;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        if (IsBackground(x, y)) continue;
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
    return box[2] >= box[0];
  }

  static GlTestWindow device;
  static const GfxDevice* gfx;
  static GfxVertexBuffer* world;
  static GfxVertexBuffer* front;
  static bool ready;
  std::vector<uint8_t> pixels;
};

GlTestWindow GlGfx::device;
const GfxDevice* GlGfx::gfx = nullptr;
GfxVertexBuffer* GlGfx::world = nullptr;
GfxVertexBuffer* GlGfx::front = nullptr;
bool GlGfx::ready = false;

TEST_F(GlGfx, ClearsToTheColourAndReportsTheBackBuffer) {
  Begin();
  Finish("clear");
  EXPECT_TRUE(Is(At(0, 0), 0, 0, 0x37, 0));
  EXPECT_TRUE(Is(At(kW - 1, kH - 1), 0, 0, 0x37, 0));
  EXPECT_EQ(pixels[3], 255);
  GfxViewport vp;
  gfx->GetViewport(&vp);
  EXPECT_EQ(vp.width, kW);
  EXPECT_EQ(vp.height, kH);
  EXPECT_EQ(vp.maxZ, 1.0f);
}

TEST_F(GlGfx, ScreenQuadCoversItsPixelsOnly) {
  const uint8_t red[4] = {255, 0, 0, 255};
  GfxTexture* t = SolidTexture(4, 4, red);
  ASSERT_NE(t, nullptr);
  Begin();
  gfx->SetTexture(t);
  DrawScreenQuad(100, 100, 200, 200);
  Finish("screen_quad");
  const int inside[][2] = {{100, 100}, {199, 100}, {100, 199}, {199, 199}, {150, 150}};
  const int outside[][2] = {{99, 150}, {200, 150}, {150, 99}, {150, 200}, {300, 300}};
  for (auto& p : inside) EXPECT_TRUE(Is(At(p[0], p[1]), 255, 0, 0)) << p[0] << "," << p[1];
  for (auto& p : outside) EXPECT_TRUE(IsBackground(p[0], p[1])) << p[0] << "," << p[1];
  gfx->ReleaseTexture(t);
}

TEST_F(GlGfx, WorldQuadLandsWhereTheLeftHandedProjectionPutsIt) {
  GfxMatrix view = ViewLH({1.0f, 2.0f, -6.0f}, {0.5f, 0.0f, 4.0f});
  GfxMatrix proj = ProjectionLH((float)kW / kH);
  ASSERT_EQ(gfx->SetTransform(kTransformView, &view), kGfxOk);
  ASSERT_EQ(gfx->SetTransform(kTransformProjection, &proj), kGfxOk);
  // A quad standing across x and y at z 4, wound as the engine queues quads.
  const glm::vec3 bl(-2, -1, 4), tl(-2, 1.5f, 4), br(3, -1, 4), tr(3, 1.5f, 4);
  WorldV q[4] = {
      {bl.x, bl.y, bl.z, 0, 1}, {tl.x, tl.y, tl.z, 0, 0}, {br.x, br.y, br.z, 1, 1}, {tr.x, tr.y, tr.z, 1, 0}};
  void* p = gfx->Lock(world, sizeof q);
  ASSERT_NE(p, nullptr);
  memcpy(p, q, sizeof q);
  gfx->Unlock(world);
  Begin();
  ASSERT_EQ(gfx->DrawStrip(world, 0, 2), kGfxOk);
  Finish("world_quad");
  // Each corner: a pixel 3 inside (towards the quad's centre) is drawn white, 3 outside not.
  const glm::vec3 corners[] = {bl, tl, br, tr};
  glm::vec2 centre = Project(view, proj, {0.5f, 0.25f, 4});
  for (const glm::vec3& c : corners) {
    glm::vec2 s = Project(view, proj, c);
    glm::vec2 toCentre = glm::normalize(centre - s) * 3.0f;
    glm::vec2 in = s + toCentre, out = s - toCentre;
    ASSERT_TRUE(in.x >= 0 && in.x < kW && in.y >= 0 && in.y < kH);
    EXPECT_TRUE(Is(At((int)in.x, (int)in.y), 255, 255, 255)) << "inside " << in.x << "," << in.y;
    EXPECT_TRUE(IsBackground((int)out.x, (int)out.y)) << "outside " << out.x << "," << out.y;
  }
}

TEST_F(GlGfx, CullsCounterClockwiseTrianglesAsSeenOnScreen) {
  // Screen y grows downwards: (0,0) (100,0) (0,100) runs clockwise as seen.
  struct Case {
    const char* name;
    float ox;
    bool clockwise, drawn;
  } cases[] = {{"clockwise", 100, true, true}, {"counter-clockwise", 400, false, false}};
  Begin();
  for (const Case& c : cases) {
    float x[3] = {c.ox, c.ox + 100, c.ox}, y[3] = {100, 100, 200};
    if (!c.clockwise) std::swap(x[1], x[2]), std::swap(y[1], y[2]);
    ScreenV v[3];
    for (int i = 0; i < 3; ++i) v[i] = {x[i], y[i], 0, 1, 0xFFFFFFFF, 0, 0};
    void* p = gfx->Lock(front, sizeof v);
    ASSERT_NE(p, nullptr);
    memcpy(p, v, sizeof v);
    gfx->Unlock(front);
    ASSERT_EQ(gfx->DrawStrip(front, 0, 1), kGfxOk);
  }
  // The same through the world path: a triangle facing the camera clockwise, and one
  // wound the other way.
  GfxMatrix view = ViewLH({0, 0, -5}, {0, 0, 0});
  GfxMatrix proj = ProjectionLH((float)kW / kH);
  gfx->SetTransform(kTransformView, &view);
  gfx->SetTransform(kTransformProjection, &proj);
  WorldV w[6] = {{-1.5f, -1.5f, 0, 0, 0}, {-1.5f, -0.5f, 0, 0, 0}, {-0.5f, -1.5f, 0, 0, 0},
                 {0.5f, -1.5f, 0, 0, 0},  {1.5f, -1.5f, 0, 0, 0},  {0.5f, -0.5f, 0, 0, 0}};
  void* p = gfx->Lock(world, sizeof w);
  ASSERT_NE(p, nullptr);
  memcpy(p, w, sizeof w);
  gfx->Unlock(world);
  ASSERT_EQ(gfx->DrawStrip(world, 0, 1), kGfxOk);
  ASSERT_EQ(gfx->DrawStrip(world, 3, 1), kGfxOk);
  Finish("culling");
  for (const Case& c : cases) {
    EXPECT_EQ(!IsBackground((int)c.ox + 20, 120), c.drawn) << c.name;
  }
  glm::vec2 cw = Project(view, proj, {-1.2f, -1.2f, 0}), ccw = Project(view, proj, {0.8f, -1.2f, 0});
  EXPECT_FALSE(IsBackground((int)cw.x, (int)cw.y)) << "world clockwise";
  EXPECT_TRUE(IsBackground((int)ccw.x, (int)ccw.y)) << "world counter-clockwise";
}

TEST_F(GlGfx, AlphaTestAndBlendKeepTheColourKeyedBackground) {
  // Four columns each: opaque red, colour-keyed transparent black, half-alpha green.
  std::vector<uint8_t> px(12 * 4 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      uint8_t* p = &px[((size_t)y * 12 + x) * 4];
      if (x < 4) p[0] = 255, p[3] = 255;
      if (x >= 8) p[1] = 200, p[3] = 128;
    }
  DecodedImage image{12, 4, px.data()};
  GfxTexture* t = gfx->CreateTexture(&image);
  ASSERT_NE(t, nullptr);
  Begin();
  gfx->SetTexture(t);
  DrawScreenQuad(300, 300, 420, 340);  // ten pixels a texel
  Finish("alpha");
  EXPECT_TRUE(Is(At(315, 320), 255, 0, 0));
  EXPECT_TRUE(IsBackground(355, 320));
  // One times the source plus (1 - 128/255) times the background: the colour is added
  // whole, not weighted by its alpha.
  EXPECT_TRUE(Is(At(395, 320), 0, 200, 0x37 * 127 / 255, 2));
  gfx->ReleaseTexture(t);
}

// The variants of the fragment program and the plain, unblended opaque draws give the
// picture of the general program pixel for pixel: opaque and colour-keyed textures, a
// texture whose alpha runs from 0 to 255, translucent and opaque vertex colours, world
// strips, text, and the alpha test off, inverted and on again.
TEST_F(GlGfx, ShaderVariantsDrawThePictureOfTheGeneralProgram) {
  std::vector<uint8_t> ramp(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &ramp[((size_t)y * 16 + x) * 4];
      p[0] = (uint8_t)(x * 16), p[1] = (uint8_t)(255 - y * 16), p[2] = 90, p[3] = (uint8_t)(x * 17);
    }
  DecodedImage rampImage{16, 16, ramp.data()};
  GfxTexture* fading = gfx->CreateTexture(&rampImage);
  const uint8_t orange[4] = {250, 120, 20, 255};
  GfxTexture* solid = SolidTexture(8, 8, orange);
  GfxFont* font = gfx->CreateFont(16, 7, 400, "Arial");
  ASSERT_TRUE(fading != nullptr && solid != nullptr && font != nullptr);
  const WorldV strip[4] = {{-0.9f, -0.9f, 0.5f, 0, 1},
                           {-0.9f, -0.2f, 0.5f, 0, 0},
                           {-0.2f, -0.9f, 0.5f, 1, 1},
                           {-0.2f, -0.2f, 0.5f, 1, 0}};
  auto scene = [&](const char* name) {
    EngineStates();
    Begin();
    void* v = gfx->Lock(world, sizeof strip);
    ASSERT_NE(v, nullptr);
    memcpy(v, strip, sizeof strip);
    gfx->Unlock(world);
    int32_t row = 0;
    for (uint32_t colour : {0xFFFFFFFFu, 0x80FF8040u, 0x01FFFFFFu}) {
      for (GfxTexture* t : {solid, fading, (GfxTexture*)nullptr}) {
        gfx->SetTexture(t);
        const float x = 20.0f + (float)row * 60.0f;
        DrawScreenQuad(x, 20, x + 50, 200, colour);
        DrawScreenQuad(x + 25, 100, x + 75, 260, colour);  // over the one before
        ++row;
      }
    }
    gfx->SetTexture(solid);
    ASSERT_EQ(gfx->DrawStrip(world, 0, 2), kGfxOk);
    gfx->DrawText(font, "Variants", 40, 300, 400, 320, kTextLeft, 0xC0FFFF00);
    gfx->SetRenderState(kRsAlphaTestEnable, 0);
    gfx->SetTexture(fading);
    DrawScreenQuad(600, 20, 700, 200, 0xFFFFFFFF);
    gfx->SetRenderState(kRsAlphaTestEnable, 1);
    gfx->SetRenderState(kRsAlphaFunc, kCmpLess);
    gfx->SetRenderState(kRsAlphaRef, 128);
    DrawScreenQuad(650, 100, 780, 300, 0xFFFFFFFF);
    gfx->SetTexture(solid);
    DrawScreenQuad(600, 320, 700, 400, 0xFFFFFFFF);  // opaque, but the test drops it all
    gfx->SetRenderState(kRsAlphaRef, 1);
    gfx->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
    gfx->SetTexture(fading);
    DrawScreenQuad(420, 300, 560, 420, 0xFFFFFFFF);
    Finish(name);
  };
  GlSetShaderVariants(false);
  scene("variants_general");
  const std::vector<uint8_t> general = pixels;
  GlSetShaderVariants(true);
  scene("variants");
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != general[i];
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(Is(At(45, 60), 250, 120, 20, 0));  // the opaque texture as it is
  EXPECT_TRUE(IsBackground(620, 330));           // dropped by the inverted test
  gfx->ReleaseFont(font);
  gfx->ReleaseTexture(fading);
  gfx->ReleaseTexture(solid);
  EngineStates();
}

// Frames drawn straight into the window show the pixels the back buffer shows: quads on
// whole and half pixels, front and back faces, a world quad, clipped text and a quad's
// texture at one texel a pixel, read back the right way up. Only the texture's filtering
// may round apart by a level or two, as the window's frames sit a 256th of a pixel off.
TEST_F(GlGfx, FramesDrawnIntoTheWindowMatchTheBackBuffer) {
  std::vector<uint8_t> checks(32 * 32 * 4);
  for (size_t i = 0; i < checks.size(); i += 4) {
    const size_t p = i / 4;
    const bool on = ((p % 32) / 4 + (p / 32) / 4) % 2 == 0;
    checks[i] = on ? 240 : 20, checks[i + 1] = (uint8_t)(p % 32 * 8), checks[i + 2] = 60, checks[i + 3] = 255;
  }
  DecodedImage checksImage{32, 32, checks.data()};
  GfxTexture* t = gfx->CreateTexture(&checksImage);
  GfxFont* font = gfx->CreateFont(16, 7, 400, "Arial");
  ASSERT_TRUE(t != nullptr && font != nullptr);
  const WorldV quad[4] = {
      {0.1f, 0.1f, 0.5f, 0, 1}, {0.1f, 0.8f, 0.5f, 0, 0}, {0.8f, 0.1f, 0.5f, 1, 1}, {0.8f, 0.8f, 0.5f, 1, 0}};
  auto scene = [&](bool intoWindow, const char* name) {
    GlSetWindowDrawing(intoWindow);
    GfxPresentParams p = Params(kW, kH, 0);
    ASSERT_EQ(gfx->Reset(&p), kGfxOk);
    EngineStates();
    Begin();
    void* v = gfx->Lock(world, sizeof quad);
    ASSERT_NE(v, nullptr);
    memcpy(v, quad, sizeof quad);
    gfx->Unlock(world);
    gfx->SetTexture(t);
    ASSERT_EQ(gfx->DrawStrip(world, 0, 2), kGfxOk);
    DrawScreenQuad(10, 10, 42, 42);  // one texel a pixel
    gfx->SetTexture(nullptr);
    DrawScreenQuad(60, 10, 61, 200, 0xFFFF0000);  // a column one pixel wide
    DrawScreenQuad(70, 10, 200, 11, 0xFF00FF00);  // a row one pixel high
    DrawScreenQuad(70.5f, 20.5f, 120.5f, 70.5f, 0xFF0000FF);
    ScreenV back[4] = {{300, 10, 0, 1, 0xFFFFFFFF, 0, 0},
                       {300, 100, 0, 1, 0xFFFFFFFF, 0, 0},
                       {390, 10, 0, 1, 0xFFFFFFFF, 0, 0},
                       {390, 100, 0, 1, 0xFFFFFFFF, 0, 0}};  // wound the other way: culled
    v = gfx->Lock(front, sizeof back);
    ASSERT_NE(v, nullptr);
    memcpy(v, back, sizeof back);
    gfx->Unlock(front);
    ASSERT_EQ(gfx->DrawStrip(front, 0, 2), kGfxOk);
    gfx->DrawText(font, "Clipped text", 200, 300, 260, 312, kTextLeft, 0xFFFFFFFF);
    Finish(name);
  };
  scene(false, "window_back_buffer");
  const std::vector<uint8_t> backBuffer = pixels;
  scene(true, "window_direct");
  EXPECT_TRUE(gl::g_gl.direct || !gl::g_gl.software);
  int differing = 0, apart = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    differing += abs(pixels[i] - backBuffer[i]) > 2;
    apart = std::max(apart, abs(pixels[i] - backBuffer[i]));
  }
  EXPECT_EQ(differing, 0) << "largest difference " << apart;
  EXPECT_TRUE(Is(At(60, 100), 255, 0, 0, 0));
  EXPECT_TRUE(IsBackground(61, 100));
  EXPECT_TRUE(Is(At(100, 10), 0, 255, 0, 0));
  EXPECT_TRUE(IsBackground(100, 11));
  EXPECT_TRUE(IsBackground(350, 50));                 // the back face
  std::vector<uint8_t> corner((size_t)100 * 50 * 4);  // a part from the top-left
  ASSERT_EQ(gfx->ReadPixels(corner.data(), 100, 50), kGfxOk);
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 100; x += 3)
      ASSERT_EQ(memcmp(&corner[((size_t)y * 100 + x) * 4], &pixels[((size_t)y * kW + x) * 4], 4), 0)
          << x << "," << y;
  gfx->ReleaseFont(font);
  gfx->ReleaseTexture(t);
}

TEST_F(GlGfx, TextStaysInItsRectangleAndCentres) {
  GfxFont* font = gfx->CreateFont(23, 8, 400, "Arial");
  ASSERT_NE(font, nullptr);
  Begin();
  EXPECT_EQ(gfx->DrawText(font, "HELLO", 100, 100, 400, 123, kTextLeft, 0xFFFFFFFF), 23);
  EXPECT_EQ(gfx->DrawText(font, "HELLO", 0, 200, 800, 223, kTextCenter, 0xFFFFFFFF), 23);
  gfx->DrawText(font, "HELLO", 100, 300, 120, 323, kTextLeft, 0xFFFFFFFF);    // clipped at x 120
  gfx->DrawText(font, "HELLO", 100, 400, 120, 423, kTextNoClip, 0xFFFFFFFF);  // runs on past it
  gfx->DrawText(font, "AB\nCD", 500, 450, 700, 500, kTextLeft, 0xFFFFFFFF);   // two lines
  Finish("text");

  int box[4];
  ASSERT_TRUE(InkBox(0, 90, kW, 140, box));
  EXPECT_GE(box[0], 100);
  EXPECT_GE(box[1], 100);
  EXPECT_LT(box[3], 123);
  EXPECT_LT(box[2], 400);
  bool white = false;
  for (int y = box[1]; y <= box[3]; ++y)
    for (int x = box[0]; x <= box[2]; ++x) white = white || Is(At(x, y), 255, 255, 255, 0);
  EXPECT_TRUE(white);
  const int leftWidth = box[2] - box[0];

  ASSERT_TRUE(InkBox(0, 190, kW, 240, box));
  EXPECT_NEAR((box[0] + box[2]) / 2.0, 400.0, 3.0);
  EXPECT_EQ(box[2] - box[0], leftWidth);

  ASSERT_TRUE(InkBox(0, 290, kW, 340, box));
  EXPECT_LT(box[2], 120);
  ASSERT_TRUE(InkBox(0, 390, kW, 440, box));
  EXPECT_GT(box[2], 130);

  int first[4], second[4];
  ASSERT_TRUE(InkBox(490, 440, 710, 473, first));
  ASSERT_TRUE(InkBox(490, 473, 710, 510, second));
  EXPECT_NEAR(second[1] - first[1], 23, 1);
  EXPECT_NEAR(second[0], first[0], 2);
  gfx->ReleaseFont(font);
}

TEST_F(GlGfx, DrawSubsetDrawsOnlyThatSubsetWithTheTextureSet) {
  // Two quads with identity transforms (positions are clip coordinates), one per subset,
  // each wound clockwise as seen, as the mesh files are.
  MeshVertex v[8] = {};
  const float xs[2][2] = {{-0.8f, -0.2f}, {0.2f, 0.8f}};
  for (int q = 0; q < 2; ++q) {
    const float corner[4][2] = {{xs[q][0], -0.3f}, {xs[q][0], 0.3f}, {xs[q][1], -0.3f}, {xs[q][1], 0.3f}};
    for (int i = 0; i < 4; ++i) v[q * 4 + i] = {corner[i][0], corner[i][1], 0.5f, 0, 0, -1, 0.5f, 0.5f};
  }
  uint32_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  MeshSubset subsets[2] = {{0, 6, {}}, {6, 6, {}}};
  MeshData data{v, 8, indices, 12, subsets, 2};
  GfxMesh* mesh = gfx->CreateMesh(&data);
  ASSERT_NE(mesh, nullptr);
  uint32_t badIndices[3] = {0, 1, 8};
  MeshData bad{v, 8, badIndices, 3, subsets, 1};
  EXPECT_EQ(gfx->CreateMesh(&bad), nullptr);
  const uint8_t green[4] = {0, 255, 0, 255};
  GfxTexture* t = SolidTexture(2, 2, green);
  Begin();
  gfx->SetTexture(t);
  gfx->SetMaterial(&subsets[1].material);  // lighting is off: the material does not tint
  EXPECT_EQ(gfx->DrawSubset(mesh, 1), kGfxOk);
  EXPECT_EQ(gfx->DrawSubset(mesh, 5), kGfxOk);  // no such subset: nothing drawn
  Finish("mesh");
  EXPECT_TRUE(IsBackground(kW / 4, kH / 2));
  EXPECT_TRUE(Is(At(kW * 3 / 4, kH / 2), 0, 255, 0));
  gfx->ReleaseTexture(t);
  gfx->ReleaseMesh(mesh);
}

// A box of half size h about the origin, each side wound clockwise as seen from outside.
MeshData BoxMesh(std::vector<MeshVertex>* v, std::vector<uint32_t>* idx, MeshSubset* subset, float h) {
  const glm::vec3 sides[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                                 {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
  for (const auto& side : sides) {
    const glm::vec3 a = side[0], u = side[1], r = glm::cross(u, -a);
    const uint32_t first = (uint32_t)v->size();
    const float corner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const auto& c : corner) {
      const glm::vec3 p = h * (a + c[0] * r + c[1] * u);
      v->push_back({p.x, p.y, p.z, a.x, a.y, a.z, (c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx->push_back(first + k);
  }
  *subset = {0, (uint32_t)idx->size(), {}};
  return MeshData{v->data(), (uint32_t)v->size(), idx->data(), (uint32_t)idx->size(), subset, 1};
}

TEST_F(GlGfx, MeshesDrawnTogetherGiveThePictureOfDrawsOneByOne) {
  std::vector<MeshVertex> bv;
  std::vector<uint32_t> bi;
  MeshSubset bs;
  MeshData boxData = BoxMesh(&bv, &bi, &bs, 0.2f);
  GfxMesh* box = gfx->CreateMesh(&boxData);
  std::vector<MeshVertex> cv;
  std::vector<uint32_t> ci;
  MeshSubset cs;
  MeshData cubeData = BoxMesh(&cv, &ci, &cs, 0.6f);
  GfxMesh* cube = gfx->CreateMesh(&cubeData);
  // A floor with more vertices than a batch holds (only four of them used): drawn by itself.
  std::vector<MeshVertex> fv(140000, MeshVertex{0, 0, 0, 0, 1, 0, 0, 0});
  const float fc[4][2] = {{-30, 40}, {30, 40}, {30, -10}, {-30, -10}};
  for (int i = 0; i < 4; ++i) fv[i] = {fc[i][0], -0.6f, fc[i][1], 0, 1, 0, 0, 0};
  uint32_t fi[6] = {0, 1, 2, 0, 2, 3};
  MeshSubset fs = {0, 6, {}};
  MeshData floorData{fv.data(), (uint32_t)fv.size(), fi, 6, &fs, 1};
  GfxMesh* floor = gfx->CreateMesh(&floorData);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(floor, nullptr);
  const uint8_t colours[5][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 128}, {60, 60, 60, 255}};
  GfxTexture* tex[6];
  for (int i = 0; i < 5; ++i) tex[i + (i == 4)] = SolidTexture(2, 2, colours[i]);
  // A colour-keyed texture: opaque white texels and texels the alpha test drops (filtered,
  // pixels between).
  std::vector<uint8_t> holes(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    const bool solid = ((i % 8) / 2 + (i / 16)) % 2 == 0;
    for (int k = 0; k < 4; ++k) holes[i * 4 + k] = solid ? 255 : 0;
  }
  DecodedImage holesImage{8, 8, holes.data()};
  tex[4] = gfx->CreateTexture(&holesImage);
  GfxTexture* grey = tex[5];
  for (GfxTexture* t : tex) ASSERT_NE(t, nullptr);

  const GfxMatrix view = ViewLH({0, 9, -16}, {0, 0, 8});
  const GfxMatrix proj = ProjectionLH((float)kW / kH);
  auto place = [&](GfxMesh* mesh, GfxTexture* t, float x, float y, float z, float turn) {
    const GfxMatrix w =
        RowForm(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)), turn, glm::vec3(0, 1, 0)));
    gfx->SetTransform(kTransformWorld, &w);
    gfx->SetTexture(t);
    ASSERT_EQ(gfx->DrawSubset(mesh, 0), kGfxOk);
  };
  // Boxes that hide one another without touching: far rows first and near rows first,
  // textures interleaved, a translucent box that hides what is drawn behind it later, a
  // stretch without depth writes, more draws than one batch holds, and boxes off the view.
  auto scene = [&]() {
    Begin();
    gfx->SetTransform(kTransformView, &view);
    gfx->SetTransform(kTransformProjection, &proj);
    place(floor, grey, 0, 0, 0, 0);
    for (int row = 0; row < 30; ++row) {
      const int z = row % 2 == 0 ? 29 - row / 2 : row / 2;
      for (int c = 0; c < 40; ++c) {
        const int kind = (c + 2 * row) % 9 == 0 ? 4 : (c * 7 + row) % 3;
        place(box, tex[kind], -10.0f + c * 0.5f, (c % 3) * 0.2f, z * 0.6f, 0.1f * (c % 3));
        if (row == 20 && c == 20) place(cube, tex[3], 0.2f, 1.6f, 2.0f, 0.3f);
      }
      if (row == 10) gfx->SetRenderState(kRsZWriteEnable, 0);
      if (row == 12) gfx->SetRenderState(kRsZWriteEnable, 1);
    }
    place(box, tex[0], 500.0f, 0, 0, 0);
    place(box, tex[1], 0, 0, -100.0f, 0);
    Finish("draw_batch");
  };
  GlSetDrawBatching(false);
  scene();
  const std::vector<uint8_t> oneByOne = pixels;
  GlSetDrawBatching(true);
  scene();

  int differing = 0, red = 0, green = 0, blue = 0, white = 0, blended = 0;
  for (size_t p = 0; p < (size_t)kW * kH; ++p) {
    const uint8_t* a = &pixels[p * 4];
    const uint8_t* b = &oneByOne[p * 4];
    differing += abs(a[0] - b[0]) > 2 || abs(a[1] - b[1]) > 2 || abs(a[2] - b[2]) > 2;
    red += a[0] == 255 && a[1] == 0 && a[2] == 0;
    green += a[0] == 0 && a[1] == 255 && a[2] == 0;
    blue += a[0] == 0 && a[1] == 0 && a[2] == 255;
    white += a[0] == 255 && a[1] == 255 && a[2] == 255;
    blended += a[0] > 100 && a[1] > 100 && a[0] < 250 && a[2] < 150;
  }
  // Only pixels on edges where the two ways of multiplying the vertices round apart.
  EXPECT_LE(differing, 100);
  for (int count : {red, green, blue, white, blended}) EXPECT_GT(count, 200);
  for (GfxTexture* t : tex) gfx->ReleaseTexture(t);
  gfx->ReleaseMesh(box);
  gfx->ReleaseMesh(cube);
  gfx->ReleaseMesh(floor);
}

TEST_F(GlGfx, ResetChangesTheBackBufferAndMultisamples) {
  EXPECT_EQ(gfx->CheckMultiSample(22, 1, 2), kGfxOk);
  setenv("PELLIX_GL_MULTISAMPLE", "asked", 1);  // even where the renderer draws in software
  const uint8_t red[4] = {255, 0, 0, 255};
  GfxTexture* t = SolidTexture(4, 4, red);
  std::vector<uint8_t> small((size_t)400 * 300 * 4);
  auto at = [&](int x, int y) { return &small[((size_t)y * 400 + x) * 4]; };
  for (int32_t samples : {0, 2}) {
    SCOPED_TRACE(samples);
    GfxPresentParams p = Params(400, 300, samples);
    ASSERT_EQ(gfx->Reset(&p), kGfxOk);
    GfxViewport vp;
    gfx->GetViewport(&vp);
    EXPECT_EQ(vp.width, 400);
    EXPECT_EQ(vp.height, 300);
    ASSERT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, kBackground, 1.0f, 0), kGfxOk);
    ASSERT_EQ(gfx->BeginScene(), kGfxOk);
    gfx->SetTexture(t);
    DrawScreenQuad(0, 0, 200, 150);  // the top-left quarter
    gfx->SetTexture(nullptr);
    ScreenV tri[3] = {{250, 200, 0, 1, 0xFFFFFFFF, 0, 0},
                      {390, 210, 0, 1, 0xFFFFFFFF, 0, 0},
                      {250, 290, 0, 1, 0xFFFFFFFF, 0, 0}};  // slanted edges, clockwise
    void* v = gfx->Lock(front, sizeof tri);
    ASSERT_NE(v, nullptr);
    memcpy(v, tri, sizeof tri);
    gfx->Unlock(front);
    ASSERT_EQ(gfx->DrawStrip(front, 0, 1), kGfxOk);
    gfx->EndScene();
    ASSERT_EQ(gfx->ReadPixels(small.data(), 400, 300), kGfxOk);
    EXPECT_EQ(gfx->ReadPixels(small.data(), 401, 300), kGfxFail);
    ASSERT_EQ(gfx->Present(), kGfxOk);
    EXPECT_EQ(at(100, 75)[0], 255);
    EXPECT_EQ(at(300, 225)[1], 255);
    EXPECT_EQ(at(350, 100)[2], 0x37);
    // Pixels the slanted edges cross part-way: blended only when multisampled.
    int between = 0;
    for (int y = 200; y < 300; ++y)
      for (int x = 250; x < 400; ++x) {
        const uint8_t* c = at(x, y);
        between += c[1] != 0 && c[1] != 255;
      }
    if (samples == 0) {
      EXPECT_EQ(between, 0);
    } else {
      EXPECT_GT(between, 50);
    }
  }
  unsetenv("PELLIX_GL_MULTISAMPLE");
  gfx->ReleaseTexture(t);
  GfxPresentParams p = Params(kW, kH, 0);
  ASSERT_EQ(gfx->Reset(&p), kGfxOk);
}

// The samples drawn with: none on a renderer that draws in software unless kept by
// PELLIX_GL_MULTISAMPLE=asked; as asked on a graphics card unless turned off.
TEST(GlSamples, ChosenByTheRendererAndTheEnvironment) {
  struct Case {
    int32_t asked;
    const char* renderer;
    const char* forced;
    int32_t samples, reason;
  } cases[] = {
      {2, "llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 0, gl::kSamplesSoftware},
      {2, "softpipe", "", 0, gl::kSamplesSoftware},
      {4, "Mesa X11 SWRAST", "by renderer", 0, gl::kSamplesSoftware},
      {2, "llvmpipe (LLVM 15.0.6, 256 bits)", "asked", 2, gl::kSamplesForcedAsked},
      {2, "AMD Radeon RX 6600 (radeonsi, navi23)", nullptr, 2, gl::kSamplesAsAsked},
      {2, "NVIDIA GeForce GTX 1060/PCIe/SSE2", "off", 0, gl::kSamplesForcedOff},
      {0, "llvmpipe", "asked", 0, gl::kSamplesNotAsked},
      {1, "NVIDIA GeForce GTX 1060/PCIe/SSE2", nullptr, 0, gl::kSamplesNotAsked},
  };
  for (const Case& c : cases) {
    const gl::SampleChoice choice = gl::ChooseSamples(c.asked, c.renderer, c.forced);
    EXPECT_EQ(choice.samples, c.samples) << c.renderer << " " << (c.forced ? c.forced : "-");
    EXPECT_EQ(choice.reason, c.reason) << c.renderer;
  }
}

// On this machine's renderer the device draws as the choice says and tells the log why.
TEST_F(GlGfx, TheDeviceNamesTheRendererAndTheSamplesItDrawsWith) {
  unsetenv("PELLIX_GL_MULTISAMPLE");
  GfxPresentParams p = Params(kW, kH, 2);
  ASSERT_EQ(gfx->Reset(&p), kGfxOk);
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  ASSERT_NE(renderer, nullptr);
  const gl::SampleChoice choice = gl::ChooseSamples(2, renderer, nullptr);
  EXPECT_EQ(gl::g_gl.samples, choice.samples);
  ASSERT_NE(gfx->DeviceNote, nullptr);
  const std::string note = gfx->DeviceNote();
  EXPECT_NE(note.find("2 samples asked"), std::string::npos) << note;
  EXPECT_NE(note.find(renderer), std::string::npos) << note;
  EXPECT_NE(note.find(choice.samples == 0 ? "draws with none" : "draws with 2"), std::string::npos) << note;
  p = Params(kW, kH, 0);
  ASSERT_EQ(gfx->Reset(&p), kGfxOk);
  EXPECT_EQ(std::string(gfx->DeviceNote()).find("Multi Sampling"), std::string::npos) << gfx->DeviceNote();
}

// A screen quad that does not shrink its texture reads it through the plain sampler, and
// draws the same pixels as through the texture's own levels: at its size, magnified, and
// shrunk a little (the software renderer's nearest level is still the picture itself). A
// quad that shrinks it four times keeps the levels.
TEST_F(GlGfx, QuadsThatDoNotShrinkTheirTextureDrawTheSamePixelsThroughThePlainSampler) {
  std::vector<uint8_t> checks(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &checks[((size_t)y * 64 + x) * 4];
      p[0] = (uint8_t)(((x ^ y) & 1) ? 230 : 20), p[1] = (uint8_t)(x * 4), p[2] = (uint8_t)(y * 4),
      p[3] = 255;
    }
  DecodedImage image{64, 64, checks.data()};
  GfxTexture* t = gfx->CreateTexture(&image);
  ASSERT_NE(t, nullptr);
  struct Quad {
    float x, y, side;
    bool plain;  // read through the plain sampler
  } quads[] = {
      {10, 10, 64, true}, {90, 10, 128, true}, {230, 10, 49, !gl::g_gl.trilinear}, {300, 10, 16, false}};
  std::vector<uint8_t> pictures[2];
  for (bool on : {true, false}) {
    GlSetLevelZeroSampler(on);
    Begin();
    gfx->SetTexture(t);
    for (const Quad& q : quads) {
      DrawScreenQuad(q.x, q.y, q.x + q.side, q.y + q.side);
      const GLuint chosen = gl::ScreenStripSampler((const gl::GlVertexBuffer*)front, 0, 2);
      EXPECT_EQ(chosen != 0, on && q.plain) << q.side << (on ? " on" : " off");
    }
    Finish(on ? "plain_sampler_on" : "plain_sampler_off");
    pictures[on ? 1 : 0] = pixels;
  }
  GlSetLevelZeroSampler(true);
  EXPECT_TRUE(pictures[0] == pictures[1]);
  gfx->ReleaseTexture(t);
}

// Textures are read between their two nearest levels on a graphics card, from the nearest
// one on a renderer that draws in software, unless PELLIX_GL_TRILINEAR says otherwise.
TEST(GlTextureFilter, ChosenByTheRendererAndTheEnvironment) {
  struct Case {
    bool software;
    const char* forced;
    bool blend;
  } cases[] = {
      {true, nullptr, false}, {false, nullptr, true}, {true, "1", true},
      {false, "0", false},    {true, "", false},      {false, "yes", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gl::BlendTextureLevels(c.software, c.forced), c.blend)
        << c.software << " " << (c.forced ? c.forced : "-");
}

// A texture made on this machine's renderer is minified as the choice says, and the log
// line says why when the choice is not a graphics card's default.
TEST_F(GlGfx, TexturesAreFilteredAsChosenForTheRenderer) {
  unsetenv("PELLIX_GL_TRILINEAR");
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  ASSERT_NE(renderer, nullptr);
  const bool software = gl::RendererDrawsInSoftware(renderer);
  std::vector<uint8_t> rgba(16 * 16 * 4, 200);
  DecodedImage image{16, 16, rgba.data()};
  GfxTexture* t = gfx->CreateTexture(&image);
  ASSERT_NE(t, nullptr);
  GLint filter = 0;
  glBindTexture(GL_TEXTURE_2D, ((gl::GlTexture*)t)->id);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  gl::ForgetBindings();
  EXPECT_EQ(filter, software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  const std::string note = gfx->DeviceNote();
  if (software) {
    EXPECT_NE(note.find("Texture Filtering: the renderer '" + std::string(renderer) +
                        "' reads the nearest level only"),
              std::string::npos)
        << note;
  } else {
    EXPECT_EQ(note.find("Texture Filtering"), std::string::npos) << note;
  }
  gfx->ReleaseTexture(t);
}

}  // namespace
