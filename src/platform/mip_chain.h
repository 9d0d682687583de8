// The smaller levels of a texture, made on the CPU. A level is the one above it halved by
// a 2 x 2 box filter that averages each pair of texels of a row first, then the two row
// averages, rounding every average half up: exactly what Mesa's software rasteriser gives
// for glGenerateMipmap on sides that halve evenly, so a picture does not change when the
// levels are made here instead of by the driver (which there draws every level and waits
// for it, at several milliseconds a texture).
#pragma once
#include <cstddef>
#include <cstdint>

// True when every one of `levels` halvings of width x height takes whole 2 x 2 blocks
// (both sides divisible by 2^levels); only then are the levels made here.
bool MipChainHalvesEvenly(int32_t width, int32_t height, int32_t levels);
// The RGBA level below an RGBA image of even sides: (width / 2) x (height / 2) texels.
void HalveImage(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* half);
