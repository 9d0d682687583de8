// Asset loading: file names cut into name, frame count and extension; dispatch by
// extension whatever the folder; slot rules; real sample images and meshes.
#include "content/asset_loading.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "test_support.h"

namespace {
// One triangle with one material, in text form.
constexpr const char* kTriangleX =
    "xof 0303txt 0032\n"
    "Mesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n"
    " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
    "  Material {\n   0.8;0.2;0.1;1.0;;\n   5.0;\n   0.5;0.5;0.5;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";

struct AssetLoadingTest : ::testing::Test {
  std::string folder = MakeTempFolder("asset-loading");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartWithNullDevice();
    StartGameLog();
    SetMeshImportHelperBinary(PELLIX_BINARY);
    for (const char* f : {"Images", "Objects", "Boards"}) mkdir(f, 0755);
  }
  // A clean engine whose backend has the null graphics device, which records what is made.
  static void StartWithNullDevice() {
    StartCleanEngine();
    g_platform->gfx = NullGfxDevice();
    NullGfxReset();
  }
  // What the device made for the loaded assets goes back to it before the engine is
  // started clean again.
  void TearDown() override { ReleaseDeviceResources(); }
  void ReleaseDeviceResources() {
    const GfxDevice* gfx = g_platform->gfx;
    if (!gfx) return;
    for (GfxTexture*& t : W().textures) {
      if (t) gfx->ReleaseTexture(t);
      t = nullptr;
    }
    for (MeshstoreEntry& m : W().meshstore) {
      if (m.mesh) gfx->ReleaseMesh(m.mesh);
      m.mesh = nullptr;
    }
  }
  std::string Logged() {
    std::string text = ReadFile("Log.txt");
    return text.substr(text.find("OS----") + 6);
  }
  World& W() { return TheEngine().world; }
  // A 2 x 2 image: opaque black top left, colours elsewhere.
  static void WritePng(const std::string& path) {
    const uint8_t pixels[] = {0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
    ASSERT_NE(stbi_write_png(path.c_str(), 2, 2, 4, pixels, 8), 0) << path;
  }
  static void WriteJpg(const std::string& path) {
    const uint8_t pixels[] = {200, 10, 10, 10, 200, 10, 10, 10, 200, 90, 90, 90};
    ASSERT_NE(stbi_write_jpg(path.c_str(), 2, 2, 3, pixels, 90), 0) << path;
  }
};

TEST(AssetName, CutIntoNameFramesAndExtension) {
  struct Case {
    const char* file;
    int valid;
    const char* name;
    int frames;
    const char* extension;
  } cases[] = {
      {"gear+08.png", 1, "gear", 8, "png"},
      {"loadpan.jpg", 1, "loadpan", 1, "jpg"},
      {"Logo.PNG", 1, "Logo", 1, "PNG"},
      {"gear+8.png", 0, "", 8, ""},  // the "." is taken as part of the count
      {"readme.txt", 1, "readme", 1, "txt"},
      {"ball.x", 1, "ball", 1, "x"},
      {"photo.jpeg", 1, "photo", 1, "jpe"},  // at most three characters
      {"a.b.png", 1, "a", 1, "b.p"},         // after the first "."
      {"arrow+12+3.bmp", 1, "arrow", 12, "bmp"},
      {"nineteen_characters.png", 1, "nineteen_characters", 1, "png"},
      {"twenty_characters_xx.png", 0, "", 1, ""},  // no "." within the first 20
      {"noextension", 0, "", 1, ""},
      {"x+ab.png", 1, "x", 0, "png"},  // a count that is no number reads as 0
  };
  for (const Case& c : cases) {
    AssetName cut = CutAssetName(c.file);
    EXPECT_EQ(cut.valid, c.valid) << c.file;
    EXPECT_STREQ(cut.name, c.name) << c.file;
    EXPECT_EQ(cut.frames, c.frames) << c.file;
    EXPECT_STREQ(cut.extension, c.extension) << c.file;
  }
}

TEST_F(AssetLoadingTest, DispatchesByExtensionAndLogsWhatItFinds) {
  WritePng("Images/gear+08.png");
  WritePng("Images/gear+8.png");  // no extension found: skipped
  WritePng("Images/Logo.PNG");
  WriteJpg("Images/loadpan.jpg");
  WriteFile("Images/readme.txt", "not an asset");
  WriteFile("Images/broken.png", "this is no image");
  WriteFile("Images/ball.x", kTriangleX);  // a mesh, though it lies among the images
  mkdir("Images/sub.brd", 0755);           // a directory and nothing else: not read
  mkdir("Images/dir.png", 0755);           // texture names are not checked for directories
  LoadAssetFolder(TheEngine(), "Images\\");

  EXPECT_EQ(Logged(),
            "\nLoading from 'Images\\'"
            "\nFound 'Images\\Logo.PNG' named 'Logo' coppied to '0'"
            "\nFound 'Images\\ball.x'..."
            "\nFound 'Images\\broken.png' named 'broken' coppied to '1'"
            "\nUnable to decode 'Images\\broken.png': texture slot '1' has no picture"
            "\nFound 'Images\\dir.png' named 'dir' coppied to '2'"
            "\n'Images/dir.png' is not a regular file: not read"
            "\nUnable to decode 'Images\\dir.png': texture slot '2' has no picture"
            "\nFound 'Images\\gear+08.png' named 'gear' coppied to '3'"
            "\nFound 'Images\\loadpan.jpg' named 'loadpan' coppied to '4'");
  struct {
    const char* name;
    int frames;
    int decodes;
  } textures[] = {{"Logo", 1, 1}, {"broken", 1, 0},  {"dir", 1, 0},
                  {"gear", 8, 1}, {"loadpan", 1, 1}, {"", 0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(W().textureInfo[i].name, textures[i].name) << i;
    EXPECT_EQ(W().textureInfo[i].frames, textures[i].frames) << i;
    EXPECT_EQ(W().textures[i] != nullptr, textures[i].decodes == 1) << i;
  }
  const MeshstoreEntry& ball = W().meshstore[0];
  EXPECT_STREQ(ball.name, "ball");
  EXPECT_EQ(ball.loaded, 1);
  ASSERT_EQ(ball.materialCount, 1u);
  const GfxMaterial& m = ball.materials[0];
  EXPECT_FLOAT_EQ(m.diffuse[0], 0.8f);
  EXPECT_FLOAT_EQ(m.diffuse[1], 0.2f);
  EXPECT_FLOAT_EQ(m.power, 5.0f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(m.ambient[k], m.diffuse[k]);  // lit by its own colour
  EXPECT_FLOAT_EQ(m.specular[0], 0.5f);
  EXPECT_EQ(W().boardsets[0].used, 0);
}

TEST_F(AssetLoadingTest, ObjectAndBoardFilesGoToTheirReadersFromAnyFolder) {
  WriteFile("Objects/Block.wob", "Block template\n`tb10,\nobject`Block,A block,\n");
  WriteFile("Objects/set.brd", "`tb10,Found,,\nboard`B,,\n");
  mkdir("Objects/dir.wob", 0755);  // a directory and nothing else: not read
  LoadAssetFolder(TheEngine(), "Objects\\");
  LoadAssetFolder(TheEngine(), "Nowhere\\");
  EXPECT_EQ(Logged(),
            "\nLoading from 'Objects\\'"
            "\nFound 'Objects\\Block.wob'"
            "\nLoading File 'Objects\\Block.wob'.... Saved to Objstore[0] Done."
            "\nFound 'Objects\\set.brd' Loading Board Set 'Found'"
            "\n\tLoading Board 'B' to Boardset[0].Board[0]"
            "\nLoading from 'Nowhere\\'");
  EXPECT_STREQ(W().objectstore[0].name, "Block");
  EXPECT_STREQ(W().boardsets[0].name, "Found");
}

TEST_F(AssetLoadingTest, TexturesAndMeshesAreMadeOnTheDeviceAndReplacedSlotsGiveUpTheirs) {
  WritePng("Images/a.png");
  WriteFile("Images/broken.png", "this is no image");
  WriteFile("Images/ball.x", kTriangleX);
  LoadAssetFolder(TheEngine(), "Images\\");
  const NullTexture* texture = NullGfxTexture(W().textures[0]);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->height, 2);
  EXPECT_EQ(W().textures[1], nullptr);  // named "broken", with no texture
  EXPECT_STREQ(W().textureInfo[1].name, "broken");
  const NullMesh* mesh = NullGfxMesh(W().meshstore[0].mesh);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 3u);
  EXPECT_EQ(mesh->subsetCount, 1u);
  EXPECT_EQ(NullGfxGetRecording()->liveTextures, 1);

  // Full tables: the next texture and mesh go to slot 0 and its old ones are released.
  for (TextureInfo& t : W().textureInfo)
    if (!t.name[0]) CopyField(t.name, "taken");
  for (MeshstoreEntry& m : W().meshstore) m.loaded = 1;
  WritePng("Objects/b.png");
  WriteFile("Objects/c.x", kTriangleX);
  LoadAssetFolder(TheEngine(), "Objects\\");
  EXPECT_STREQ(W().textureInfo[0].name, "b");
  EXPECT_STREQ(W().meshstore[0].name, "c");
  EXPECT_EQ(NullGfxGetRecording()->texturesCreated, 2);
  EXPECT_EQ(NullGfxGetRecording()->liveTextures, 1);
  EXPECT_EQ(NullGfxGetRecording()->meshesCreated, 2);
  EXPECT_EQ(NullGfxGetRecording()->liveMeshes, 1);

  // A mesh the device cannot make is not loaded.
  NullGfxGetControl()->failCreateMesh = 1;
  W().meshstore[5].loaded = 0;
  EXPECT_EQ(LoadMesh(TheEngine(), "Objects\\c.x", 5), 0);
  EXPECT_EQ(W().meshstore[5].loaded, 0);
  EXPECT_EQ(W().meshstore[5].materials, nullptr);
}

TEST_F(AssetLoadingTest, WithoutADeviceSlotsAreStillFilled) {
  g_platform->gfx = nullptr;
  WritePng("Images/a.png");
  WriteFile("Images/ball.x", kTriangleX);
  LoadAssetFolder(TheEngine(), "Images\\");
  EXPECT_STREQ(W().textureInfo[0].name, "a");
  EXPECT_EQ(W().textures[0], nullptr);
  EXPECT_EQ(W().meshstore[0].loaded, 1);
  EXPECT_EQ(W().meshstore[0].mesh, nullptr);
  EXPECT_EQ(W().meshstore[0].materialCount, 1u);
}

TEST_F(AssetLoadingTest, TheTwoHundredAndFirstImageTakesSlotZero) {
  // 150 images in one folder and 51 in the other: the folders do not restrict the kinds.
  WritePng("Images/first.png");
  const std::string png = ReadFile("Images/first.png");
  for (int i = 1; i < 201; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s/t%03d.png", i < 150 ? "Images" : "Objects", i);
    WriteFile(name, png);
  }
  LoadAssetFolder(TheEngine(), "Images\\");
  LoadAssetFolder(TheEngine(), "Objects\\");
  EXPECT_STREQ(W().textureInfo[0].name, "t200");
  EXPECT_STREQ(W().textureInfo[1].name, "t001");
  EXPECT_STREQ(W().textureInfo[199].name, "t199");
  EXPECT_NE(Logged().find("\nFound 'Objects\\t200.png' named 't200' coppied to '0'"), std::string::npos);
}

TEST_F(AssetLoadingTest, AMeshThatFailsKeepsItsSlotFree) {
  WriteFile("Objects/a_bad.x", "xof 0303txt 0032\nMesh { this is not a mesh");
  // A file that crashes the importer only fails to load.
  WriteFile("Objects/a_crash.x",
            ReadFile(std::string(PELLIX_SOURCE_DIR) + "/tests/data/skin_weights_out_of_range.x"));
  WriteFile("Objects/b_good.x", kTriangleX);
  LoadAssetFolder(TheEngine(), "Objects\\");
  EXPECT_EQ(Logged(),
            "\nLoading from 'Objects\\'"
            "\nFound 'Objects\\a_bad.x'..."
            "\nError Loading .x File"
            "\nFound 'Objects\\a_crash.x'..."
            "\nError Loading .x File"
            "\nFound 'Objects\\b_good.x'...");
  // The failed files named slot 0 and left it free; the next mesh took it.
  EXPECT_STREQ(W().meshstore[0].name, "b_good");
  EXPECT_EQ(W().meshstore[0].loaded, 1);
  EXPECT_EQ(W().meshstore[1].loaded, 0);

  // With every slot in use the next mesh replaces slot 0's.
  for (MeshstoreEntry& m : W().meshstore) m.loaded = 1;
  WriteFile("Boards/c_more.x", kTriangleX);
  LoadAssetFolder(TheEngine(), "Boards\\");
  EXPECT_STREQ(W().meshstore[0].name, "c_more");
  EXPECT_EQ(W().meshstore[0].materialCount, 1u);
  EXPECT_STREQ(W().meshstore[1].name, "");
  EXPECT_EQ(LoadMesh(TheEngine(), "Boards\\missing.x", 1), 0);
  EXPECT_EQ(LoadMesh(TheEngine(), "Boards\\c_more.x", kMaxMeshes), 0);
}
}  // namespace

