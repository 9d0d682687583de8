// The order the lit board is drawn in with Reflections: opaque pieces may go before their
// reflection and the floor (so the renderer drops what they hide), but only where the
// picture cannot change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/engine.h"
#include "gui_test_support.h"
#include "render/board_look.h"
#include "render/matrices.h"
#include "test_support.h"

namespace {
// A device that writes each subset drawn as a word: F the floor (with its cover), Pn the
// piece at x = n, Mn its reflection; and keeps the texture and the material last set.
std::string s_draws;
GfxMatrix s_world;
GfxTexture* s_texture;
GfxMaterial s_material;
GfxTexture* const kSolid = reinterpret_cast<GfxTexture*>(0x10);
GfxTexture* const kGlass = reinterpret_cast<GfxTexture*>(0x20);
GfxMesh* const kFloorMesh = reinterpret_cast<GfxMesh*>(0x100);

int32_t SetTransform(int32_t kind, const GfxMatrix* m) {
  if (kind == kTransformWorld) s_world = *m;
  return kGfxOk;
}
void SetTexture(GfxTexture* t) { s_texture = t; }
void SetMaterial(const GfxMaterial* m) { s_material = *m; }
int32_t SetRenderState(int32_t, uint32_t) { return kGfxOk; }
void SetLight(const GfxLight*) {}
bool TextureOpaque(const GfxTexture* t) { return t == kSolid; }
int32_t DrawSubset(GfxMesh* mesh, uint32_t) {
  if (mesh == kFloorMesh) {
    s_draws += s_material.diffuse[3] < 1.0f ? "F " : "F? ";
  } else {
    s_draws += (s_world.m[1][1] < 0.0f ? "M" : "P") + std::to_string(static_cast<int>(s_world.m[3][0])) + " ";
  }
  return kGfxOk;
}

struct Case {
  const char* name;
  bool knowsOpaque;   // the device tells opaque textures
  float eyeHeight;    // the eye's height over the board
  int32_t glassAt;    // the piece with a translucent texture, -1 none
  int32_t lostAt;     // the piece whose texture was not found, -1 none
  float alphaAt1;     // the diffuse alpha of piece 1's material
  const char* order;  // what is drawn, in order
};

// The fake meshes and textures leave the engine before its next start releases them.
class BoardLook : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    Engine& e = TheEngine();
    for (int i = 0; i < 4; ++i) e.world.meshstore[i] = MeshstoreEntry{};
    e.world.textures[0] = e.world.textures[1] = nullptr;
    e.queues.meshCount = 0;
  }
};

TEST_P(BoardLook, OpaquePiecesGoFirstOnlyWhereThePictureStaysTheSame) {
  const Case& c = GetParam();
  StartGuiEngine(800, 600);
  Engine& e = TheEngine();
  GfxDevice device{};
  device.SetTransform = SetTransform;
  device.SetTexture = SetTexture;
  device.SetMaterial = SetMaterial;
  device.SetRenderState = SetRenderState;
  device.SetLight = SetLight;
  device.DrawSubset = DrawSubset;
  if (c.knowsOpaque) device.TextureOpaque = TextureOpaque;

  GfxMaterial floorMaterial = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
  GfxMaterial pieceMaterials[3];
  for (int i = 0; i < 3; ++i) {
    pieceMaterials[i] = floorMaterial;
    pieceMaterials[i].diffuse[0] = 0.1f * static_cast<float>(i + 1);
  }
  pieceMaterials[0].diffuse[3] = c.alphaAt1;
  e.world.meshstore[0] = MeshstoreEntry{kFloorMesh, &floorMaterial, 1, "floor", 1};
  for (int i = 0; i < 3; ++i) {
    e.world.meshstore[1 + i] =
        MeshstoreEntry{reinterpret_cast<GfxMesh*>(0x200 + i), &pieceMaterials[i], 1, "block", 1};
  }
  e.world.textures[0] = kSolid;
  e.world.textures[1] = kGlass;
  e.queues.meshCount = 4;
  for (int i = 0; i < 4; ++i) {
    MeshInstance& m = e.queues.meshes[i];
    m = MeshInstance{};
    m.visible = 1;
    m.mesh = i == 0 ? 0 : i;  // the floor first, then pieces 1 to 3
    m.x = static_cast<float>(i);
    m.texture = i == 0 || i == c.glassAt ? 1 : i == c.lostAt ? -1 : 0;  // the floor of glass
  }
  e.reflections = 1;
  e.view = MatrixLookAtLH(0.0f, c.eyeHeight, -20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  s_draws.clear();

  DrawLitMeshes(e, &device);

  EXPECT_EQ(s_draws, c.order);
  // What a draw after takes from the ones before: the last piece's texture and material.
  EXPECT_EQ(s_texture, kSolid);
  EXPECT_EQ(std::memcmp(&s_material, &pieceMaterials[2], sizeof s_material), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardLook,
    ::testing::Values(Case{"AllOpaque", true, 30.0f, -1, -1, 1.0f, "P1 P2 P3 M1 M2 M3 F "},
                      Case{"GlassInTheMiddle", true, 30.0f, 2, -1, 1.0f, "P1 M1 M2 M3 F P2 P3 "},
                      Case{"TranslucentMaterial", true, 30.0f, -1, -1, 0.5f, "M1 M2 M3 F P1 P2 P3 "},
                      Case{"EyeUnderTheFloor", true, -5.0f, -1, -1, 1.0f, "M1 M2 M3 F P1 P2 P3 "},
                      Case{"DeviceCannotTell", false, 30.0f, -1, -1, 1.0f, "M1 M2 M3 F P1 P2 P3 "},
                      Case{"TextureNotFound", true, 30.0f, -1, 2, 1.0f, "M1 M2 M3 F P1 P2 P3 "}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
}  // namespace
