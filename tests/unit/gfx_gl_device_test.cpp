// The OpenGL device's batches, reset and samplers, checked by reading back what it drew:
// meshes drawn together against one by one, a reset's new back buffer and samples, the
// multisample and texture-filter choices per renderer, and the plain sampler for quads
// that do not shrink their texture. Runs where gfx_gl_test.cpp runs (gl_gfx_fixture.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "gl_gfx_fixture.h"

namespace {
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

// The textures of the scene below: red, green, blue, a translucent yellow, a colour-keyed
// one (opaque white texels and texels the alpha test drops, filtered pixels between) and a
// grey for the floor.
void MakeSceneTextures(GfxTexture* (&tex)[6]) {
  const uint8_t colours[5][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 128}, {60, 60, 60, 255}};
  for (int i = 0; i < 5; ++i) tex[i + (i == 4)] = GlGfx::SolidTexture(2, 2, colours[i]);
  std::vector<uint8_t> holes(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    const bool solid = ((i % 8) / 2 + (i / 16)) % 2 == 0;
    for (int k = 0; k < 4; ++k) holes[i * 4 + k] = solid ? 255 : 0;
  }
  DecodedImage holesImage{8, 8, holes.data()};
  tex[4] = GlGfx::gfx->CreateTexture(&holesImage);
}

// How many pixels of a picture differ from another's, and how many of it are of each colour
// of the scene below.
struct Compared {
  int differing = 0, red = 0, green = 0, blue = 0, white = 0, blended = 0;
};
Compared Compare(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& other) {
  Compared c;
  for (size_t p = 0; p < (size_t)kW * kH; ++p) {
    const uint8_t* a = &pixels[p * 4];
    const uint8_t* b = &other[p * 4];
    c.differing += abs(a[0] - b[0]) > 2 || abs(a[1] - b[1]) > 2 || abs(a[2] - b[2]) > 2;
    c.red += a[0] == 255 && a[1] == 0 && a[2] == 0;
    c.green += a[0] == 0 && a[1] == 255 && a[2] == 0;
    c.blue += a[0] == 0 && a[1] == 0 && a[2] == 255;
    c.white += a[0] == 255 && a[1] == 255 && a[2] == 255;
    c.blended += a[0] > 100 && a[1] > 100 && a[0] < 250 && a[2] < 150;
  }
  return c;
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
  GfxTexture* tex[6];
  MakeSceneTextures(tex);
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

  const Compared c = Compare(pixels, oneByOne);
  // Only pixels on edges where the two ways of multiplying the vertices round apart.
  EXPECT_LE(c.differing, 100);
  for (int count : {c.red, c.green, c.blue, c.white, c.blended}) EXPECT_GT(count, 200);
  for (GfxTexture* t : tex) gfx->ReleaseTexture(t);
  gfx->ReleaseMesh(box);
  gfx->ReleaseMesh(cube);
  gfx->ReleaseMesh(floor);
}

// Two pieces of one mesh and one turn under a lamp that reaches only one of them: each
// takes the lamp's light where it stands, frame after frame, as the lamp moves, the
// material changes, and after more pieces than the device keeps colours for.
TEST_F(GlGfx, PiecesOfOneMeshAreLitWhereEachStands) {
  std::vector<MeshVertex> bv;
  std::vector<uint32_t> bi;
  MeshSubset bs;
  MeshData boxData = BoxMesh(&bv, &bi, &bs, 0.5f);
  GfxMesh* box = gfx->CreateMesh(&boxData);
  ASSERT_NE(box, nullptr);
  const GfxMatrix view = ViewLH({0, 0, -6}, {0, 0, 0});
  const GfxMatrix proj = ProjectionLH((float)kW / kH);
  const float left = -1.5f, right = 1.5f;
  const glm::vec2 leftAt = Project(view, proj, {left, 0, -0.5f}),
                  rightAt = Project(view, proj, {right, 0, -0.5f});
  auto place = [&](float x, float y) {
    const GfxMatrix w = RowForm(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0)));
    gfx->SetTransform(kTransformWorld, &w);
    ASSERT_EQ(gfx->DrawSubset(box, 0), kGfxOk);
  };
  struct Case {
    float lampX;
    float red, green;  // of the material
    int others;        // pieces drawn after them, each placed apart
  };
  const Case cases[] = {
      {left, 1, 1, 0}, {right, 1, 1, 0}, {left, 1, 0, 0}, {right, 1, 1, 3000}, {right, 1, 1, 0}};
  Rgb lampLit{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lampX + c.green * 10 + c.others);
    Begin();
    gfx->SetTransform(kTransformView, &view);
    gfx->SetTransform(kTransformProjection, &proj);
    gfx->SetRenderState(kRsLighting, 1);
    const GfxLight light{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {c.lampX, 0, -1.5f}, {2, 2, 2},
                         2.0f,      {0, 0, 0}, 0,         {0, 0, -6}};
    gfx->SetLight(&light);
    const GfxMaterial material{{c.red, c.green, c.green, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    gfx->SetMaterial(&material);
    place(left, 0);
    place(right, 0);
    for (int i = 0; i < c.others; ++i) place(-3.0f + 0.001f * i, 2.0f);
    gfx->SetRenderState(kRsLighting, 0);
    Finish("lit_pieces");
    const Rgb near = At((int)(c.lampX == left ? leftAt : rightAt).x, (int)leftAt.y);
    const Rgb far = At((int)(c.lampX == left ? rightAt : leftAt).x, (int)leftAt.y);
    EXPECT_GT(near.r, 30);
    EXPECT_EQ(near.g, c.green == 1 ? near.r : 0);
    if (c.green == 1) {
      if (lampLit.r == 0) lampLit = near;
      EXPECT_TRUE(Is(near, lampLit.r, lampLit.g, lampLit.b, 0));
    }
    EXPECT_TRUE(Is(far, 0, 0, 0, 0));
  }
  gfx->ReleaseMesh(box);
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
