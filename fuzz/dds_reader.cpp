// Fuzz target: the DDS reader on arbitrary bytes. Every decoded image must be within the
// side limit and fully written (the sum reads every byte, so uninitialised or missing
// pixels show under the sanitizers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  if (DecodeDds(data, size, &image) == 1) {
    if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.rgba == nullptr)
      abort();
    uint32_t sum = 0;
    const size_t bytes = (size_t)image.width * image.height * 4;
    for (size_t i = 0; i < bytes; ++i) sum += image.rgba[i];
    if (sum == 0xFFFFFFFFu) abort();  // keeps the loop from being optimised away
    FreeDecodedImage(&image);
  } else if (image.rgba != nullptr || image.width != 0) {
    abort();
  }
  return 0;
}
