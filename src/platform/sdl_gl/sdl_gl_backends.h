// The SDL2 + OpenGL backends as the program hands them to the engine: the window backend
// (sdl_backend.h), the pacing of its presentation (frame_pacing.h) and the picture decoder
// (PNG through stb_image, stb_png_decode.h; JPEG and BMP through SDL2_image). The program calls
// InstallSdlGlBackends before the shell starts; so do the tests and benchmarks that open windows or read
// pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

void InstallSdlGlBackends();

// PNG, JPEG or BMP ("PNG", "JPG", "BMP") from memory through SDL2_image; the program's
// picture decoder hands it JPEG and BMP only.
int32_t DecodeWithSdlImage(const uint8_t* data, size_t size, const char* type, DecodedImage* out);
