// Slot and name helpers over the world stores.
#include <gtest/gtest.h>

#include <cstring>

#include "content/name_indexes.h"
#include "test_support.h"

namespace {
// Each test fills a few slots or fields by hand and checks what the helpers make of them. The
// engine is shared, so the tests that search slots or draw random numbers call StartCleanEngine
// first. The searches give the lowest index that fits, or -1.
TEST(World, FirstFreeSlotsFollowEachTablesMark) {
  StartCleanEngine();
  World& w = TheEngine().world;
  w.boardsets[0].used = 1;
  w.textureInfo[0].frames = 3;  // a frame count alone does not take a texture slot
  SetTextureName(w, 1, "gear");
  w.meshstore[0].loaded = 1;
  // The name alone does not occupy slot 1: the loaded flag is a mesh's mark, so the search stops
  // here.
  SetMeshName(w, 1, "named but not loaded");
  w.liveSlots[0].used = 1;
  w.liveSlots[1].shown = 1;  // shown but not live: free
  SetPartKind(w, w.objectstore[0], 0, 20);
  EXPECT_EQ(FirstFreeBoardset(w), 1);
  EXPECT_EQ(FirstFreeTexture(w), 0);
  EXPECT_EQ(FirstFreeMesh(w), 1);
  EXPECT_EQ(FirstFreeLiveSlot(w), 1);
  EXPECT_EQ(FirstFreePart(w.objectstore[0]), 1);
  for (Boardset& s : w.boardsets) s.used = 1;
  EXPECT_EQ(FirstFreeBoardset(w), -1);
}

TEST(World, NamesAreFoundInSlotOrder) {
  StartCleanEngine();
  World& w = TheEngine().world;
  SetTextureName(w, 3, "Buttup");
  SetTextureName(w, 5, "buttup");
  CopyField(w.objectstore[2].name, "Ball");
  CopyField(w.objectstore[4].name, "ball");
  SetMeshName(w, 7, "Box");
  EXPECT_EQ(FindTexture(w, "BUTTUP"), 3);  // ignoring case, first wins
  EXPECT_EQ(FindTexture(w, "buttdwn"), -1);
  EXPECT_EQ(FindTemplate(w, "ball"), 4);  // case counts
  EXPECT_EQ(FindTemplateIgnoringCase(w, "ball"), 2);
  EXPECT_EQ(FindMesh(w, "box"), 7);
}

TEST(World, TextsAreCutToTheirField) {
  char field[20];
  // With no zero byte left in the field, the comparison holds only if CopyField writes the
  // terminator itself.
  std::memset(field, 'z', sizeof(field));
  CopyField(field, "a text much longer than nineteen characters");
  EXPECT_STREQ(field, "a text much longer ");
  CopyField(field, "ab");
  // 2 + 24 characters would make 26; 19 stay and the twentieth byte ends the text.
  AppendField(field, "cdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(std::strlen(field), 19u);
  EXPECT_EQ(CellAt(TheEngine().world, 50, 0), nullptr);
  EXPECT_EQ(CellAt(TheEngine().world, -1, 3), nullptr);
  EXPECT_EQ(CellAt(TheEngine().world, 49, 49), &TheEngine().world.grid[49][49]);
}

TEST(Random, TheEnginesGeneratorIsTheClassic15BitOne) {
  StartCleanEngine();
  Engine& e = TheEngine();
  // x = x * 214013 + 2531011 from 1: 41, 18467, 6334, ...
  EXPECT_EQ(e.Rand15(), 41);
  EXPECT_EQ(e.Rand15(), 18467);
  EXPECT_EQ(e.Rand15(), 6334);
  // From state 1 the next state is 214013 + 2531011 = 2745024, and 2745024 / 65536 gives 41 again.
  e.randState = 1;
  EXPECT_FLOAT_EQ(e.Random01(), 41.0f / 32767.0f);
}
}  // namespace
