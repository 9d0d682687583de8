// The OpenGL device, checked by reading back what it drew: clear colours, screen quads,
// world geometry under left-handed matrices, culling, the alpha test and blending, text.
// Runs on any GL 3.3 driver (Mesa's software one with SDL_VIDEODRIVER=offscreen); skipped
// when no context can be made. Set PELLIX_GFX_TEST_PNG to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "gl_gfx_fixture.h"

namespace {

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

// A mesh draw covers what lies behind it only for a texture of alpha 1 throughout, drawn
// over what is there, depth tested and written: the board's pieces may then go before
// what they hide.
TEST_F(GlGfx, ATextureCoversOnlyWhenOpaqueAndDrawnOverWhatIsThere) {
  const uint8_t red[4] = {255, 0, 0, 255}, glass[4] = {255, 0, 0, 254};
  GfxTexture* solid = SolidTexture(2, 2, red);
  GfxTexture* clear = SolidTexture(2, 2, glass);
  const auto states = [&](uint32_t zWrite, uint32_t destBlend) {
    gfx->SetRenderState(kRsZEnable, 1);
    gfx->SetRenderState(kRsZFunc, kCmpLessEqual);
    gfx->SetRenderState(kRsZWriteEnable, zWrite);
    gfx->SetRenderState(kRsAlphaBlendEnable, 1);
    gfx->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    gfx->SetRenderState(kRsDestBlend, destBlend);
  };
  states(1, kBlendInvSrcAlpha);
  EXPECT_TRUE(gfx->TextureOpaque(solid));
  EXPECT_TRUE(gfx->TextureOpaque(nullptr));  // no texture: white
  EXPECT_FALSE(gfx->TextureOpaque(clear));
  states(1, kBlendOne);  // added to what is there
  EXPECT_FALSE(gfx->TextureOpaque(solid));
  states(0, kBlendInvSrcAlpha);  // leaves the depth behind it
  EXPECT_FALSE(gfx->TextureOpaque(solid));
  gfx->ReleaseTexture(solid);
  gfx->ReleaseTexture(clear);
}

// A box of half size h about the origin, each side wound clockwise as seen from outside.
}  // namespace
