// A long seeded run over the shipped content gives the recorded Log.txt and state, byte
// for byte, and draws the recorded frames on the null device. The input (tests/data/long_run/input.txt,
// written by `tools/make_soak_input.py 12 30000`) plays games from the menus and the board-set screen, works
// in the editor (placing, painting, a rubber band, saving, testing the board), types names into the game-over
// box and opens the info panel, so the run crosses every pass of the game frame many times.
//
// The recording is the game's behaviour as it stood when it was made: a change that
// means to alter what the run logs or leaves (new content, a new log line) records it
// again with PELLIX_RECORD_LONG_RUN=1, which writes the files into tests/data/long_run and
// skips the comparisons; read the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../unit/test_support.h"
#include "core/engine.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
constexpr int32_t kFrames = 30000;
constexpr int32_t kSeed = 3;  // of the game; the input is tools/make_soak_input.py 12 30000

std::string FixturePath(const char* name) {
  return std::string(PELLIX_SOURCE_DIR) + "/tests/data/long_run/" + name;
}

// The run in a fresh copy of the shipped content; the folder it ran in.
std::string RunLong() {
  const std::string dir = MakeTempFolder("long-run");
  CopyShippedContent(dir + "/data");
  std::string out;
  const int status = RunPellixBinary(
      "--headless --data " + dir + "/data --fps 60 --frames " + std::to_string(kFrames) + " --seed " +
          std::to_string(kSeed) + " --input " + FixturePath("input.txt") + " --state " + dir + "/state.json",
      &out);
  EXPECT_EQ(status, 0) << out;
  return dir;
}

bool Recording() {
  const char* record = std::getenv("PELLIX_RECORD_LONG_RUN");
  return record && std::string(record) == "1";
}

uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
  return Mix(h, &value, sizeof(value));
}

// A texture by the texture-table slot that holds it (the picture it is, whenever it was
// made): -1 for none, -2 for one the table does not hold.
int32_t TextureSlot(const GfxTexture* texture) {
  if (!texture) return -1;
  const World& world = TheEngine().world;
  for (int32_t t = 0; t < kMaxTextures; ++t)
    if (world.textures[t] == texture) return t;
  return -2;
}

// Everything the frame just presented drew, by the device's own ordinals (the records
// behind the handles differ from run to run) and textures by their slots: the mesh subsets
// with their textures and materials, the strips, the texts and every texture set.
uint64_t FrameDigest(uint64_t h) {
  const NullGfxFrame& f = NullGfxGetRecording()->frame;
  h = MixValue(h, f.subsetCount);
  for (int32_t i = 0; i < f.subsetCount && i < kNullMaxSubsets; ++i) {
    const NullSubsetCall& c = f.subsets[i];
    h = MixValue(h, NullGfxMesh(c.mesh)->ordinal);
    h = MixValue(h, c.subset);
    h = MixValue(h, TextureSlot(c.texture));
    h = MixValue(h, c.material);
  }
  h = MixValue(h, f.stripCount);
  for (int32_t i = 0; i < f.stripCount && i < kNullMaxStrips; ++i) {
    const NullStripCall& c = f.strips[i];
    h = MixValue(h, c.bufferOrdinal);
    h = MixValue(h, c.firstVertex);
    h = MixValue(h, c.triangles);
    h = MixValue(h, TextureSlot(c.texture));
  }
  h = MixValue(h, f.textCount);
  for (int32_t i = 0; i < f.textCount && i < kNullMaxTexts; ++i)
    h = Mix(h, f.texts[i].text, sizeof(f.texts[i].text));
  h = MixValue(h, f.textureSetCount);
  for (int32_t i = 0; i < f.textureSetCount && i < kNullMaxTextureSets; ++i)
    h = MixValue(h, TextureSlot(f.texturesSet[i]));
  return h;
}

// One digest for every 1000 frames presented, a line each.
constexpr int64_t kFramesPerDigest = 1000;
struct Digests {
  uint64_t current = 14695981039346656037ull;
  std::string lines;
};

void RecordFrame(int64_t frame, void* user) {
  Digests& d = *static_cast<Digests*>(user);
  d.current = FrameDigest(d.current);
  if ((frame + 1) % kFramesPerDigest != 0) return;
  char line[64];
  std::snprintf(line, sizeof(line), "frames to %lld: %016llx\n", static_cast<long long>(frame),
                static_cast<unsigned long long>(d.current));
  d.lines += line;
  d.current = 14695981039346656037ull;
}

// Where two texts part: the line, and a few characters of each from there (the state is
// one long line).
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const size_t line = static_cast<size_t>(std::count(expected.begin(), expected.begin() + at, '\n')) + 1;
  const size_t from = at < 40 ? 0 : at - 40;
  return "line " + std::to_string(line) + ": expected \"" + expected.substr(from, 80) + "\", got \"" +
         actual.substr(from, 80) + "\"";
}

TEST(LongRun, TheSeededRunGivesTheRecordedLogAndState) {
  const std::string dir = RunLong();
  const std::string log = ReadFile(dir + "/data/Log.txt");
  const std::string state = ReadFile(dir + "/state.json");
  ASSERT_FALSE(log.empty());
  ASSERT_FALSE(state.empty());
  if (Recording()) {
    WriteFile(FixturePath("Log.txt"), log);
    WriteFile(FixturePath("state.json"), state);
    GTEST_SKIP() << "recorded tests/data/long_run/Log.txt and state.json";
  }
  // The run does what it is meant to cover.
  for (const char* line :
       {"Boardset[0]'Tutorial' Board[0]'First Steps' Loaded\n", "Message 'addball;' processed",
        "Loaded for Editing", "Saving Boardset[", "Message 'techeck.' processed", "Message 'fix.' processed"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  const std::string expectedLog = ReadFile(FixturePath("Log.txt"));
  const std::string expectedState = ReadFile(FixturePath("state.json"));
  EXPECT_TRUE(log == expectedLog) << "Log.txt differs from the recording at "
                                  << FirstDifference(expectedLog, log);
  EXPECT_TRUE(state == expectedState)
      << "the state differs from the recording at " << FirstDifference(expectedState, state);
}

// The same run in this process, with what every presented frame drew folded into a
// digest per 1000 frames.
TEST(LongRun, TheSeededRunDrawsTheRecordedFrames) {
  const std::string dir = MakeTempFolder("long-run-frames");
  CopyShippedContent(dir);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  char error[200] = "";
  ASSERT_EQ(LoadInputScript(FixturePath("input.txt").c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = kFrames;
  options.fps = 60;
  options.seed = kSeed;
  CopyField(options.inputPath, FixturePath("input.txt").c_str());
  Digests digests;
  NullGfxReset();  // the device's ordinals count from 0
  ASSERT_EQ(RunPellix(options, RecordFrame, &digests), 0);
  ASSERT_FALSE(digests.lines.empty());
  if (Recording()) {
    WriteFile(FixturePath("frames.txt"), digests.lines);
    GTEST_SKIP() << "recorded tests/data/long_run/frames.txt";
  }
  const std::string expected = ReadFile(FixturePath("frames.txt"));
  EXPECT_TRUE(digests.lines == expected)
      << "the frames drawn differ from the recording at " << FirstDifference(expected, digests.lines);
}

}  // namespace