namespace {
// Public files made by other programs (tests/data/samples/README.md names their sources).
std::string Samples() { return std::string(PELLIX_SOURCE_DIR) + "/tests/data/samples/"; }

TEST_F(AssetLoadingTest, RealSampleFilesLoadAndBrokenOnesLoadNothing) {
  // Most sample names are longer than the loader looks: copied under short names.
  struct Sample {
    const char* from;
    const char* to;
    int decodes;  // 0 for the deliberately broken files
  } samples[] = {
      {"images/argb-32bpp_MipMaps-1.dds", "Images/argb.dds", 1},  // the extended DX10 header
      {"images/dxt1-rgb-4bbp-noalpha_MipMaps-1.dds", "Images/dxt1.dds", 1},
      {"images/dxt3-argb-8bbp-explicitalpha_MipMaps-1.dds", "Images/dxt3.dds", 1},
      {"images/dxt5-argb-8bbp-interpolatedalpha_MipMaps-1.dds", "Images/dxt5.dds", 1},
      {"images/uncompressed_rgb.dds", "Images/rgb.dds", 1},
      {"images/hopper.bmp", "Images/hopper.bmp", 1},
      {"images/hopper.jpg", "Images/hopperj.jpg", 1},
      {"images/hopper.png", "Images/hopperp.png", 1},
      {"images/bmp_g_pal8.bmp", "Images/pal8.bmp", 1},
      {"images/broken.png", "Images/x_broken.png", 0},
      {"images/bmp_b_badbitcount.bmp", "Images/x_badbits.bmp", 0},
      {"images/bmp_b_shortfile.bmp", "Images/x_short.bmp", 0},
      {"x/kwxport_test_cubewithvcolors.x", "Objects/kwxport.x", 1},
      {"x/test_cube_binary.x", "Objects/binary.x", 1},
      {"x/test_cube_compressed.x", "Objects/compressed.x", 1},
      {"x/test_cube_text.x", "Objects/text.x", 1},
  };
  for (const Sample& s : samples) WriteFile(s.to, ReadFile(Samples() + s.from));
  LoadAssetFolder(TheEngine(), "Images\\");
  LoadAssetFolder(TheEngine(), "Objects\\");
  EXPECT_EQ(Logged().find("Error Loading .x File"), std::string::npos);
  for (const Sample& s : samples) {
    std::string file = std::string(s.to).substr(std::string(s.to).find('/') + 1);
    std::string name = file.substr(0, file.find('.'));
    if (file.back() == 'x') {
      int32_t slot = FindMesh(W(), name.c_str());
      ASSERT_GE(slot, 0) << file;
      EXPECT_EQ(W().meshstore[slot].loaded, 1) << file;
      EXPECT_GE(W().meshstore[slot].materialCount, 1u) << file;
      const NullMesh* mesh = NullGfxMesh(W().meshstore[slot].mesh);
      ASSERT_NE(mesh, nullptr) << file;
      EXPECT_EQ(mesh->subsetCount, W().meshstore[slot].materialCount) << file;
      EXPECT_GT(mesh->vertexCount, 0u) << file;
      continue;
    }
    int32_t slot = FindTexture(W(), name.c_str());
    ASSERT_GE(slot, 0) << file;  // named whether or not it decodes
    EXPECT_EQ(W().textureInfo[slot].frames, 1);
    EXPECT_EQ(W().textures[slot] != nullptr, s.decodes == 1) << file;
  }

  // Loaded where they lie, the long names are skipped: no "." within 20 characters.
  ReleaseDeviceResources();
  StartWithNullDevice();
  LoadAssetFolder(TheEngine(), (Samples() + "x/").c_str());
  EXPECT_GE(FindMesh(W(), "test_cube_binary"), 0);
  EXPECT_GE(FindMesh(W(), "test_cube_text"), 0);
  EXPECT_EQ(FirstFreeMesh(W()), 2);  // test_cube_compressed.x and kwxport_... are skipped
}
}  // namespace
