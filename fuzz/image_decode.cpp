// Fuzz target: the image loading path as asset loading runs it. The bytes go to a file
// whose name ends in .png, .jpg, .bmp or .dds (chosen by the first byte, so a file whose
// content and name disagree is reached too), then DecodeImageFile and the colour key. A
// decoded image must be within the side limit and fully written: the sum reads every
// byte, so missing pixels show under the sanitizers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/image_decode.h"
#include "platform/sdl_gl/sdl_gl_backends.h"

namespace {
constexpr const char* kExtensions[] = {"png", "jpg", "bmp", "dds"};
char s_paths[4][96];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallSdlGlBackends();
  for (int i = 0; i < 4; ++i)
    std::snprintf(s_paths[i], sizeof(s_paths[i]), "/tmp/pellix-fuzz-image-%d.%s", static_cast<int>(getpid()),
                  kExtensions[i]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* path = s_paths[data[0] % 4];
  FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  DecodedImage image;
  if (DecodeImageFile(path, &image) == 1) {
    if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.rgba == nullptr)
      abort();
    ApplyColourKey(&image);
    uint32_t sum = 0;
    const size_t bytes = (size_t)image.width * image.height * 4;
    for (size_t i = 0; i < bytes; ++i) sum += image.rgba[i];
    // The colour key leaves no opaque black pixel behind.
    for (size_t i = 0; i < bytes; i += 4)
      if (image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0 && image.rgba[i + 3] == 255)
        abort();
    if (sum == 0xFFFFFFFFu) abort();  // keeps the loop from being optimised away
    FreeDecodedImage(&image);
  } else if (image.rgba != nullptr || image.width != 0) {
    abort();
  }
  remove(path);
  return 0;
}
