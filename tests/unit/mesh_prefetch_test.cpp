// Meshes imported ahead of time by one batch helper: every file gives what a single
// import gives (a file that crashes the importer fails alone, the rest of the batch still
// loads), files asked for out of order or not in the batch load the single way, and a
// batch helper that lies or hangs costs at most the file it hangs on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mesh_blob.h"
#include "platform/mesh_import.h"
#include "test_support.h"

namespace {

std::string DataDir() { return std::string(PELLIX_SOURCE_DIR) + "/tests/data/"; }
std::string AssetDir() { return ShippedContent() + "/Objects/"; }

// The blob a mesh would be sent as: equal blobs mean equal meshes, bit for bit.
std::vector<uint8_t> BlobOf(const MeshData& mesh) {
  std::vector<uint8_t> blob((size_t)MeshBlobBytes(mesh.vertexCount, mesh.indexCount, mesh.subsetCount));
  EncodeMeshBlob(&mesh, blob.data());
  return blob;
}

// 1 and the blob of the mesh, or 0 and nothing.
int32_t Import(const std::string& path, std::vector<uint8_t>* blob) {
  MeshData mesh;
  int32_t loaded = ImportXMesh(path.c_str(), &mesh);
  blob->clear();
  if (loaded) *blob = BlobOf(mesh);
  FreeMeshData(&mesh);
  return loaded;
}

void Prefetch(const std::vector<std::string>& files) {
  std::vector<const char*> paths;
  for (const std::string& f : files) paths.push_back(f.c_str());
  PrefetchXMeshes(paths.data(), (int32_t)paths.size());
}

class MeshPrefetch : public testing::Test {
 protected:
  void SetUp() override {
    SetMeshImportHelperBinary(PELLIX_BINARY);
    SetMeshImportTimeout(0);
  }
  void TearDown() override {
    EndXMeshPrefetch();
    SetMeshImportHelperBinary(PELLIX_BINARY);
    SetMeshImportTimeout(0);
  }
};

TEST_F(MeshPrefetch, EveryFileGivesWhatASingleImportGives) {
  const std::vector<std::string> files = {
      AssetDir() + "box.x",         DataDir() + "skin_weights_out_of_range.x",
      AssetDir() + "sphere.x",      DataDir() + "triangle_in_frame.x",
      DataDir() + "no_such_mesh.x", AssetDir() + "paddle.x"};
  std::vector<std::vector<uint8_t>> single(files.size());
  std::vector<int32_t> singleLoaded(files.size());
  for (size_t i = 0; i < files.size(); ++i) singleLoaded[i] = Import(files[i], &single[i]);
  ASSERT_EQ(singleLoaded, (std::vector<int32_t>{1, 0, 1, 1, 0, 1}));

  Prefetch(files);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    std::vector<uint8_t> batched;
    EXPECT_EQ(Import(files[i], &batched), singleLoaded[i]);
    EXPECT_EQ(batched, single[i]);
  }
}

TEST_F(MeshPrefetch, FilesAskedForOutOfOrderOrNotInTheBatchLoadTheSingleWay) {
  const std::string a = AssetDir() + "box.x", b = AssetDir() + "part.x", c = AssetDir() + "floor.x";
  const std::string other = DataDir() + "triangle_in_frame.x";
  std::vector<uint8_t> expectA, expectB, expectC, expectOther, got;
  ASSERT_EQ(Import(a, &expectA), 1);
  ASSERT_EQ(Import(b, &expectB), 1);
  ASSERT_EQ(Import(c, &expectC), 1);
  ASSERT_EQ(Import(other, &expectOther), 1);

  Prefetch({a, b, c});
  EXPECT_EQ(Import(other, &got), 1);  // not in the batch
  EXPECT_EQ(got, expectOther);
  EXPECT_EQ(Import(b, &got), 1);  // a is skipped over and dropped
  EXPECT_EQ(got, expectB);
  EXPECT_EQ(Import(a, &got), 1);  // behind the batch now
  EXPECT_EQ(got, expectA);
  EXPECT_EQ(Import(c, &got), 1);
  EXPECT_EQ(got, expectC);
}

// Stand-in helpers that answer single imports properly but misbehave as a batch.
TEST_F(MeshPrefetch, ABatchThatLiesOrHangsCostsAtMostTheFileItHangsOn) {
  const std::string dir = MakeTempFolder("mesh_prefetch");
  const std::string a = AssetDir() + "box.x", b = AssetDir() + "part.x";
  std::vector<uint8_t> expectA, expectB, got;
  ASSERT_EQ(Import(a, &expectA), 1);
  ASSERT_EQ(Import(b, &expectB), 1);
  struct Case {
    const char* name;
    const char* batch;    // what the helper does when run as a batch
    int32_t firstLoaded;  // the file the batch was waited for first
  };
  const Case cases[] = {
      {"sends_garbage", "echo this is no batch", 1},
      {"sends_nothing", "exit 0", 1},
      {"hangs", "exec sleep 30", 0},
  };
  SetMeshImportTimeout(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = dir + "/" + c.name;
    WriteFile(script, std::string("#!/bin/sh\nif [ \"$1\" = --mesh-import-batch ]; then ") + c.batch +
                          "; fi\nexec '" + PELLIX_BINARY + "' \"$@\"\n");
    chmod(script.c_str(), 0700);
    SetMeshImportHelperBinary(script.c_str());
    Prefetch({a, b});
    EXPECT_EQ(Import(a, &got), c.firstLoaded);
    if (c.firstLoaded) {
      EXPECT_EQ(got, expectA);
    }
    EXPECT_EQ(Import(b, &got), 1);
    EXPECT_EQ(got, expectB);
  }
}

}  // namespace
