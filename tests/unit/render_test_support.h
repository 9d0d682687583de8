// What the render tests share: pictures read back from the device or from a screenshot,
// looked at region by region (colours and presence, never pixel for pixel), solid test
// images written as PNG files, and the GL driver kept loaded for LeakSanitizer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  int r, g, b;
};

struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top

  bool Load(const std::string& pngPath);
  Rgb At(int32_t x, int32_t y) const;
  // The share (0..1) of the pixels of a rectangle (right and bottom excluded) that are
  // within `tolerance` of a colour in every channel.
  double ShareOf(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb colour,
                 int tolerance = 24) const;
  // The share of pixels whose channels all lie at or above `level` (white-ish text).
  double ShareBright(int32_t left, int32_t top, int32_t right, int32_t bottom, int level = 170) const;
  // The centre of the pixels near a colour within a rectangle; false when there are none.
  bool CentreOf(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb colour, double* x, double* y,
                int tolerance = 24) const;
  void Save(const std::string& pngPath) const;
};

bool Near(Rgb a, Rgb b, int tolerance = 24);

// Two pictures of one size compared tile by tile: each tile's mean colour may change by
// `flat` in a channel, or by `edge` where the reference has an edge in the tile (a
// neighbour `edgeGradient` brighter or darker), so edges moved by a fraction of a pixel
// pass while a missing panel, a wrong colour or a shifted picture does not.
struct TileLimits {
  int32_t tile;
  double flat, edge;
  int edgeGradient;
};
struct TileVerdict {
  int failed = 0;              // tiles that moved more than they may
  double worst = 0.0;          // the largest change of a tile mean
  double mean = 0.0;           // the mean change over all tiles
  int worstX = 0, worstY = 0;  // that tile's top-left
};
TileVerdict CompareTileMeans(const Picture& reference, const Picture& now, const TileLimits& limits);

// A PNG of one colour, or of `frames` side-by-side frames each of its own colour.
void WriteSolidPng(const std::string& path, Rgb colour, int32_t width = 16, int32_t height = 16);
void WriteFramesPng(const std::string& path, const std::vector<Rgb>& frames, int32_t frameWidth = 16,
                    int32_t height = 16);

// The GL driver is unloaded with the last GL window; leaks it reports at exit then have
// no module to name them by. Pinning every library loaded by now keeps them named, so
// tests/lsan.supp can suppress the driver's.
void PinLoadedLibraries();

// While it lives, programs started from the test run without LeakSanitizer: the GL driver
// they unload before they end leaves a few blocks it cannot name. Their own leaks are
// caught by the headless runs and the in-process GL tests, which keep the driver loaded.
class ChildLeakCheckOff {
 public:
  ChildLeakCheckOff();
  ~ChildLeakCheckOff();

 private:
  std::string saved_;
  bool had_;
};

// Keeps the pictures of the render tests when PELLIX_RENDER_TEST_PNG names a folder.
void KeepPicture(const Picture& picture, const char* name);
