// The smaller levels of a texture made on the CPU: their rounding, and that they are the
// driver's own where the driver is Mesa's software rasteriser (which the shipped pictures
// are checked on), so making them here changes no picture.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "platform/mip_chain.h"
#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/gl_device_parts.h"
#include "render_test_support.h"

namespace {

TEST(MipChain, HalvesOnlySidesThatTakeWholeBlocks) {
  struct Case {
    int32_t width, height, levels;
    bool even;
  };
  const Case cases[] = {{1024, 768, 3, true}, {384, 64, 3, true}, {8, 8, 3, true},
                        {20, 16, 3, false},   {16, 12, 3, false}, {16, 12, 2, true},
                        {1, 1, 0, true},      {0, 8, 1, false},   {8, -8, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(MipChainHalvesEvenly(c.width, c.height, c.levels), c.even) << c.width << "x" << c.height;
}

TEST(MipChain, AveragesRowPairsFirstAndRoundsHalfUp) {
  // One 2 x 2 block per case, one channel shown (all four channels get the same values):
  // top-left, top-right, bottom-left, bottom-right, and the texel below them.
  struct Case {
    uint8_t a, b, c, d, half;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 1},         // (1 + 0 + 1) / 2 = 1, (0 + 0 + 1) / 2 = 0, (1 + 0 + 1) / 2 = 1
      {255, 0, 0, 0, 64},      // 128, then (128 + 0 + 1) / 2
      {255, 81, 8, 255, 150},  // 168 and 132
      {255, 255, 154, 255, 230}, {3, 0, 3, 0, 2},  // 2 and 2: not the 1.5 the plain average would round to
      {200, 200, 200, 200, 200},
  };
  for (const Case& k : cases) {
    uint8_t block[16];
    const uint8_t corners[4] = {k.a, k.b, k.c, k.d};
    for (int32_t t = 0; t < 4; ++t) memset(block + t * 4, corners[t], 4);
    uint8_t half[4] = {};
    HalveImage(block, 2, 2, half);
    for (uint8_t channel : half) EXPECT_EQ(channel, k.half) << int(k.a) << " " << int(k.b);
  }
}

TEST(MipChain, EachTexelComesFromItsOwnBlock) {
  // 4 x 2 texels: two blocks side by side, red on the left and blue on the right.
  std::vector<uint8_t> image(4 * 2 * 4, 0);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) image[(y * 4 + x) * 4 + (x < 2 ? 0 : 2)] = 255;
  uint8_t half[8] = {};
  HalveImage(image.data(), 4, 2, half);
  const uint8_t expected[8] = {255, 0, 0, 0, 0, 0, 255, 0};
  EXPECT_EQ(memcmp(half, expected, sizeof half), 0);
}

class TextureLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!StartOffscreenVideo()) return;
    GlSetWindowAttributes(0);
    window = SDL_CreateWindow("levels test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return;
    context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) return;
    PinLoadedLibraries();
    renderer = (const char*)glGetString(GL_RENDERER);
  }
  static void TearDownTestSuite() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    context = nullptr;
    window = nullptr;
  }
  // Every level of a texture as the driver keeps it.
  static std::vector<std::vector<uint8_t>> Levels(GLuint texture, int32_t width, int32_t height) {
    std::vector<std::vector<uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int32_t level = 0; level < gl::kTextureLevels; ++level) {
      const int32_t w = std::max(1, width >> level), h = std::max(1, height >> level);
      levels.emplace_back((size_t)w * h * 4);
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    return levels;
  }
  static SDL_Window* window;
  static SDL_GLContext context;
  static std::string renderer;
};
SDL_Window* TextureLevels::window = nullptr;
SDL_GLContext TextureLevels::context = nullptr;
std::string TextureLevels::renderer;

TEST_F(TextureLevels, AreTheLevelsTheSoftwareRasteriserMakes) {
  if (context == nullptr) GTEST_SKIP() << "no GL context: " << SDL_GetError();
  if (renderer.find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "the levels are compared with Mesa's llvmpipe, not " << renderer;
  // Random texels, half of the channels 0 or 255 as in colour-keyed and opaque pictures;
  // sides as the shipped pictures have them, and one the driver is left to halve.
  const int32_t sides[][2] = {{64, 64}, {384, 64}, {256, 192}, {24, 40}, {20, 12}};
  uint32_t seed = 7;
  for (const auto& side : sides) {
    const int32_t w = side[0], h = side[1];
    std::vector<uint8_t> texels((size_t)w * h * 4);
    for (uint8_t& t : texels) {
      seed = seed * 214013u + 2531011u;
      const uint32_t r = seed >> 16;
      t = (r & 0x100) ? (uint8_t)r : (uint8_t)((r & 1) * 255);
    }
    GLuint mine = 0, driver = 0;
    glGenTextures(1, &mine);
    glGenTextures(1, &driver);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, mine);
    DecodedImage image{w, h, texels.data()};
    gl::UploadTextureLevels(&image);
    glBindTexture(GL_TEXTURE_2D, driver);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, gl::kTextureLevels - 1);
    glGenerateMipmap(GL_TEXTURE_2D);
    const auto ours = Levels(mine, w, h), theirs = Levels(driver, w, h);
    for (int32_t level = 0; level < gl::kTextureLevels; ++level)
      EXPECT_TRUE(ours[level] == theirs[level]) << w << "x" << h << " level " << level;
    glDeleteTextures(1, &mine);
    glDeleteTextures(1, &driver);
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
