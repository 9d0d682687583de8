// The fixture of the OpenGL device's tests (gfx_gl_test.cpp, gfx_gl_device_test.cpp): one
// hidden 800 x 600 window with the device on it for the whole suite, the engine's states
// set before each test, quads drawn as the engine queues them, and the picture read back.
// Set PELLIX_GFX_TEST_PNG to a folder to keep the pictures.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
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

constexpr int32_t kW = 800, kH = 600;
constexpr uint32_t kBackground = 0xFF000037;

struct WorldV {
  float x, y, z, u, v;
};
static_assert(sizeof(ScreenV) == 28 && sizeof(WorldV) == 20, "vertex layouts of the device");

// GLM keeps column-vector matrices column by column, which is the row-vector matrix row
// by row: the engine's form is the same sixteen floats.
inline GfxMatrix RowForm(const glm::mat4& m) {
  GfxMatrix r;
  memcpy(r.m, &m[0][0], sizeof r.m);
  return r;
}

inline GfxMatrix ViewLH(glm::vec3 eye, glm::vec3 at) {
  return RowForm(glm::lookAtLH(eye, at, glm::vec3(0, 1, 0)));
}
inline GfxMatrix ProjectionLH(float aspect) {
  return RowForm(glm::perspectiveLH_ZO(glm::pi<float>() / 4.0f, aspect, 1.0f, 100.0f));
}

// Where a world point lands on screen, the way the engine projects: p * W * V * P,
// divided by w, then x = (ndc.x + 1) / 2 * width and y = (1 - ndc.y) / 2 * height.
inline glm::vec2 Project(const GfxMatrix& view, const GfxMatrix& proj, glm::vec3 p) {
  float in[4] = {p.x, p.y, p.z, 1.0f}, mid[4] = {}, out[4] = {};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) mid[j] += in[i] * view.m[i][j];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) out[j] += mid[i] * proj.m[i][j];
  return {(out[0] / out[3] + 1.0f) / 2.0f * kW, (1.0f - out[1] / out[3]) / 2.0f * kH};
}

class GlGfx : public ::testing::Test {
 public:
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

  static inline GlTestWindow device;
  static inline const GfxDevice* gfx = nullptr;
  static inline GfxVertexBuffer* world = nullptr;
  static inline GfxVertexBuffer* front = nullptr;
  static inline bool ready = false;
  std::vector<uint8_t> pixels;
};
