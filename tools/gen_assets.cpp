// pellix_gen_assets OUTDIR: writes the game's own images and meshes.
//
//   OUTDIR/Images/*.png   textures the engine loads at start-up
//   OUTDIR/Objects/*.x    meshes the engine loads at start-up
//   OUTDIR/Icons/*.png    desktop icons (kept out of Images/ so they are not textures)
//   OUTDIR/Sounds/*.wav   sound effects and music the engine loads at start-up
//
// Every picture and sound is computed from fixed numbers and fixed-seed random sequences,
// so two runs write the same bytes.
#include "gen_assets.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int32_t SaveImage(const Canvas& canvas, const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name + ".png";
  if (!WritePng(canvas, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s %dx%d\n", path.c_str(), canvas.width, canvas.height);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellix_gen_assets OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  std::string images = out + "/Images", objects = out + "/Objects", icons = out + "/Icons",
              sounds = out + "/Sounds";
  for (const std::string& dir : {images, objects, icons, sounds}) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
      return 1;
    }
  }
  int32_t failures = 0;
  failures += WriteLoadingImages(images);
  failures += WriteGuiImages(images);
  failures += WriteBonusImages(images);
  failures += WriteParticleImages(images);
  failures += WriteCueImages(images);
  failures += WriteObjectImages(images);
  failures += WriteSceneImages(images);
  failures += WriteSetImages(images);
  failures += WriteIcons(icons);
  failures += WriteMeshes(objects);
  failures += WriteShapeMeshes(objects);  // after WriteMeshes: its floor replaces the plain one
  failures += WriteSounds(sounds);
  if (failures) {
    std::fprintf(stderr, "%d files could not be written\n", failures);
    return 1;
  }
  return 0;
}
