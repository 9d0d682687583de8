// The smaller levels of a texture, made on the CPU (mip_chain.h).
#include "platform/mip_chain.h"

bool MipChainHalvesEvenly(int32_t width, int32_t height, int32_t levels) {
  if (width < 1 || height < 1 || levels < 0 || levels > 30) return false;
  const int32_t block = 1 << levels;
  return width % block == 0 && height % block == 0;
}

void HalveImage(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* half) {
  const int32_t halfWidth = width / 2, halfHeight = height / 2;
  const size_t row = (size_t)width * 4;
  for (int32_t y = 0; y < halfHeight; ++y) {
    const uint8_t* top = rgba + (size_t)(2 * y) * row;
    const uint8_t* bottom = top + row;
    uint8_t* out = half + (size_t)y * halfWidth * 4;
    for (int32_t x = 0; x < halfWidth * 4; ++x) {
      // Texel x of the half level takes channel c from texels 2x and 2x+1 of both rows.
      const int32_t c = x & 3, left = (x - c) * 2 + c;
      const int32_t upper = (top[left] + top[left + 4] + 1) >> 1;
      const int32_t lower = (bottom[left] + bottom[left + 4] + 1) >> 1;
      out[x] = (uint8_t)((upper + lower + 1) >> 1);
    }
  }
}
