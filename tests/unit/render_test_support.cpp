// Pictures and test images for the render tests.
#include "render_test_support.h"

#include <dlfcn.h>
#include <link.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Holds pictures as four bytes per pixel, rows from the top, and reduces them to numbers a test
// can bound. The region measures read pixels through At and mostly judge them with Near, while the
// PNG writers fill the same layout from plain colours. CompareTileMeans sets two pictures side by
// side and averages over tiles. The remaining helpers change process-wide state: the environment
// that child programs inherit, and which libraries stay loaded.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

bool Picture::Load(const std::string& pngPath) {
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, so the size computed below is right;
  // n only receives the file's own count. A failed load leaves the picture as it was.
  unsigned char* data = stbi_load(pngPath.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  width = w;
  height = h;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

Rgb Picture::At(int32_t x, int32_t y) const {
  // Outside the picture the colour is far from any real one, so a rectangle hanging over the edge
  // counts those pixels as misses instead of reading beyond the buffer.
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1000, -1000, -1000};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

double Picture::ShareOf(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb colour,
                        int tolerance) const {
  int64_t hits = 0, all = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x, ++all) hits += Near(At(x, y), colour, tolerance);
  // An empty rectangle gives 0, which a check for absence would accept.
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

double Picture::ShareBright(int32_t left, int32_t top, int32_t right, int32_t bottom, int level) const {
  int64_t hits = 0, all = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x, ++all) {
      Rgb c = At(x, y);
      hits += c.r >= level && c.g >= level && c.b >= level;
    }
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

bool Picture::CentreOf(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb colour, double* x,
                       double* y, int tolerance) const {
  double sx = 0, sy = 0;
  int64_t n = 0;
  for (int32_t py = top; py < bottom; ++py)
    for (int32_t px = left; px < right; ++px)
      if (Near(At(px, py), colour, tolerance)) {
        sx += px;
        sy += py;
        ++n;
      }
  // Without a match x and y stay unwritten, and the division by zero is avoided.
  if (n == 0) return false;
  *x = sx / static_cast<double>(n);
  *y = sy / static_cast<double>(n);
  return true;
}

void Picture::Save(const std::string& pngPath) const {
  stbi_write_png(pngPath.c_str(), width, height, 4, rgba.data(), width * 4);
}

void WriteFramesPng(const std::string& path, const std::vector<Rgb>& frames, int32_t frameWidth,
                    int32_t height) {
  const int32_t width = frameWidth * static_cast<int32_t>(frames.size());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // With frames 32 wide, x = 70 falls in frame 2.
      const Rgb& c = frames[static_cast<size_t>(x / frameWidth)];
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
}

void WriteSolidPng(const std::string& path, Rgb colour, int32_t width, int32_t height) {
  WriteFramesPng(path, {colour}, width, height);
}

ChildLeakCheckOff::ChildLeakCheckOff() {
  const char* options = std::getenv("ASAN_OPTIONS");
  // Tells an unset variable from an empty one, so the destructor can restore either state.
  had_ = options != nullptr;
  saved_ = options ? options : "";
  // Appended last because a later option overrides an earlier one: "verbosity=1" becomes
  // "verbosity=1:detect_leaks=0".
  setenv("ASAN_OPTIONS", (saved_ + (saved_.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
}

ChildLeakCheckOff::~ChildLeakCheckOff() {
  if (had_) {
    setenv("ASAN_OPTIONS", saved_.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
}

void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD loads nothing new and only finds what is already present; RTLD_NODELETE then
        // keeps it mapped. The main program, listed with an empty name, is skipped.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != 0)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

void KeepPicture(const Picture& picture, const char* name) {
  if (const char* dir = std::getenv("PELLIX_RENDER_TEST_PNG"))
    picture.Save(std::string(dir) + "/" + name + ".png");
}

TileVerdict CompareTileMeans(const Picture& reference, const Picture& now, const TileLimits& limits) {
  TileVerdict v;
  int tiles = 0;
  const int32_t t = limits.tile;
  // Only whole tiles count: at height 600 and tile 32, the last 24 rows are not compared.
  for (int32_t ty = 0; ty + t <= reference.height; ty += t)
    for (int32_t tx = 0; tx + t <= reference.width; tx += t) {
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
      int gradient = 0;
      for (int32_t y = ty; y < ty + t; ++y)
        for (int32_t x = tx; x < tx + t; ++x) {
          const Rgb p = reference.At(x, y), q = now.At(x, y);
          a[0] += p.r, a[1] += p.g, a[2] += p.b;
          b[0] += q.r, b[1] += q.g, b[2] += q.b;
          // The last column and row are left out, since At's out-of-range colour would look like a
          // huge edge.
          if (x + 1 < reference.width && y + 1 < reference.height) {
            const Rgb r = reference.At(x + 1, y), d = reference.At(x, y + 1);
            gradient = std::max({gradient, std::abs(p.r - r.r) + std::abs(p.r - d.r),
                                 std::abs(p.g - r.g) + std::abs(p.g - d.g),
                                 std::abs(p.b - r.b) + std::abs(p.b - d.b)});
          }
        }
      double change = 0.0;
      // The channel that moved most decides. With tile 8, red sums 640 apart give 640 / 64 = 10.
      for (int ch = 0; ch < 3; ++ch) change = std::max(change, std::abs(a[ch] - b[ch]) / (t * t));
      if (change > (gradient >= limits.edgeGradient ? limits.edge : limits.flat)) ++v.failed;
      if (change > v.worst) v.worst = change, v.worstX = tx, v.worstY = ty;
      v.mean += change;
      ++tiles;
    }
  v.mean /= std::max(tiles, 1);
  return v;
}
