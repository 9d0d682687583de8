// The pictures of the board sets' looks (floor, walls, backdrop and block palette) while
// SetLooks is on. Each set's look needs its own pictures only while a board of that set
// is played or edited, so they are not all kept on the graphics device: the loader finds,
// decodes and logs each as always (the texture slot keeps its name and its share of the
// picture budget), but uploads it only when a look that needs it comes into force, at a
// board's start, and gives it back when another set's look replaces it. A picture that a
// template wears itself, or that no loaded set's look names, is uploaded at start-up as
// any other.
#pragma once
#include <cstdint>

struct Engine;

// The block textures a look's palette covers: a palette "ice" gives "block" the texture
// "iceblock", and so on, wherever such a texture was loaded.
inline constexpr const char* kPaletteBlocks[] = {"block",      "blockred",    "blockblue",
                                                 "blockgreen", "blockyellow", "blockpurple"};

// Reads the looks the board files of `folder` name, quietly, before the pictures load
// (nothing when SetLooks is off).
void ReadLooksAhead(Engine& e, const char* folder);
// Called by the loader for a picture decoded into `slot` from `path`: 1 when it is one of
// the looks' pictures, now held back from the device; 0 when it is to be uploaded.
int32_t HoldBackPicture(Engine& e, int32_t slot, const char* path);
// Once the board files and templates are loaded: a held picture that no loaded set's look
// names, or that a template wears, is uploaded now and held no longer.
void SettleHeldPictures(Engine& e);
// After the look in force changed: uploads the held pictures it needs and gives back the
// ones it no longer needs. With SetLooks off every held picture is uploaded for good.
void BringLookPictures(Engine& e);
