// Appending to the render queues: bounded by their capacities, never past their ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/name_indexes.h"
#include "gui_test_support.h"
#include "render/gui_units.h"
#include "render/render_queue_ops.h"
#include "render/texture_lookup.h"

namespace {
// These tests append to the engine's render queues and check that an append which does not fit
// returns a refusal (-1 or null) and leaves the count alone. The fixture starts the engine afresh
// for each test, so a test can set a count directly to stand just short of the end instead of
// filling the queue. The last two tests leave the queues for the conversion between GUI units and
// device pixels, and for texture lookup by name.
Engine& E() { return TheEngine(); }

struct RenderQueueOps : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
};

TEST_F(RenderQueueOps, TextItemsAreCutToTheirFieldAndStopAtTheCapacity) {
  std::string longText(150, 'x');
  EXPECT_EQ(QueueTextItem(E().queues, RectF{1, 2, 3, 4}, 2, 1, 0xAABBCCDD, longText.c_str()), 0);
  const TextItem& t = E().queues.texts[0];
  EXPECT_EQ(std::strlen(t.text), sizeof(t.text) - 1);
  EXPECT_EQ(t.font, 2);
  EXPECT_EQ(t.colour, 0xAABBCCDDu);
  // Item 0 is already queued, so the loop starts at 1; each call returns the index it filled, and
  // the last one fills the queue.
  for (int32_t i = 1; i < kMaxTextItems; ++i) EXPECT_EQ(QueueTextItem(E().queues, RectF{}, 0, 0, 0, "t"), i);
  EXPECT_EQ(QueueTextItem(E().queues, RectF{}, 0, 0, 0, "t"), -1);
  EXPECT_EQ(E().queues.textCount, kMaxTextItems);
}

TEST_F(RenderQueueOps, QuadsNeedFourFreeVertices) {
  // Eight free vertices hold two quads, starting at kMaxQuadVertices - 8 and - 4; the third is
  // refused.
  E().queues.quadCount = kMaxQuadVertices - 8;
  EXPECT_EQ(QueueScreenQuad(E().queues, 0, 0, 1, 1, 0, 1, 5), kMaxQuadVertices - 8);
  EXPECT_EQ(QueueScreenQuad(E().queues, 0, 0, 1, 1, 0, 1, 6), kMaxQuadVertices - 4);
  EXPECT_EQ(E().queues.quadTexture[kMaxQuadVertices - 1], 6);
  EXPECT_EQ(QueueScreenQuad(E().queues, 0, 0, 1, 1, 0, 1, 7), -1);
  // Two vertices are still free here, so a mere "is it full" check would let the quad write two
  // vertices past the end.
  E().queues.quadCount = kMaxQuadVertices - 2;  // a count that is not a whole number of quads
  EXPECT_EQ(QueueScreenQuad(E().queues, 0, 0, 1, 1, 0, 1, 7), -1);
  EXPECT_EQ(E().queues.quadCount, kMaxQuadVertices - 2);
}

TEST_F(RenderQueueOps, WorldVerticesGoInWholeOrNotAtAll) {
  WorldVertex v[4] = {{1, 2, 3, 0, 1}, {4, 5, 6, 0, 0}, {7, 8, 9, 1, 1}, {1, 1, 1, 1, 0}};
  StripMark m[4] = {{1, 0}, {1, 0}, {1, 0}, {2, 12}};
  // Six are free: the first four leave two, and the second four are refused whole rather than cut
  // to two.
  E().queues.worldCount = kMaxWorldVertices - 6;
  EXPECT_EQ(QueueWorldVertices(E().queues, v, m, 4), kMaxWorldVertices - 6);
  EXPECT_EQ(E().queues.marks[kMaxWorldVertices - 3].texture, 12);
  EXPECT_EQ(QueueWorldVertices(E().queues, v, m, 4), -1);
  EXPECT_EQ(E().queues.worldCount, kMaxWorldVertices - 2);
}

TEST_F(RenderQueueOps, MeshInstancesStopAtTheCapacity) {
  E().queues.meshCount = kMaxMeshInstances - 1;
  EXPECT_EQ(QueueMeshInstance(E().queues), &E().queues.meshes[kMaxMeshInstances - 1]);
  EXPECT_EQ(QueueMeshInstance(E().queues), nullptr);
  EXPECT_EQ(E().queues.meshCount, kMaxMeshInstances);
}

TEST_F(RenderQueueOps, GuiUnitsAndDevicePixels) {
  StartGuiEngine(1024, 768);
  // 800 GUI units span the pixels 0..1023, so 400 gives 400 * 1023 / 800 = 511.5; the integer form
  // drops the half.
  EXPECT_FLOAT_EQ(GuiToDeviceX(E(), 400.0f), 511.5f);
  EXPECT_FLOAT_EQ(GuiToDeviceY(E(), 600.0f), 767.0f);
  EXPECT_EQ(GuiToDevicePixelX(E(), 400), 511);
  // 511 * 800 / 1023 is 399.6, cut to 399, so a trip to pixels and back can lose one unit.
  EXPECT_EQ(DeviceToGuiX(E(), 511), 399);
  EXPECT_EQ(DeviceToGuiY(E(), 383), 299);
  StartGuiEngine(1, 1);
  EXPECT_EQ(DeviceToGuiX(E(), 1), 800);  // no division by zero on a one-pixel device
}

TEST_F(RenderQueueOps, TexturesAreFoundByNameIgnoringCaseFirstSlotFirst) {
  E().world.textureInfo[3].frames = 0;
  SetTextureName(E().world, 3, "Gear");
  SetTextureName(E().world, 7, "gear");
  EXPECT_EQ(LookUpTexture(E(), "GEAR"), 3);
  EXPECT_EQ(TextureFrames(E(), 3), 1);  // below 1 counts as 1
  // The quiet search has to run before the logging one, since the log is first checked for having
  // no "Not found".
  EXPECT_EQ(FindTextureQuietly(E(), "none"), -1);
  EXPECT_EQ(std::string(E().ListLog).find("Not found"), std::string::npos);
  EXPECT_EQ(LookUpTexture(E(), "none"), -1);
  EXPECT_NE(std::string(E().ListLog).find("Image 'none' Not found."), std::string::npos);
}
}  // namespace
