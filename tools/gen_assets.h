// The asset generator's parts: each writes one family of the game's own files into a
// folder and returns the number of files it failed to write (0 when all went well).
#pragma once
#include <cstdint>
#include <string>

#include "gen_canvas.h"

// Writes canvas as folder/name.png and reports it on standard output; 0 on success,
// 1 on failure.
int32_t SaveImage(const Canvas& canvas, const std::string& folder, const std::string& name);

int32_t WriteLoadingImages(const std::string& imagesDir);   // loadpan, dxlogo, tblogo, gear
int32_t WriteGuiImages(const std::string& imagesDir);       // cursor, buttons, box, panel
int32_t WriteBonusImages(const std::string& imagesDir);     // the seven bonus kinds
int32_t WriteParticleImages(const std::string& imagesDir);  // explosion particles
int32_t WriteCueImages(const std::string& imagesDir);       // shadow, trail
int32_t WriteObjectImages(const std::string& imagesDir);    // walls, blocks, balls, ...
int32_t WriteSceneImages(const std::string& imagesDir);     // backdrop, selection marker
int32_t WriteSetImages(const std::string& imagesDir);       // the board sets' looks
int32_t WriteIcons(const std::string& iconsDir);            // desktop icons
int32_t WriteMeshes(const std::string& objectsDir);         // .x meshes
int32_t WriteShapeMeshes(const std::string& objectsDir);    // shaped blocks, the divided floor
int32_t WriteSounds(const std::string& soundsDir);          // effects and music (.wav)

// Shared pictures.
// A glossy bevelled brick face filling a size x size canvas (the block textures).
Canvas PaintBrickFace(int32_t size, Rgba colour);
// The paddle's cross-section at v (0..1 once around, from the middle of its bottom toward
// the front, -z): the point (y, z) and its outward normal (ny, nz). The paddle mesh and
// its texture both follow it.
void PaddleProfile(float v, float* y, float* z, float* ny, float* nz);
// A cog with ten teeth turned by `turn` radians, centred in a size x size canvas.
Canvas PaintGear(int32_t size, float turn);
