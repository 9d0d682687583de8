// Textures by name: the name is compared, ignoring case, with the 200 texture-table names
// in slot order and the first equal entry wins; its slot index is what the queues carry.
#pragma once
#include <cstdint>

struct Engine;

// The slot index, or -1; a missing texture is logged as "Image '<name>' Not found.".
int32_t LookUpTexture(Engine& e, const char* name);
// The same without a log line, for the images that are left out quietly when missing.
int32_t FindTextureQuietly(const Engine& e, const char* name);
// The animation frames of a slot side by side in its image; below 1 counts as 1.
int32_t TextureFrames(const Engine& e, int32_t texture);
