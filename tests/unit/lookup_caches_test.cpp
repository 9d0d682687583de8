// Each lookup cache or shortcut against the literal computation it stands in for: the
// table rows other passes name, the placed-mesh matrix bit for bit, the texture memo
// against FindTexture, the paddle's cell clearing against the plain scan, and the editor's
// queueing from slot summaries against the walk over every part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/lookup_caches.h"
#include "game/action_strings.h"
#include "game/balls.h"
#include "game/editor.h"
#include "game/effects.h"
#include "render/matrices.h"
#include "render/texture_lookup.h"
#include "render/texture_name_memo.h"
#include "test_support.h"

namespace {

// Turns the caches off for the life of the object.
struct CachesOff {
  CachesOff() { SetLookupCachesEnabled(false); }
  ~CachesOff() { SetLookupCachesEnabled(true); }
};

TEST(LookupCaches, TheRowsOtherPassesNameHoldTheirFragments) {
  const struct {
    ActionRow row;
    const char* text;
  } rows[] = {{kRowHWall, "HWall;"}, {kRowH2Wall, "H2Wall;"}, {kRowHBlock, "HBlock;"}, {kRowDest, "Dest;"},
              {kRowNfnl, "NFNL;"},   {kRowPaddle, "Paddle;"}, {kRowBall, "Ball;"},     {kRowIball, "Iball;"}};
  for (const auto& r : rows) EXPECT_STREQ(kActionFragments[r.row].text, r.text);
}

TEST(LookupCaches, TheFragmentsOfAnActionAreThoseTheSearchFinds) {
  StartCleanEngine();
  const char* acts[] = {"Dest;NFNL;50Points;", "HWall;Standalone;", "Iball;", "Ball;Iball;",
                        "my.x+=m.x;cam.x=my.x;Paddle;", "", "NFNL", "part;HBlock;H2Wall;"};
  Object o{};
  for (const char* act : acts) {
    SCOPED_TRACE(act);
    CopyField(o.act, act);
    uint32_t expected = 0;
    for (int32_t r = 0; r < kActionFragmentCount; ++r)
      if (std::strstr(act, kActionFragments[r].text)) expected |= 1u << r;
    // Asked twice for the same Object index: the second answer comes from the memo.
    EXPECT_EQ(ActionFragmentsOf(7, o), expected);
    EXPECT_EQ(ActionFragmentsOf(7, o), expected);
    CachesOff off;
    EXPECT_EQ(ActionFragmentsOf(7, o), expected);
  }
}

TEST(LookupCaches, AnUnturnedMeshIsPlacedBitForBitAsByTheProduct) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0.0f, -0.0f, 1.0f, -24.5f, 49.75f, 1e-42f, -3e38f, 0.1f, inf, std::nanf("")};
  const float angles[] = {0.0f, -0.0f, 0.3f};
  for (float yaw : angles)
    for (float x : values)
      for (float y : {0.0f, -0.0f, 0.5f})
        for (float z : values) {
          const GfxMatrix fast = MatrixRotationThenTranslation(yaw, -0.0f * yaw, 0.0f, x, y, z);
          const GfxMatrix slow =
              MatrixMultiply(MatrixRotationYawPitchRoll(yaw, -0.0f * yaw, 0.0f), MatrixTranslation(x, y, z));
          EXPECT_EQ(std::memcmp(&fast, &slow, sizeof(fast)), 0) << yaw << " " << x << " " << y << " " << z;
        }
}

TEST(LookupCaches, TheTextureMemoAnswersAsFindTexture) {
  StartCleanEngine();
  World& w = TheEngine().world;
  const char* table[] = {"wall", "Block", "block", "", "gear", "a-name-of-19-chars!", "WALL"};
  for (int32_t i = 0; i < 7; ++i) CopyField(w.textureInfo[i + 3].name, table[i]);
  // Field contents as the mesh queue holds them, some without an end within the field.
  // Runs of one name, and names that agree in their first 24 bytes without ending there.
  std::vector<std::string> asks = {"wall", "WALL", "Wall", "block", "block", "BLOCK", "gear", "none", "",
                                   "", "a-name-of-19-chars!", "a-name-of-19-chars!", "a-name-of-19-chars",
                                   std::string(40, 'x'), std::string(40, 'x'), std::string(30, 'g') + "ear",
                                   std::string(30, 'g') + "EAR", "wall"};
  TextureNameMemo memo{};
  ClearTextureNameMemo(&memo);
  for (int32_t round = 0; round < 2; ++round)
    for (const std::string& ask : asks) {
      char field[40];
      std::memset(field, '?', sizeof(field));
      std::memcpy(field, ask.data(), ask.size() < 40 ? ask.size() + 1 : 40);
      char name[41] = {};
      std::memcpy(name, field, 40);
      SCOPED_TRACE(name);
      EXPECT_EQ(MemoFindTexture(&memo, w, field, sizeof(field)), FindTexture(w, name));
    }
  // The lookups of a frame's GUI, inside and outside a frame scope.
  for (int32_t scoped = 0; scoped < 2; ++scoped) {
    if (scoped) BeginFrameTextureLookups();
    for (const std::string& ask : asks) EXPECT_EQ(FindTextureQuietly(TheEngine(), ask.c_str()), FindTexture(w, ask.c_str()));
    EXPECT_EQ(FindTextureQuietly(TheEngine(), std::string(60, 'w').c_str()), -1);
    if (scoped) EndFrameTextureLookups();
  }
  // More names than the memo keeps: the rest are looked up every time.
  for (int32_t k = 0; k < 100; ++k) {
    const std::string ask = "n" + std::to_string(k);
    EXPECT_EQ(MemoFindTexture(&memo, w, ask.c_str(), ask.size() + 1), -1);
  }
  EXPECT_EQ(MemoFindTexture(&memo, w, "gear", 5), 7);
}

