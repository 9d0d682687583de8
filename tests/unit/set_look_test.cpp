// A board set's look in play: when a board starts, the textures its set's record names
// stand in for the game's own on the floor, the walls, the blocks of the palette and the
// backdrop; a set without the record, or SetLooks off, keeps the game's own.
#include "game/set_look.h"

#include <gtest/gtest.h>

#include <cstring>

#include "content/name_indexes.h"
#include "game/backdrop.h"
#include "game/balls.h"
#include "game/game_messages.h"
#include "game_fixture.h"

namespace {
class SetLookTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    const char* names[] = {"floor",    "wall",    "block",    "blockred",    "backdrop", "hwall",
                           "icefloor", "icewall", "iceblock", "iceblockred", "iceback"};
    for (int32_t t = 0; t < static_cast<int32_t>(std::size(names)); ++t) SetTextureName(e.world, t, names[t]);
    // The pieces' templates wear the game's own textures.
    const char* kinds[][2] = {{"Floor", "floor"},       {"Wall", "wall"},   {"Block", "block"},
                              {"RedBlock", "blockred"}, {"HWall", "hwall"}, {"H2Wall", "hwall"}};
    for (auto& [kind, texture] : kinds) {
      int32_t t = FindTemplate(e.world, kind);
      if (t < 0) t = AddTemplate(kind);
      SetPartTexture(e.world, e.world.objectstore[t].parts[0], texture);
    }
    Boardset& other = e.world.boardsets[1];
    other.used = 1;
    other.boards[0] = e.world.boardsets[0].boards[0];
    e.setLooks = 1;
    BoardsetLook& look = e.world.looks[0];
    look.used = 1;
    CopyField(look.floor, "icefloor");
    CopyField(look.walls, "icewall");
    CopyField(look.backdrop, "iceback");
    CopyField(look.palette, "ice");
  }
  const char* TextureOf(int32_t object) { return SlotOf(object).parts[0].texname; }
  int32_t IndexOf(int32_t object) { return SlotOf(object).parts[0].texture; }
};

TEST_F(SetLookTest, ABoardOfTheSetWearsItsLookAndAnotherSetTheGamesOwn) {
  const int32_t floor = Place("Floor", "none;", 0, 0), wall = Place("Wall", "Standalone;", 1, 5),
                block = Place("Block", "Dest;NFNL;50Points;", 3, 5),
                red = Place("RedBlock", "Dest;NFNL;50Points;", 4, 5),
                hard = Place("HWall", "HWall;Standalone;", 5, 5);
  e.world.boardsets[1].boards[0] = TheBoard();
  Start();
  EXPECT_STREQ(TextureOf(floor), "icefloor");
  EXPECT_EQ(IndexOf(floor), FindTexture(e.world, "icefloor"));
  EXPECT_STREQ(TextureOf(wall), "icewall");
  EXPECT_STREQ(TextureOf(block), "iceblock");
  EXPECT_STREQ(TextureOf(red), "iceblockred");
  EXPECT_STREQ(TextureOf(hard), "hwall") << "the palette covers blocks only";
  EXPECT_EQ(LookTexture(e, FindTexture(e.world, "backdrop")), FindTexture(e.world, "iceback"));
  // The templates themselves keep the game's own look.
  EXPECT_STREQ(e.world.objectstore[FindTemplate(e.world, "Wall")].parts[0].texname, "wall");

  e.inBoardset = 1;  // a set without a look
  Start();
  EXPECT_STREQ(TextureOf(floor), "floor");
  EXPECT_STREQ(TextureOf(wall), "wall");
  EXPECT_STREQ(TextureOf(block), "block");
  EXPECT_EQ(LookTexture(e, FindTexture(e.world, "backdrop")), FindTexture(e.world, "backdrop"));

  e.inBoardset = 0;
  e.setLooks = 0;  // the engine's default: every set looks alike
  Start();
  EXPECT_STREQ(TextureOf(wall), "wall");
  EXPECT_STREQ(TextureOf(block), "block");
}

// A texture the look names that was not loaded keeps the game's own; so does a palette
// whose names would not fit a texture's name.
TEST_F(SetLookTest, ATextureThatIsNotThereKeepsTheGamesOwn) {
  CopyField(e.world.looks[0].walls, "nosuchwall");
  CopyField(e.world.looks[0].palette, "icicleicic");
  const int32_t wall = Place("Wall", "Standalone;", 1, 5),
                block = Place("Block", "Dest;NFNL;50Points;", 3, 5);
  const int32_t floor = Place("Floor", "none;", 0, 0);
  Start();
  EXPECT_STREQ(TextureOf(wall), "wall");
  EXPECT_STREQ(TextureOf(block), "block");
  EXPECT_STREQ(TextureOf(floor), "icefloor");
}

// A hard wall worn down to a plain wall in play becomes a wall of the set's look.
TEST_F(SetLookTest, AWornHardWallBecomesAWallOfTheLook) {
  const int32_t ball = Place("Ball", "Ball;", 10, 10);
  const int32_t wall = Place("H2Wall", "H2Wall;Standalone;", 5, 5);
  Start();
  Cell(5, 5) = GridCell{CellH2Wall, wall};
  HitCell(e, 5, 5, ball);
  EXPECT_STREQ(TextureOf(wall), "icewall");
}
}  // namespace
