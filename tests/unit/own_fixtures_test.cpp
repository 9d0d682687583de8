// The image decoders and the .x importer on files made here (fixture_files.h), so they are
// tested in any clone: every image form decodes to exactly the pixels it holds (the JPEG
// nearly), broken forms give nothing, and one box in text, binary and compressed .x gives
// one and the same mesh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixture_files.h"
#include "platform/image_decode.h"
#include "platform/mesh_import.h"
#include "test_support.h"

namespace {
// Encodes a known picture or box in memory, writes it to a temporary folder, and reads it back
// through DecodeImageFile or ImportXMesh. Images are compared with what ExpectedPixels gives for
// their form, meshes with the box's known figures and with one another. The broken cases take the
// same encoded bytes and spoil or shorten them before writing, so the damage is what sets them
// apart from the good files.
const ImageForm kForms[] = {ImageForm::kPng,        ImageForm::kJpeg,    ImageForm::kBmp,
                            ImageForm::kBmpPalette, ImageForm::kDdsRgb,  ImageForm::kDdsBgraDx10,
                            ImageForm::kDdsDxt1,    ImageForm::kDdsDxt3, ImageForm::kDdsDxt5};

// The ending comes from the form. A failed write marks the test as failed but the path is still
// returned, and the decoding that follows then fails as well.
std::string WriteImage(const std::string& dir, const char* name, ImageForm form, const Bytes& bytes) {
  const std::string path = dir + "/" + name + "." + ImageFormExtension(form);
  EXPECT_TRUE(WriteBytesTo(path, bytes)) << path;
  return path;
}

TEST(OwnFixtures, EveryImageFormDecodesToThePixelsItHolds) {
  const std::string dir = MakeTempFolder("own-images");
  // 24 by 12 splits into 6 by 3 whole blocks of 4 by 4 pixels, the unit in which the DXT forms
  // store colour.
  const FixturePicture picture = MakeTwoColourBlocks(24, 12);
  for (ImageForm form : kForms) {
    SCOPED_TRACE(ImageFormName(form));
    const Bytes bytes = EncodeImage(picture, form);
    ASSERT_FALSE(bytes.empty());
    DecodedImage image;
    ASSERT_EQ(DecodeImageFile(WriteImage(dir, ImageFormName(form), form, bytes).c_str(), &image), 1);
    // The sizes must be right before the pixels are compared, since the loops below read as many
    // bytes as the expected picture has.
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    const FixturePicture expected = ExpectedPixels(picture, form);
    const size_t n = expected.rgba.size();
    // JPEG loses detail, so the mean difference per channel byte is limited instead of asking for
    // equal bytes.
    if (form == ImageForm::kJpeg) {
      long error = 0;
      for (size_t i = 0; i < n; ++i) error += std::abs(static_cast<int>(image.rgba[i]) - expected.rgba[i]);
      EXPECT_LT(error / static_cast<long>(n), 12) << "the JPEG is far from its picture";
    } else {
      size_t differing = 0, first = 0;
      // Runs from the end, so first is left at the lowest index that differs. With four channels
      // to a pixel, index 9 is reported as pixel 2, channel 1.
      for (size_t i = n; i-- > 0;)
        if (image.rgba[i] != expected.rgba[i]) ++differing, first = i;
      EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << " channel " << first % 4;
    }
    FreeDecodedImage(&image);
  }
}

TEST(OwnFixtures, BrokenImagesGiveNothing) {
  const std::string dir = MakeTempFolder("own-broken");
  const FixturePicture picture = MakeTwoColourBlocks(16, 8);
  // The PNG signature and header chunk take 33 bytes, so bytes 40 and 41 lie in the next chunk and
  // its checksum no longer fits. Byte 28 of a BMP holds the bits per pixel, and 7 is no valid
  // depth. The DXT5 file lacks a single byte, which leaves its last block incomplete.
  struct Case {
    const char* name;
    ImageForm form;
    void (*spoil)(Bytes* b);
  } cases[] = {
      {"png-cut-in-half", ImageForm::kPng, [](Bytes* b) { b->resize(b->size() / 2); }},
      {"png-bad-chunk-crc", ImageForm::kPng,
       [](Bytes* b) {
         (*b)[40] ^= 0x55;
         (*b)[41] ^= 0x55;
       }},
      {"bmp-bit-count-7", ImageForm::kBmp, [](Bytes* b) { (*b)[28] = 7; }},
      {"bmp-cut", ImageForm::kBmpPalette, [](Bytes* b) { b->resize(70); }},
      {"jpeg-header-only", ImageForm::kJpeg, [](Bytes* b) { b->resize(20); }},
      {"dds-blocks-cut", ImageForm::kDdsDxt5, [](Bytes* b) { b->resize(b->size() - 1); }},
      {"dds-no-magic", ImageForm::kDdsRgb, [](Bytes* b) { (*b)[0] = 'X'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = EncodeImage(picture, c.form);
    c.spoil(&bytes);
    DecodedImage image;
    // A wrong width beforehand shows that a failed decode clears the result rather than leaving it
    // alone.
    image.width = 99;
    EXPECT_EQ(DecodeImageFile(WriteImage(dir, c.name, c.form, bytes).c_str(), &image), 0);
    EXPECT_EQ(image.rgba, nullptr);
    EXPECT_EQ(image.width, 0);
  }
}

// The importer runs in a helper process: the test binary points it at the game's.
class OwnMeshFixtures : public testing::Test {
 protected:
  void SetUp() override { SetMeshImportHelperBinary(PELLIX_BINARY); }
};

// Corners are not shared between faces, because their normals differ: 6 faces of 4 corners make 24
// vertices, and 2 triangles a face make 36 indices. The three materials split these into 6 for the
// bottom, 6 for the top and 24 for the four sides.
TEST_F(OwnMeshFixtures, OneBoxInEveryXFormGivesTheSameMesh) {
  const std::string dir = MakeTempFolder("own-x");
  MeshData meshes[3];
  const XForm forms[3] = {XForm::kText, XForm::kBinary, XForm::kCompressed};
  const char* names[3] = {"text", "binary", "compressed"};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(names[f]);
    const std::string path = dir + "/" + names[f] + ".x";
    ASSERT_TRUE(WriteBytesTo(path, EncodeXBox(forms[f])));
    ASSERT_EQ(ImportXMesh(path.c_str(), &meshes[f]), 1);
    const MeshData& m = meshes[f];
    EXPECT_EQ(m.vertexCount, 24u);
    ASSERT_EQ(m.indexCount, 36u);
    ASSERT_EQ(m.subsetCount, 3u);
    const uint32_t subsetIndices[3] = {6, 6, 24};  // bottom, top, the sides
    for (uint32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(m.subsets[s].indexCount, subsetIndices[s]);
      EXPECT_FLOAT_EQ(m.subsets[s].material.power, kXBoxPowers[s]);
    }
    for (uint32_t i = 0; i < m.indexCount; ++i) {
      const MeshVertex& v = m.vertices[m.indices[i]];
      // Heights of 1 and 3 appear only if the frame's transform was applied to the vertices; a box
      // left where it was would reach from -1 to 1.
      EXPECT_TRUE(v.y == 1.0f || v.y == 3.0f) << "the frame lifts the box by 2: y " << v.y;
      EXPECT_FLOAT_EQ(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f);
    }
    // The bottom's triangles come first, facing down.
    EXPECT_FLOAT_EQ(m.vertices[m.indices[0]].ny, -1.0f);
    EXPECT_FLOAT_EQ(m.vertices[m.indices[0]].y, 1.0f);
  }
  for (int f = 1; f < 3; ++f) {
    SCOPED_TRACE(names[f]);
    // Checked before the comparison, which takes its length from the first mesh and would
    // otherwise read past a smaller one.
    ASSERT_EQ(meshes[f].vertexCount, meshes[0].vertexCount);
    // Compared byte by byte, so even a difference in the last bit of a coordinate between the
    // forms fails.
    EXPECT_EQ(std::memcmp(meshes[f].vertices, meshes[0].vertices, meshes[0].vertexCount * sizeof(MeshVertex)),
              0);
    EXPECT_EQ(std::memcmp(meshes[f].indices, meshes[0].indices, meshes[0].indexCount * sizeof(uint32_t)), 0);
  }
  for (MeshData& m : meshes) FreeMeshData(&m);
}

TEST_F(OwnMeshFixtures, BrokenXFormsAreNotLoadable) {
  const std::string dir = MakeTempFolder("own-x-broken");
  struct Case {
    const char* name;
    XForm form;
    // Must be less than the encoded size: resize would fill a shorter file up with zeros instead
    // of cutting it.
    size_t keep;  // bytes kept of the file
  } cases[] = {{"binary-cut", XForm::kBinary, 200},
               {"compressed-cut", XForm::kCompressed, 40},
               {"text-cut", XForm::kText, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = EncodeXBox(c.form);
    bytes.resize(c.keep);
    const std::string path = dir + "/" + c.name + ".x";
    ASSERT_TRUE(WriteBytesTo(path, bytes));
    MeshData mesh;
    EXPECT_EQ(ImportXMesh(path.c_str(), &mesh), 0);
    // A failed import leaves an empty mesh, not the part read before the cut.
    EXPECT_EQ(mesh.vertexCount, 0u);
  }
}
}  // namespace
