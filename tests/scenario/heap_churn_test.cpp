// The real game on the OpenGL device (SDL_VIDEODRIVER=offscreen: Mesa's software
// rasteriser, which allocates and frees its working memory every frame) takes no memory
// anew from the system in steady play. The frames it presents are counted from outside
// by the preloaded swap counter (bench/swap_counter.c), which also notes the page faults
// the process has taken so far; between two presented frames of a dense board in play
// those must not grow. A heap that is given back to the system at the end of a frame and
// taken again in the next one costs hundreds of faults a frame (every page is zeroed anew
// by the kernel), a few a frame are new memory the game should not be asking for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const std::string kFixture = std::string(PELLIX_SOURCE_DIR) + "/tests/data/perf_pictures";

struct SwapNote {
  long swap = 0, faults = 0;
};

// The notes of the swap counter's log, in order.
std::vector<SwapNote> ReadNotes(const std::string& path) {
  std::vector<SwapNote> notes;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return notes;
  SwapNote n;
  long long wall = 0, cpu = 0;
  long peak = 0;
  while (std::fscanf(f, "%ld %lld %lld %ld %ld", &n.swap, &wall, &cpu, &peak, &n.faults) == 5)
    notes.push_back(n);
  std::fclose(f);
  return notes;
}

// The fixture's settings (800 x 600) over the shipped content: the main menu left alone,
// and the fixture's dense board started from it with New Game. Frames 150 to 400 are
// steady: the menu's panels have slid in, the board has been in play for two seconds.
// The first hits of a game may still take a page or two for what they show the first
// time, so the bound is an average below one fault a frame; the churn was hundreds.
struct SteadyCase {
  const char* name;
  const char* input;
};

void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }

class HeapChurn : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(HeapChurn, SteadyFramesTakeNoNewPagesFromTheSystem) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's allocator, not the C library's, serves the heap";
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir = MakeTempFolder("heap-churn");
  CopyShippedContent(dir);
  const std::string copy = "rm " + dir + "/Boards/* && cp '" + kFixture + "/Boards/'* " + dir +
                           "/Boards/ && cp '" + kFixture + "/settings.txt' " + dir;
  ASSERT_EQ(std::system(copy.c_str()), 0);
  WriteFile(dir + "/input.txt", GetParam().input);
  const std::string log = dir + "/swaps.txt";
  // The program and the shell that starts it get the counter; only the program swaps.
  setenv("LD_PRELOAD", PELLIX_SWAP_COUNTER, 1);
  setenv("PELLIX_SWAP_LOG", log.c_str(), 1);
  setenv("PELLIX_SWAP_MARKS", "150,400", 1);
  std::string out;
  const int status =
      RunPellixBinary("--data " + dir + " --frames 402 --fps 60 --input " + dir + "/input.txt", &out);
  for (const char* name : {"LD_PRELOAD", "PELLIX_SWAP_LOG", "PELLIX_SWAP_MARKS"}) unsetenv(name);
  ASSERT_EQ(status, 0) << out;
  const std::vector<SwapNote> notes = ReadNotes(log);
  ASSERT_EQ(notes.size(), 2u) << "the swap counter noted no frames: " << ReadFile(log);
  const long frames = notes[1].swap - notes[0].swap, faults = notes[1].faults - notes[0].faults;
  EXPECT_LT(faults, frames) << faults << " page faults over " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Frames, HeapChurn,
                         ::testing::Values(SteadyCase{"MainMenu", ""},
                                           SteadyCase{"DenseBoardInPlay",
                                                      "5 mouse 400 262\n6 button 0 down\n8 button 0 up\n"}),
                         [](const ::testing::TestParamInfo<SteadyCase>& info) { return info.param.name; });

}  // namespace
