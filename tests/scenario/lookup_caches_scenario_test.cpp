// The lookup caches change nothing that can be seen: a long seeded run over the shipped
// content (a game played, the editor used with placing, painting and a rubber band, the
// edited board tested, a second game with the info panel opened over it) leaves the same
// Log.txt and the same state, byte for byte, and draws the same frames on the null
// device, with the caches on and with every loop taken literally.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "core/lookup_caches.h"
#include "core/runner_options.h"
#include "core/shell.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"

namespace {

struct RunResult {
  std::string log, state;
  std::vector<uint64_t> frames;  // a digest of what each presented frame drew
};

uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
  return Mix(h, &value, sizeof(value));
}

int32_t TextureOrdinal(const GfxTexture* texture) { return texture ? NullGfxTexture(texture)->ordinal : -1; }

// Everything the frame just presented drew, by the device's own ordinals (the records
// behind the handles differ from run to run): the mesh subsets with their textures and
// materials, the strips, the texts and every texture set.
uint64_t FrameDigest() {
  const NullGfxFrame& f = NullGfxGetRecording()->frame;
  uint64_t h = 14695981039346656037ull;
  h = MixValue(h, f.subsetCount);
  for (int32_t i = 0; i < f.subsetCount && i < kNullMaxSubsets; ++i) {
    const NullSubsetCall& c = f.subsets[i];
    h = MixValue(h, NullGfxMesh(c.mesh)->ordinal);
    h = MixValue(h, c.subset);
    h = MixValue(h, TextureOrdinal(c.texture));
    h = MixValue(h, c.material);
  }
  h = MixValue(h, f.stripCount);
  for (int32_t i = 0; i < f.stripCount && i < kNullMaxStrips; ++i) {
    const NullStripCall& c = f.strips[i];
    h = MixValue(h, c.bufferOrdinal);
    h = MixValue(h, c.firstVertex);
    h = MixValue(h, c.triangles);
    h = MixValue(h, TextureOrdinal(c.texture));
  }
  h = MixValue(h, f.textCount);
  for (int32_t i = 0; i < f.textCount && i < kNullMaxTexts; ++i) h = Mix(h, f.texts[i].text, sizeof(f.texts[i].text));
  h = MixValue(h, f.textureSetCount);
  for (int32_t i = 0; i < f.textureSetCount && i < kNullMaxTextureSets; ++i)
    h = MixValue(h, TextureOrdinal(f.texturesSet[i]));
  return h;
}

void RecordFrame(int64_t, void* user) { static_cast<std::vector<uint64_t>*>(user)->push_back(FrameDigest()); }

RunResult RunScenario(bool caches) {
  const std::string dir = MakeTempFolder(caches ? "caches-on" : "caches-off");
  std::filesystem::copy(std::string(PELLIX_SOURCE_DIR) + "/assets", dir, std::filesystem::copy_options::recursive);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  char error[200] = "";
  const std::string input = std::string(PELLIX_SOURCE_DIR) + "/tests/data/perf/input.txt";
  EXPECT_EQ(LoadInputScript(input.c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 5000;
  options.fps = 60;
  options.seed = 7;
  CopyField(options.inputPath, input.c_str());
  CopyField(options.statePath, (dir + "/state.json").c_str());
  RunResult result;
  result.frames.reserve(5000);
  NullGfxReset();  // the device's ordinals count from 0 in both runs
  SetLookupCachesEnabled(caches);
  const int32_t status = RunPellix(options, RecordFrame, &result.frames);
  SetLookupCachesEnabled(true);
  EXPECT_EQ(status, 0);
  result.log = ReadFile("Log.txt");
  result.state = ReadFile("state.json");
  return result;
}

TEST(LookupCachesScenario, ALongRunLeavesTheSameLogAndStateWithAndWithoutTheCaches) {
  const RunResult literal = RunScenario(false);
  const RunResult cached = RunScenario(true);
  // The run does what it is meant to exercise.
  for (const char* line : {"Boardset[0]'Tutorial' Board[0]'First Steps' Loaded\n",
                           "Message 'addball;' processed...", "Loaded for Editing",
                           "Message 'rlives;' processed"})
    EXPECT_NE(literal.log.find(line), std::string::npos) << line;
  EXPECT_NE(literal.state.find("\"Gamemode\":1"), std::string::npos);
  // 5000 frames, 200 of them with the info panel open.
  EXPECT_NE(literal.state.find("\"frameCount64\":4800"), std::string::npos);
  EXPECT_TRUE(literal.log == cached.log) << "Log.txt differs";
  EXPECT_TRUE(literal.state == cached.state) << "the state differs";
  ASSERT_EQ(literal.frames.size(), cached.frames.size());
  for (size_t k = 0; k < literal.frames.size(); ++k)
    ASSERT_EQ(literal.frames[k], cached.frames[k]) << "the frame presented before game frame " << k;
}

}  // namespace