// The paddle clears the cells it marked: over grids full of marks, with its own marks
// scattered and next to others, the fast scan leaves what the plain scan leaves.
TEST(LookupCaches, ThePaddleClearsItsMarksAsThePlainScanDoes) {
  StartCleanEngine();
  Engine& e = TheEngine();
  std::mt19937 random(12);
  for (int32_t round = 0; round < 20; ++round) {
    const int32_t piece = round % 3 == 0 ? 0 : static_cast<int32_t>(random() % kMaxObjects);
    for (auto& column : e.world.grid)
      for (GridCell& cell : column) {
        const uint32_t r = random() % 10;
        cell.type = static_cast<int32_t>(random() % 10);
        cell.object = r == 0 ? piece : r == 1 ? kNone : r == 2 ? piece + 1 : static_cast<int32_t>(random() % 2000);
      }
    ObjectTemplate slot{};
    slot.x = static_cast<float>(random() % 50);
    slot.z = static_cast<float>(random() % 50);
    ObjectTemplate literalSlot = slot;
    GridCell* cells = &e.world.grid[0][0];
    const std::vector<GridCell> before(cells, cells + kGridSize * kGridSize);
    PaddleStep(e, piece, slot);
    const std::vector<GridCell> fast(cells, cells + kGridSize * kGridSize);
    std::memcpy(cells, before.data(), before.size() * sizeof(GridCell));
    {
      CachesOff off;
      PaddleStep(e, piece, literalSlot);
    }
    EXPECT_NE(std::memcmp(fast.data(), before.data(), fast.size() * sizeof(GridCell)), 0);  // marks went
    EXPECT_EQ(std::memcmp(fast.data(), cells, fast.size() * sizeof(GridCell)), 0) << "round " << round;
    EXPECT_EQ(std::memcmp(&slot, &literalSlot, sizeof(slot)), 0);
  }
}

// Editor frames queue from slot summaries too: the preview moving and changing its
// template, pieces placed and painted, over many frames, queue what the walk over every
// part of every shown slot queues.
TEST(LookupCaches, EditorQueueingMatchesTheWalkOverEveryPart) {
  StartCleanEngine();
  Engine& e = TheEngine();
  const char* meshes[] = {"box", "ball", "part"};
  for (int32_t m = 0; m < 3; ++m) {
    CopyField(e.world.meshstore[m].name, meshes[m]);
    e.world.meshstore[m].loaded = 1;
  }
  const char* names[] = {"Block", "Ball", "Gizmo"};
  for (int32_t t = 0; t < 3; ++t) {
    ObjectTemplate& tmpl = e.world.objectstore[t];
    tmpl.used = 1;
    CopyField(tmpl.name, names[t]);
    tmpl.minx = tmpl.minz = -0.5f;
    tmpl.maxx = tmpl.maxz = 0.5f;
    // One, two and three mesh parts, the last behind a gap of free parts.
    for (int32_t p = 0; p <= t; ++p)
      tmpl.parts[p * 40] = TemplatePart{kPartMesh, "tex", "", -0.5f, 0, -0.5f, 0.5f + p, 1, 0.5f};
    for (int32_t p = 0; p <= t; ++p) CopyField(tmpl.parts[p * 40].meshname, meshes[(t + p) % 3]);
  }
  Boardset& set = e.world.boardsets[0];
  set.used = 1;
  set.boards[0].used = 1;
  for (Object& o : set.boards[0].objects) o.link = kNone;
  e.gamemode = 2;
  e.mType = 1;
  for (int32_t frame = 0; frame < 300; ++frame) {
    e.selectedTemplate = (frame / 50) % 3;
    e.worldMouse = Vec3f{5.0f + static_cast<float>(frame % 40), 0.5f, 5.0f + static_cast<float>(frame / 40)};
    e.buttonState = frame % 7 == 0 ? 1 : 0;  // released: a piece is placed
    e.queues.meshCount = 0;
    RunEditorPass(e);
    std::vector<MeshInstance> fast(e.queues.meshes, e.queues.meshes + e.queues.meshCount);
    e.queues.meshCount = 0;
    {
      CachesOff off;
      for (int32_t s = 0; s < kMaxEObj; ++s)
        if (e.world.eobj[s].shown == 1) QueueObjectParts(e, s);
    }
    ASSERT_EQ(fast.size(), static_cast<size_t>(e.queues.meshCount)) << "frame " << frame;
    for (size_t i = 0; i < fast.size(); ++i) {
      const MeshInstance& a = fast[i];
      const MeshInstance& b = e.queues.meshes[i];
      ASSERT_TRUE(a.mesh == b.mesh && std::strcmp(a.texname, b.texname) == 0 && a.x == b.x && a.y == b.y &&
                  a.z == b.z && a.visible == b.visible)
          << "frame " << frame << " instance " << i;
    }
    e.frameCount64 += 1;
  }
  EXPECT_GT(e.queues.meshCount, 40);  // pieces were placed
}

}  // namespace
