// The looks' pictures: found and logged at start-up like every picture, but on the
// graphics device only while the look in force needs them; a picture no loaded look
// names, one a template wears, and every one while SetLooks is off are uploaded at once.
#include "content/look_pictures.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <string>

#include "content/asset_loading.h"
#include "content/name_indexes.h"
#include "core/engine.h"
#include "game/set_look.h"
#include "platform/gfx_null.h"
#include "test_support.h"

namespace {
struct LookPicturesTest : ::testing::Test {
  std::string folder = MakeTempFolder("look-pictures");
  ScopedFolder inFolder{folder};
  Engine& e = TheEngine();
  void SetUp() override {
    StartCleanEngine();
    g_platform->gfx = NullGfxDevice();
    NullGfxReset();
    StartGameLog();
    CopyField(e.magic, "tb10");
    e.setLooks = 1;
    for (const char* f : {"Images", "Boards"}) mkdir(f, 0755);
    // The game's own pictures, the pictures of two looks, and one that a look names but
    // whose set fails to load.
    for (const char* name : {"floor", "block", "blockred", "backdrop", "icefloor", "iceblock", "iceblockred",
                             "iceback", "lavafloor", "lavaback", "mudback"})
      WritePng(std::string("Images/") + name + ".png");
    WriteFile("Boards/01-Ice.brd", "--\n`tb10,Ice,Cold,\nsetting`icefloor,,iceback,ice,\nboard`One,a,\n");
    WriteFile("Boards/02-Lava.brd", "--\n`tb10,Lava,Hot,\nsetting`lavafloor,,lavaback,,\nboard`One,a,\n");
    WriteFile("Boards/03-Plain.brd", "--\n`tb10,Plain,No look,\nboard`One,a,\n");
    WriteFile("Boards/04-Mud.brd", "--\n`tb99,Mud,Another engine,\nsetting`,,mudback,,\n");
  }
  void TearDown() override {
    for (GfxTexture*& t : e.world.textures) {
      if (t) g_platform->gfx->ReleaseTexture(t);
      t = nullptr;
    }
  }
  static void WritePng(const std::string& path) {
    const uint8_t pixels[] = {0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
    ASSERT_NE(stbi_write_png(path.c_str(), 2, 2, 4, pixels, 8), 0) << path;
  }
  void Load() {
    ReadLooksAhead(e, "Boards\\");
    LoadAssetFolder(e, "Images\\");
    LoadAssetFolder(e, "Boards\\");
    SettleHeldPictures(e);
  }
  // The names of the pictures on the device, in slot order.
  std::string Uploaded() {
    std::string names;
    for (int32_t t = 0; t < kMaxTextures; ++t)
      if (e.world.textures[t]) names += std::string(names.empty() ? "" : " ") + e.world.textureInfo[t].name;
    return names;
  }
  int32_t SetNamed(const char* name) {
    for (int32_t s = 0; s < kMaxBoardsets; ++s)
      if (e.world.boardsets[s].used == 1 && std::string(e.world.boardsets[s].name) == name) return s;
    return -1;
  }
};

TEST_F(LookPicturesTest, ALooksPicturesAreOnTheDeviceOnlyWhileItIsInForce) {
  Load();
  EXPECT_EQ(Uploaded(), "backdrop block blockred floor mudback");
  for (const char* name : {"iceback", "lavaback"})
    EXPECT_GT(e.world.textureBytes[FindTexture(e.world, name)], 0)
        << name << " keeps its share of the budget";

  ChooseSetLook(e, SetNamed("Ice"));
  EXPECT_EQ(Uploaded(), "backdrop block blockred floor iceback iceblock iceblockred icefloor mudback");
  const NullTexture* ice =
      reinterpret_cast<const NullTexture*>(e.world.textures[FindTexture(e.world, "iceback")]);
  EXPECT_EQ(ice->width, 2);
  EXPECT_EQ(ice->height, 2);

  ChooseSetLook(e, SetNamed("Lava"));
  EXPECT_EQ(Uploaded(), "backdrop block blockred floor lavaback lavafloor mudback");
  ChooseSetLook(e, SetNamed("Plain"));
  EXPECT_EQ(Uploaded(), "backdrop block blockred floor mudback");
  EXPECT_EQ(NullGfxGetRecording()->liveTextures, 5);

  // SetLooks switched off: every picture is an ordinary one again, for good.
  e.setLooks = 0;
  ChooseSetLook(e, SetNamed("Ice"));
  e.setLooks = 1;
  ChooseSetLook(e, SetNamed("Plain"));
  EXPECT_EQ(NullGfxGetRecording()->liveTextures, 11);
}

TEST_F(LookPicturesTest, APictureATemplateWearsOrEveryPictureWithSetLooksOffIsUploadedAtStart) {
  const int32_t t = 0;
  e.world.objectstore[t].used = 1;
  SetPartKind(e.world, e.world.objectstore[t], 0, kPartMesh);
  SetPartTexture(e.world, e.world.objectstore[t].parts[0], "lavaback");
  Load();
  EXPECT_EQ(Uploaded(), "backdrop block blockred floor lavaback mudback");
  ChooseSetLook(e, SetNamed("Ice"));
  ChooseSetLook(e, SetNamed("Plain"));
  EXPECT_NE(e.world.textures[FindTexture(e.world, "lavaback")], nullptr);

  TearDown();
  StartCleanEngine();
  StartGameLog();
  CopyField(e.magic, "tb10");
  e.setLooks = 0;
  Load();
  EXPECT_EQ(NullGfxGetRecording()->liveTextures, 11);
}
}  // namespace
