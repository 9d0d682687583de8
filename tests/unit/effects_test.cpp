// Explosions, the running "part;" step and the queueing of mesh parts.
#include <cmath>
#include <cstring>

#include "content/name_indexes.h"
#include "game/balls.h"
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/object_pass.h"
#include "game/play_frame.h"
#include "game_fixture.h"

namespace {
// Drives explosions from start to finish and checks how mesh parts reach the draw queue. The tests
// of a whole explosion knock out a block through HitCell and then step it with RunObjectPass, so
// the frame count is the number of passes run. The others fill or step a live slot by hand with
// FillExplosion, FillLargeExplosion or RunPartStep, or queue it with QueueObjectParts. An
// explosion lives in the parts of the slot its block used, and that slot's life picks each stage.
// Random values are predicted by replaying the engine's generator from the same seed, so the order
// of draws matters as much as the formulas.
class Effects : public GameFixture {
 protected:
  // A block destroyed by a ball at the start of the next pass.
  int32_t DestroyedBlock() {
    // Returns the block's Object index, not its slot. The explosion has been set off but has not
    // run a frame yet, so the caller's first RunObjectPass is frame 1.
    int32_t ball = Place("Ball", "Ball;", 30.2f, 30.2f);
    int32_t block = Place("Block", "Dest;NFNL;50Points;", 31.0f, 30.0f);
    Start();
    Cell(31, 30) = GridCell{CellDest, block};
    SlotOf(ball).vx = 0.6f;
    SlotOf(ball).vz = 0.8f;
    HitCell(e, 31, 30, ball);
    SlotOf(ball).used = 0;  // only the explosion runs from here on
    return block;
  }
};

// The generator the engine uses, to predict the particles of a seeded explosion.
struct Generator {
  // The state wraps at 32 bits, and bits 16 to 30 give the value, so Next returns 0 to 1 with both
  // ends included.
  uint32_t state;
  float Next() {
    state = state * 214013u + 2531011u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

// One run of particles that share a look; first and last are both included, so {5, 7} covers three
// parts.
struct GroupCase {
  int32_t first, last;
  const char* mesh;
  const char* texture;
  bool leaning;
};

// Replays the draws in the engine's order: one for the spread k, then x, y and z for each
// particle. One draw too many or too few would shift every later value, so the groups must be
// listed in part order without gaps.
void ExpectParticles(const ObjectTemplate& slot, uint32_t seed, const GroupCase* groups, int32_t count) {
  Generator g{seed};
  float k = 10.0f * g.Next();
  for (int32_t n = 0; n < count; ++n) {
    const GroupCase& group = groups[n];
    for (int32_t p = group.first; p <= group.last; ++p) {
      const TemplatePart& part = slot.parts[p];
      float rx = g.Next(), ry = g.Next(), rz = g.Next();
      // With k at its top value of 10, the plain form spans -0.25 to 0.25, centred on the slot.
      // The leaning form spans -0.025 to 0.475, so those particles fly mostly toward positive x
      // and z.
      float x = group.leaning ? ((10.0f * rx - 0.5f) / 2.0f * k) / 100.0f : ((rx - 0.5f) / 2.0f * k) / 10.0f;
      float z = group.leaning ? ((10.0f * rz - 0.5f) / 2.0f * k) / 100.0f : ((rz - 0.5f) / 2.0f * k) / 10.0f;
      EXPECT_EQ(part.kind, kPartMesh) << p;
      EXPECT_STREQ(part.meshname, group.mesh) << p;
      EXPECT_STREQ(part.texname, group.texture) << p;
      EXPECT_FLOAT_EQ(part.x0, x) << p;
      EXPECT_FLOAT_EQ(part.y0, ry) << p;
      EXPECT_FLOAT_EQ(part.z0, z) << p;
    }
  }
}

TEST_F(Effects, SmallExplosionFillsTwelveParticles) {
  ObjectTemplate& slot = e.world.liveSlots[5];
  // Part 12 lies just behind the twelve particles; its kind and mesh must survive the fill.
  SetPartKind(e.world, slot, 12, 3);
  SetPartMesh(e.world, slot.parts[12], "keep");
  e.randState = 77;
  FillExplosion(e, 5);
  const GroupCase groups[] = {{0, 4, "part", "debri", false},
                              {5, 7, "part", "explosion", true},
                              {8, 9, "part", "explosion2", false},
                              {10, 11, "hqpart", "marble", false}};
  ExpectParticles(slot, 77, groups, 4);
  EXPECT_EQ(slot.parts[12].kind, 3);
  EXPECT_STREQ(slot.parts[12].meshname, "keep");
}

TEST_F(Effects, LargeExplosionFillsTwentyParticles) {
  e.randState = 5;
  FillLargeExplosion(e, 9);
  const GroupCase groups[] = {{0, 4, "part", "debri", false},
                              {5, 9, "part", "explosion", true},
                              {10, 14, "part", "explosion2", false},
                              {15, 19, "hqpart", "marble", false}};
  ExpectParticles(e.world.liveSlots[9], 5, groups, 4);
  EXPECT_EQ(e.world.liveSlots[9].parts[20].kind, 0);
}

TEST_F(Effects, DestroyedBlockExplodesForElevenFramesAndFreesItsSlot) {
  int32_t block = DestroyedBlock();
  // The slot number is kept now because the Object's link is kNone once the explosion ends.
  int32_t slot = ObjectAt(block).link;
  ASSERT_LT(slot, kMaxLiveSlots);
  for (int32_t frame = 1; frame <= 11; ++frame) {
    RunObjectPass(e);
    EXPECT_GT(e.blockCount, 0) << frame;
    if (frame <= 10) {
      EXPECT_EQ(ObjectAt(block).link, slot) << frame;
      EXPECT_EQ(e.world.liveSlots[slot].used, 1) << frame;
      // Life starts at 10 and drops by one a pass: 9 after frame 1, 0 after frame 10. At 0 the
      // slot is still held; the eleventh pass frees it.
      EXPECT_EQ(e.world.liveSlots[slot].life, 10 - frame) << frame;
    }
  }
  EXPECT_EQ(e.world.liveSlots[slot].used, 0);
  EXPECT_EQ(e.world.liveSlots[slot].shown, 0);
  EXPECT_EQ(ObjectAt(block).link, kNone);
  EXPECT_STREQ(ObjectAt(block).act, "part;");
  for (int32_t p = 0; p < 20; ++p) EXPECT_EQ(e.world.liveSlots[slot].parts[p].kind, 0) << p;
  // The blockCount of the eleventh pass was still above zero; only the pass after the slot is
  // freed counts nothing.
  RunObjectPass(e);
  EXPECT_EQ(e.blockCount, 0);
}

TEST_F(Effects, RunningExplosionCountsEveryPartItVisits) {
  int32_t block = DestroyedBlock();
  RunObjectPass(e);
  // Twelve particles and the first free part behind them.
  EXPECT_EQ(e.blockCount, 13);
  (void)block;
}

TEST_F(Effects, ParticlesShrinkAsTheirLifeRunsOut) {
  int32_t block = DestroyedBlock();
  ObjectTemplate& slot = SlotOf(block);
  for (int32_t frame = 0; frame < 5; ++frame) RunObjectPass(e);  // life 10..6
  EXPECT_STREQ(slot.parts[0].meshname, "part");
  EXPECT_STREQ(slot.parts[10].meshname, "hqpart");
  RunObjectPass(e);  // life 5
  EXPECT_STREQ(slot.parts[0].meshname, "spart");
  EXPECT_STREQ(slot.parts[10].meshname, "spart");
  // Particle 6 began with the texture "explosion", so the texture changes along the way as well as
  // the mesh.
  EXPECT_STREQ(slot.parts[6].texname, "debri");
  RunObjectPass(e);
  RunObjectPass(e);
  RunObjectPass(e);  // life 2
  EXPECT_STREQ(slot.parts[0].meshname, "espart");
  float x0 = slot.parts[3].x0;
  RunObjectPass(e);
  EXPECT_FLOAT_EQ(slot.parts[3].x0, x0);  // specks no longer move
}

TEST_F(Effects, ParticleStopsAtAMarkedCell) {
  ObjectTemplate& slot = e.world.liveSlots[0];
  slot.used = 1;
  slot.x = 20.0f;
  slot.z = 20.0f;
  slot.life = 8;
  TemplatePart& flying = slot.parts[0];
  flying.kind = kPartMesh;
  CopyField(flying.meshname, "part");
  flying.x0 = 0.3f;
  flying.z0 = 0.4f;
  TemplatePart& stopped = slot.parts[1];
  stopped.kind = kPartMesh;
  CopyField(stopped.meshname, "PART");
  // Its position is 20 - 0.6 = 19.4, inside the marked cell (19, 20), while the flying one at
  // (20.3, 20.4) is in an unmarked cell.
  stopped.x0 = -0.6f;
  stopped.z0 = 0.0f;
  Cell(19, 20) = GridCell{CellStandalone, 1};
  Object effect{};
  effect.link = 0;
  RunPartStep(e, effect, slot);
  EXPECT_NEAR(flying.x0, 0.3f + 0.6f, 1e-6f);
  // The axes step one after the other. The x step uses the length of (0.3, 0.4), which is 0.5,
  // giving 0.3 + 0.6 = 0.9. The z step then uses the new x: the length is about 0.985, so z0
  // becomes about 0.806 and not 1.2.
  float length = std::sqrt(0.9f * 0.9f + 0.4f * 0.4f);
  EXPECT_NEAR(flying.z0, 0.4f + 0.4f / length, 1e-6f);
  EXPECT_FLOAT_EQ(stopped.x0, -0.6f);
  // Life drops once per call, not once per particle.
  EXPECT_EQ(slot.life, 7);
}

TEST_F(Effects, ParticleLeavingTheGridStops) {
  ObjectTemplate& slot = e.world.liveSlots[0];
  slot.used = 1;
  slot.x = 0.2f;
  slot.z = 20.0f;
  slot.life = 8;
  TemplatePart& part = slot.parts[0];
  part.kind = kPartMesh;
  CopyField(part.meshname, "part");
  // This puts the particle at 0.2 - 1.5 = -1.3, left of column 0, where there is no cell to look
  // up.
  part.x0 = -1.5f;
  part.z0 = 0.0f;
  Object effect{};
  RunPartStep(e, effect, slot);
  EXPECT_FLOAT_EQ(part.x0, -1.5f);
}

TEST_F(Effects, ParticleAtTheCentreStays) {
  ObjectTemplate& slot = e.world.liveSlots[0];
  slot.x = slot.z = 20.0f;
  slot.life = 8;
  TemplatePart& part = slot.parts[0];
  part.kind = kPartMesh;
  CopyField(part.meshname, "part");
  Object effect{};
  RunPartStep(e, effect, slot);
  // A zero offset has no direction: dividing by its length would give NaN, which equals nothing
  // and would fail these checks.
  EXPECT_EQ(part.x0, 0.0f);
  EXPECT_EQ(part.z0, 0.0f);
}

struct QueueCase {
  float yaw;
  // In the order x0, y0, z0, x1, y1, z1, relative to the slot.
  float box[6];
  float x, y, z;  // expected instance position
};

TEST_F(Effects, QueuedPartsStandAtTheirBoxCentreTurnedWithTheSlot) {
  const float halfPi = 1.57079632679f;
  // The slot stands at (10, 2, 20). A quarter turn takes an offset of +x to -z, so (1, 0, 0) lands
  // at z 19, and +z to +x, so (0, 0, 2) lands at x 12.
  const QueueCase cases[] = {
      {0.0f, {0, 0, 0, 1, 1, 1}, 10.5f, 2.5f, 20.5f},
      {halfPi, {1, 0, 0, 1, 0, 0}, 10.0f, 2.0f, 19.0f},
      {halfPi, {0, 0, 2, 0, 0, 2}, 12.0f, 2.0f, 20.0f},
      {3.14159265f, {1, 0, 0, 1, 0, 0}, 9.0f, 2.0f, 20.0f},
  };
  for (const QueueCase& c : cases) {
    e.queues.meshCount = 0;
    ObjectTemplate& slot = e.world.liveSlots[3];
    slot.x = 10.0f;
    slot.y = 2.0f;
    slot.z = 20.0f;
    slot.yaw = c.yaw;
    slot.pitch = 0.25f;
    TemplatePart& part = slot.parts[0];
    SetPartKind(e.world, slot, 0, kPartMesh);
    part.x0 = c.box[0];
    part.y0 = c.box[1];
    part.z0 = c.box[2];
    part.x1 = c.box[3];
    part.y1 = c.box[4];
    part.z1 = c.box[5];
    EXPECT_EQ(QueueObjectParts(e, 3), 1);
    ASSERT_EQ(e.queues.meshCount, 1);
    const MeshInstance& m = e.queues.meshes[0];
    EXPECT_NEAR(m.x, c.x, 1e-5f) << c.yaw;
    EXPECT_NEAR(m.y, c.y, 1e-5f) << c.yaw;
    EXPECT_NEAR(m.z, c.z, 1e-5f) << c.yaw;
    EXPECT_FLOAT_EQ(m.yaw, c.yaw);
    EXPECT_FLOAT_EQ(m.pitch, 0.25f);
    EXPECT_EQ(m.visible, 1);
  }
}

TEST_F(Effects, QueueingFindsMeshesByNameAndSkipsOtherKinds) {
  SetMeshName(e.world, 0, "cube");
  SetMeshName(e.world, 1, "Part");
  e.world.meshstore[0].loaded = e.world.meshstore[1].loaded = 1;
  ObjectTemplate& slot = e.world.liveSlots[0];
  const char* meshes[] = {"part", "sphere", "CUBE", "part"};
  const int32_t kinds[] = {kPartMesh, kPartMesh, kPartMesh, 7};
  for (int32_t p = 0; p < 4; ++p) {
    SetPartKind(e.world, slot, p, kinds[p]);
    SetPartMesh(e.world, slot.parts[p], meshes[p]);
    SetPartTexture(e.world, slot.parts[p], "debri");
  }
  SetPartKind(e.world, slot, 150, kPartMesh);  // behind a gap: still queued
  SetPartMesh(e.world, slot.parts[150], "cube");
  QueueObjectParts(e, 0);
  ASSERT_EQ(e.queues.meshCount, 4);
  // "part" matches "Part" whatever the case; a failed lookup would have given 0 here.
  EXPECT_EQ(e.queues.meshes[0].mesh, 1);
  EXPECT_EQ(e.queues.meshes[1].mesh, 0);  // no such mesh: entry 0
  EXPECT_EQ(e.queues.meshes[2].mesh, 0);
  // This is part 150: part 3 has kind 7 and was skipped, although its mesh name exists.
  EXPECT_EQ(e.queues.meshes[3].mesh, 0);
  EXPECT_STREQ(e.queues.meshes[0].texname, "debri");
  EXPECT_EQ(e.queues.worldCount, 0);
}

TEST_F(Effects, FullMeshListStopsQueueing) {
  ObjectTemplate& slot = e.world.liveSlots[0];
  for (int32_t p = 0; p < 3; ++p) SetPartKind(e.world, slot, p, kPartMesh);
  // Leaves room for one instance, so the first of three parts fits and the other two are dropped.
  // The return value is 1 even when nothing fits, so it does not tell how many were queued.
  e.queues.meshCount = kMaxMeshInstances - 1;
  EXPECT_EQ(QueueObjectParts(e, 0), 1);
  EXPECT_EQ(e.queues.meshCount, kMaxMeshInstances);
  EXPECT_EQ(QueueObjectParts(e, 0), 1);
  EXPECT_EQ(e.queues.meshCount, kMaxMeshInstances);
}
}  // namespace
