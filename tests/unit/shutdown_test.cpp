// Shut-down: the release order and its log lines, with whatever was created, and with
// nothing created at all.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx_null.h"
#include "render/shutdown.h"
#include "test_support.h"

namespace {
// Fills the global engine with textures, meshes and a mouse, runs ShutDown and compares the log
// and the null device's counters; a second test does the log check on an engine without a device.
// StartLog has to come before ShutDown, because Logged returns only what follows the marker at the
// end of the header.
struct ShutDownTest : ::testing::Test {
  std::string folder = MakeTempFolder("shutdown");
  ScopedFolder inFolder{folder};
  Engine& e = TheEngine();
  std::string Logged() {
    std::string text = ReadFile("Log.txt");
    return text.substr(text.find("OS----") + 6);
  }
  void StartLog() {
    CopyField(e.title, "Tobrask - Pellix");
    e.WriteLogHeader();
  }
};

TEST_F(ShutDownTest, ReleasesEverythingInOrderAndLogsEachGroup) {
  StartCleanEngine();
  StartLog();
  const GfxDevice* gfx = g_platform->gfx;
  uint8_t pixels[4] = {};
  DecodedImage image{1, 1, pixels};
  // The slots have gaps between them: the log counts the 3 filled ones, not the range they span.
  for (int32_t slot : {0, 5, 199}) e.world.textures[slot] = gfx->CreateTexture(&image);
  MeshVertex vertices[3] = {};
  uint32_t indices[3] = {0, 1, 2};
  MeshSubset subset = {};
  MeshData data{vertices, 3, indices, 3, &subset, 1};
  for (int32_t slot : {3, 42}) {
    e.world.meshstore[slot].mesh = gfx->CreateMesh(&data);
    // The test never deletes this array: ShutDown takes it over and leaves the pointer null and
    // the count 0.
    e.world.meshstore[slot].materials = new GfxMaterial[1]();
    e.world.meshstore[slot].materialCount = 1;
    e.world.meshstore[slot].loaded = 1;
  }
  e.mouse.Create(nullptr, 800, 600);

  EXPECT_EQ(ShutDown(e), 0);
  // The whole text is compared, so the order counts: slot 42 is logged before slot 3, although
  // slot 3 was filled first.
  EXPECT_EQ(Logged(),
            "\nShutting Down..."
            "\nMeshstore[42] released"
            "\nMeshstore[3] released"
            "\nMeshstore[x] Released Successfully"
            "\n3 Textures released successfully"
            "\nDX Buffers and Surfaces successfully released"
            "\nMouse successfully released"
            "\nFonts successfully released Done");
  const NullGfxRecording* rec = NullGfxGetRecording();
  EXPECT_EQ(rec->liveTextures, 0);
  EXPECT_EQ(rec->liveMeshes, 0);
  EXPECT_EQ(rec->liveBuffers, 0);
  EXPECT_EQ(rec->liveFonts, 0);
  EXPECT_EQ(rec->deviceCreated, 0);
  EXPECT_EQ(rec->interfaceCreated, 0);
  EXPECT_EQ(e.world.meshstore[42].materialCount, 0u);
  EXPECT_EQ(e.world.meshstore[42].materials, nullptr);
  EXPECT_EQ(e.fonts[0], nullptr);
  EXPECT_EQ(e.mouse.device, 0);
}

TEST_F(ShutDownTest, WithNothingCreatedEveryLineIsStillWritten) {
  StartCleanEngineWithoutDevice();
  StartLog();
  EXPECT_EQ(ShutDown(e), 0);
  // The summary lines do not depend on anything having been created; only the lines for single
  // mesh slots drop out, and the texture count reads 0.
  EXPECT_EQ(Logged(),
            "\nShutting Down..."
            "\nMeshstore[x] Released Successfully"
            "\n0 Textures released successfully"
            "\nDX Buffers and Surfaces successfully released"
            "\nMouse successfully released"
            "\nFonts successfully released Done");
}
}  // namespace
