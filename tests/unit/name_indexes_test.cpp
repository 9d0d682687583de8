// The indexes kept beside names are those the names find at every moment: textures and
// meshes named after the parts that use them, renamed or taken over by an earlier slot,
// parts taken into use later, slots filled again, and actions written by scripts.
#include "content/name_indexes.h"
#include "content/action_text.h"
#include "game/balls.h"
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/object_pass.h"
#include "game_fixture.h"
#include "script/script_variables.h"

namespace {
class NameIndexes : public GameFixture {
 protected:
  // The mesh instance the slot of the Object queues (its template has one mesh part).
  const MeshInstance& Queued(int32_t object) {
    e.queues.meshCount = 0;
    QueueObjectParts(e, TheBoard().objects[object].link);
    EXPECT_EQ(e.queues.meshCount, 1);
    return e.queues.meshes[0];
  }
};

// Each step names a texture slot and a Meshstore slot; the live wall then draws with the
// first match of its part's names "Wall" and "cube", ignoring case.
TEST_F(NameIndexes, TexturesAndMeshesNamedLaterAreFoundByThePartsThatNameThem) {
  int32_t wall = Place("Wall", "Standalone;", 3.0f, 3.0f);
  Start();
  const struct {
    int32_t slot;
    const char* name;
    int32_t texture, mesh;  // what the wall's instance then carries (mesh: 0 for none)
  } steps[] = {
      {4, "wall", 4, 0},   // texture 4 "wall"; Meshstore 4 "wall" is no "cube"
      {2, "WALL", 2, 0},   // an earlier slot matches first
      {6, "Cube", 2, 6},   // the mesh is named
      {1, "cube", 2, 1},   // an earlier mesh slot
      {2, "other", 4, 1},  // the earlier texture slot is renamed: the later one again
      {1, "", 4, 6},       // the earlier mesh slot loses its name
      {4, "", -1, 6},      // no texture of the name left
  };
  for (const auto& step : steps) {
    SetTextureName(e.world, step.slot, step.name);
    SetMeshName(e.world, step.slot, step.name);
    const MeshInstance& m = Queued(wall);
    EXPECT_EQ(m.texture, step.texture) << step.slot << " " << step.name;
    EXPECT_EQ(m.mesh, step.mesh) << step.slot << " " << step.name;
  }
}

// A part named while it was free finds a texture named since once it is taken into use,
// also behind a gap of free parts.
TEST_F(NameIndexes, APartTakenIntoUseFindsWhatWasNamedWhileItWasFree) {
  ObjectTemplate& slot = e.world.liveSlots[5];
  SetPartMesh(e.world, slot.parts[7], "late");
  SetPartTexture(e.world, slot.parts[7], "late");
  SetTextureName(e.world, 3, "late");
  SetMeshName(e.world, 8, "late");
  SetPartKind(e.world, slot, 7, kPartMesh);
  EXPECT_EQ(slot.partEnd, 8);
  QueueObjectParts(e, 5);
  ASSERT_EQ(e.queues.meshCount, 1);
  EXPECT_EQ(e.queues.meshes[0].texture, 3);
  EXPECT_EQ(e.queues.meshes[0].mesh, 8);
  // Freed, the parts are not drawn; taken again, they are.
  ClearParts(slot);
  EXPECT_EQ(slot.partEnd, 0);
  e.queues.meshCount = 0;
  QueueObjectParts(e, 5);
  EXPECT_EQ(e.queues.meshCount, 0);
}

// A slot filled again takes its template's parts with their indexes: a worn-down hard
// wall draws with the texture of its next template, a ball changed to an Iball with the
// Iball's, and a block that explodes with its particles'.
TEST_F(NameIndexes, SlotsFilledAgainDrawWithTheirNewParts) {
  const char* textures[] = {"HWall", "H2Wall", "Ball", "IBall", "debri", "explosion", "explosion2", "marble"};
  for (int32_t t = 0; t < 8; ++t) SetTextureName(e.world, 10 + t, textures[t]);
  int32_t hard = Place("HWall", "HWall;Standalone;", 10.0f, 10.0f);
  int32_t ball = Place("Ball", "Ball;", 20.0f, 20.0f);
  int32_t block = Place("Block", "Dest;NFNL;", 30.0f, 30.0f);
  Start();
  EXPECT_EQ(Queued(hard).texture, 10);
  Cell(10, 10) = GridCell{CellHWall, hard};
  HitCell(e, 10, 10, ball);
  EXPECT_EQ(Queued(hard).texture, 11);
  EXPECT_EQ(Queued(ball).texture, 12);
  ChangeToIballs(e);
  EXPECT_EQ(Queued(ball).texture, 13);
  EXPECT_TRUE(HasFragment(ObjectAt(ball), kRowIball));
  FillExplosion(e, TheBoard().objects[block].link);
  e.queues.meshCount = 0;
  QueueObjectParts(e, TheBoard().objects[block].link);
  ASSERT_EQ(e.queues.meshCount, 12);
  const int32_t expected[] = {14, 14, 14, 14, 14, 15, 15, 15, 16, 16, 17, 17};
  for (int32_t p = 0; p < 12; ++p) EXPECT_EQ(e.queues.meshes[p].texture, expected[p]) << p;
}

// OAct written by a panel script is the action the next object pass runs.
TEST_F(NameIndexes, AnActionWrittenByAScriptRunsInTheNextObjectPass) {
  int32_t piece = Place("Wall", "Standalone;", 6.0f, 6.0f);
  Start();
  e.selectedObject = piece;
  RunObjectPass(e);
  EXPECT_EQ(Cell(6, 6).type, CellStandalone);
  ASSERT_EQ(SetScriptString(e, "OAct", "Killer;"), 1);
  EXPECT_EQ(ObjectAt(piece).fragments, 1u << kRowKiller);
  RunObjectPass(e);
  EXPECT_EQ(Cell(6, 6).type, CellKiller);
}
}  // namespace
