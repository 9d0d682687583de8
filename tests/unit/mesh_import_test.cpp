// .x import through the helper process: real files load with the file's own coordinates,
// winding, frames and materials; a file that crashes the importer, a missing file and
// helpers that hang, crash or lie all end as "cannot be loaded" while this process goes on.
#include "platform/mesh_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mesh_blob.h"

namespace {

// Public meshes made by other programs (tests/data/samples/README.md names their sources).
std::string XDir() { return std::string(PELLIX_SOURCE_DIR) + "/tests/data/samples/x/"; }
std::string DataDir() { return std::string(PELLIX_SOURCE_DIR) + "/tests/data/"; }

// The test binary runs GoogleTest's main, so the game's executable is the helper.
class MeshImport : public testing::Test {
 protected:
  void SetUp() override {
    SetMeshImportHelperBinary(PELLIX_BINARY);
    SetMeshImportTimeout(0);
  }
  void TearDown() override {
    SetMeshImportHelperBinary(PELLIX_BINARY);
    SetMeshImportTimeout(0);
  }
};

struct Vec {
  float x, y, z;
};

void ExpectPosition(const MeshData& mesh, uint32_t corner, Vec expected) {
  const MeshVertex& v = mesh.vertices[mesh.indices[corner]];
  EXPECT_NEAR(v.x, expected.x, 1e-5f) << "corner " << corner;
  EXPECT_NEAR(v.y, expected.y, 1e-5f) << "corner " << corner;
  EXPECT_NEAR(v.z, expected.z, 1e-5f) << "corner " << corner;
}

void ExpectNormal(const MeshData& mesh, uint32_t corner, Vec expected) {
  const MeshVertex& v = mesh.vertices[mesh.indices[corner]];
  EXPECT_NEAR(v.nx, expected.x, 1e-5f) << "corner " << corner;
  EXPECT_NEAR(v.ny, expected.y, 1e-5f) << "corner " << corner;
  EXPECT_NEAR(v.nz, expected.z, 1e-5f) << "corner " << corner;
}

// Counts read from the files: the cubes have 24 vertices and 12 triangles under one
// material; the kwxport box has 24 vertices and 12 triangles under three materials
// (2 bottom, 2 top, 8 sides).
TEST_F(MeshImport, SampleFilesLoadWithTheirCounts) {
  struct Case {
    const char* file;
    uint32_t vertices, indices;
    std::vector<uint32_t> subsetIndices;
  };
  const Case cases[] = {
      {"test_cube_text.x", 24, 36, {36}},
      {"test_cube_binary.x", 24, 36, {36}},
      {"test_cube_compressed.x", 24, 36, {36}},
      {"kwxport_test_cubewithvcolors.x", 24, 36, {6, 6, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MeshData mesh;
    ASSERT_EQ(ImportXMesh((XDir() + c.file).c_str(), &mesh), 1);
    EXPECT_EQ(mesh.vertexCount, c.vertices);
    EXPECT_EQ(mesh.indexCount, c.indices);
    ASSERT_EQ(mesh.subsetCount, c.subsetIndices.size());
    uint32_t next = 0;
    for (uint32_t s = 0; s < mesh.subsetCount; ++s) {
      EXPECT_EQ(mesh.subsets[s].firstIndex, next);
      EXPECT_EQ(mesh.subsets[s].indexCount, c.subsetIndices[s]);
      next += mesh.subsets[s].indexCount;
    }
    FreeMeshData(&mesh);
    EXPECT_EQ(mesh.vertices, nullptr);
  }
}

// The cube's root frame swaps y and z. Triangle 0 of the file is "3;0,2,1" over the
// vertices (-1,-1,1), (1,-1,-1), (-1,-1,-1) with normal (0,-1,0); triangle 11 is
// "3;20,21,23" over (-1,1,1), (1,-1,1), (1,1,0.999999) with normal (0,0,1). The corners
// come back in the file's order, placed by the frame.
TEST_F(MeshImport, KeepsTheFileCoordinatesWindingAndFrames) {
  MeshData mesh;
  ASSERT_EQ(ImportXMesh((XDir() + "test_cube_text.x").c_str(), &mesh), 1);
  ASSERT_EQ(mesh.indexCount, 36u);
  ExpectPosition(mesh, 0, {-1, 1, -1});
  ExpectPosition(mesh, 1, {-1, -1, -1});
  ExpectPosition(mesh, 2, {1, -1, -1});
  ExpectNormal(mesh, 0, {0, 0, -1});
  ExpectPosition(mesh, 33, {-1, 1, 1});
  ExpectPosition(mesh, 34, {1, 1, -1});
  ExpectPosition(mesh, 35, {1, 0.999999f, 1});
  ExpectNormal(mesh, 35, {0, 1, 0});

  // The same cube stored in binary and compressed form gives the same mesh.
  for (const char* other : {"test_cube_binary.x", "test_cube_compressed.x"}) {
    SCOPED_TRACE(other);
    MeshData same;
    ASSERT_EQ(ImportXMesh((XDir() + other).c_str(), &same), 1);
    ASSERT_EQ(same.vertexCount, mesh.vertexCount);
    ASSERT_EQ(same.indexCount, mesh.indexCount);
    EXPECT_EQ(memcmp(same.vertices, mesh.vertices, mesh.vertexCount * sizeof(MeshVertex)), 0);
    EXPECT_EQ(memcmp(same.indices, mesh.indices, mesh.indexCount * sizeof(uint32_t)), 0);
    FreeMeshData(&same);
  }

  // Material: diffuse 0.639216 grey, power 96.07843, specular 0.498039, emissive black;
  // ambient is the diffuse colour.
  const GfxMaterial& m = mesh.subsets[0].material;
  EXPECT_FLOAT_EQ(m.diffuse[0], 0.639216f);
  EXPECT_FLOAT_EQ(m.diffuse[3], 1.0f);
  EXPECT_EQ(memcmp(m.ambient, m.diffuse, sizeof m.ambient), 0);
  EXPECT_FLOAT_EQ(m.specular[1], 0.498039f);
  EXPECT_FLOAT_EQ(m.emissive[2], 0.0f);
  EXPECT_NEAR(m.power, 96.07843f, 1e-4f);
  FreeMeshData(&mesh);
}

// The kwxport box: frame Box01 moves it by -0.492126 in y; its triangle 0 is "3;0,2,1"
// over (-0.492126,0,-0.492126) uv (0,0), (0.492126,0,0.492126) uv (1,1) and
// (-0.492126,0,0.492126) uv (0,1); materials bottom, top, side with powers 31, 53, 57.
TEST_F(MeshImport, KeepsTextureCoordinatesAndMaterialOrder) {
  MeshData mesh;
  ASSERT_EQ(ImportXMesh((XDir() + "kwxport_test_cubewithvcolors.x").c_str(), &mesh), 1);
  const float h = 0.492126f;
  ExpectPosition(mesh, 0, {-h, -h, -h});
  ExpectPosition(mesh, 1, {h, -h, h});
  ExpectPosition(mesh, 2, {-h, -h, h});
  const MeshVertex& a = mesh.vertices[mesh.indices[1]];
  const MeshVertex& b = mesh.vertices[mesh.indices[2]];
  EXPECT_FLOAT_EQ(a.u, 1.0f);
  EXPECT_FLOAT_EQ(a.v, 1.0f);
  EXPECT_FLOAT_EQ(b.u, 0.0f);
  EXPECT_FLOAT_EQ(b.v, 1.0f);
  ASSERT_EQ(mesh.subsetCount, 3u);
  const float powers[] = {31.0f, 53.0f, 57.0f};
  for (uint32_t s = 0; s < 3; ++s) EXPECT_NEAR(mesh.subsets[s].material.power, powers[s], 1e-4f);
  FreeMeshData(&mesh);
}

// A frame that stretches x by 2: positions follow the frame, and the normal stays
// perpendicular to the stretched face ((1,2,0) normalised), not stretched along with it.
TEST_F(MeshImport, FrameTransformPlacesVerticesAndNormals) {
  MeshData mesh;
  ASSERT_EQ(ImportXMesh((DataDir() + "triangle_in_frame.x").c_str(), &mesh), 1);
  ASSERT_EQ(mesh.vertexCount, 3u);
  ASSERT_EQ(mesh.indexCount, 3u);
  ExpectPosition(mesh, 0, {3, 2, 3});
  ExpectPosition(mesh, 1, {1, 3, 3});
  ExpectPosition(mesh, 2, {3, 2, 4});
  const float s = 1.0f / std::sqrt(5.0f);
  ExpectNormal(mesh, 0, {s, 2 * s, 0});
  const MeshVertex& first = mesh.vertices[mesh.indices[0]];
  EXPECT_FLOAT_EQ(first.u, 0.25f);
  EXPECT_FLOAT_EQ(first.v, 0.75f);
  const GfxMaterial& m = mesh.subsets[0].material;
  const float diffuse[4] = {1, 0, 0, 0.5f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(m.diffuse[i], diffuse[i]);
    EXPECT_FLOAT_EQ(m.ambient[i], diffuse[i]);
  }
  EXPECT_FLOAT_EQ(m.specular[2], 0.3f);
  EXPECT_FLOAT_EQ(m.emissive[0], 0.4f);
  EXPECT_FLOAT_EQ(m.power, 12.5f);
  FreeMeshData(&mesh);
}

TEST_F(MeshImport, FileThatCrashesTheImporterIsNotLoadable) {
  const std::string file = DataDir() + "skin_weights_out_of_range.x";
  // The importer itself does not survive this file: the helper run by hand fails.
  const std::string command =
      std::string("'") + PELLIX_BINARY + "' --mesh-import-helper '" + file + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  MeshData mesh;
  mesh.vertexCount = 7;
  EXPECT_EQ(ImportXMesh(file.c_str(), &mesh), 0);
  EXPECT_EQ(mesh.vertexCount, 0u);
  EXPECT_EQ(mesh.vertices, nullptr);
  // And the next file loads as usual.
  ASSERT_EQ(ImportXMesh((DataDir() + "triangle_in_frame.x").c_str(), &mesh), 1);
  FreeMeshData(&mesh);
}

TEST_F(MeshImport, MissingOrUnreadableFilesAreNotLoadable) {
  const std::string paths[] = {DataDir() + "no_such_mesh.x", DataDir(), "",
                               std::string(PELLIX_SOURCE_DIR) + "/CMakeLists.txt"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    MeshData mesh;
    EXPECT_EQ(ImportXMesh(path.c_str(), &mesh), 0);
    EXPECT_EQ(mesh.vertices, nullptr);
  }
}

// Stand-in helpers that misbehave in every way the game must survive. Each is a shell
// script that ignores its arguments.
class MeshImportHelpers : public MeshImport {
 protected:
  void SetUp() override {
    MeshImport::SetUp();
    std::string pattern = testing::TempDir() + "mesh_import_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
    // A well-formed blob of one triangle for the helpers to send.
    MeshVertex vertices[3] = {
        {0, 0, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 1, 0}, {0, 1, 0, 0, 0, -1, 0, 1}};
    uint32_t indices[3] = {0, 1, 2};
    MeshSubset subset{0, 3, {}};
    MeshData mesh;
    mesh.vertices = vertices;
    mesh.vertexCount = 3;
    mesh.indices = indices;
    mesh.indexCount = 3;
    mesh.subsets = &subset;
    mesh.subsetCount = 1;
    std::vector<uint8_t> blob((size_t)MeshBlobBytes(3, 3, 1));
    EncodeMeshBlob(&mesh, blob.data());
    blob_ = Write("good.blob", std::string(blob.begin(), blob.end()), false);
    blob[sizeof(MeshBlobHeader) + 3 * sizeof(MeshVertex) + 8] = 9;  // index 2 becomes 9
    badBlob_ = Write("bad.blob", std::string(blob.begin(), blob.end()), false);
  }
  void TearDown() override {
    for (const std::string& f : files_) remove(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
    MeshImport::TearDown();
  }
  std::string Write(const char* name, const std::string& text, bool executable) {
    const std::string path = dir_ + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
    }
    if (executable) chmod(path.c_str(), 0700);
    files_.push_back(path);
    return path;
  }
  std::string dir_, blob_, badBlob_;
  std::vector<std::string> files_;
};

TEST_F(MeshImportHelpers, MisbehavingHelpersMeanNotLoadable) {
  struct Case {
    const char* name;
    std::string script;
    int32_t expected;
  };
  const Case cases[] = {
      {"sends_good_blob", "cat '" + blob_ + "'", 1},
      {"sees_the_helper_mark", "[ \"$PELLIX_MESH_IMPORT_HELPER\" = 1 ] && exec cat '" + blob_ + "'; exit 1",
       1},
      {"hangs", "exec sleep 30", 0},
      {"hangs_after_blob", "cat '" + blob_ + "'; exec sleep 30", 0},
      {"crashes_after_blob", "cat '" + blob_ + "'; kill -SEGV $$", 0},
      {"fails_after_blob", "cat '" + blob_ + "'; exit 1", 0},
      {"sends_bad_index", "cat '" + badBlob_ + "'", 0},
      {"sends_garbage", "echo this is no mesh", 0},
      {"sends_nothing", "exit 0", 0},
      {"floods", "exec cat /dev/zero", 0},
  };
  // The sleeping helpers must not cost the full default wait.
  SetMeshImportTimeout(1000);
  const std::string meshFile = DataDir() + "triangle_in_frame.x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMeshImportHelperBinary(Write(c.name, "#!/bin/sh\n" + c.script + "\n", true).c_str());
    MeshData mesh;
    EXPECT_EQ(ImportXMesh(meshFile.c_str(), &mesh), c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(mesh.vertexCount, 3u);
      EXPECT_FLOAT_EQ(mesh.vertices[2].v, 1.0f);
    }
    FreeMeshData(&mesh);
  }
  SetMeshImportHelperBinary((dir_ + "/no_such_helper").c_str());
  MeshData mesh;
  EXPECT_EQ(ImportXMesh(meshFile.c_str(), &mesh), 0);
}

// Each helper runs under the limits of processor time (the timeout), core files and
// address space that the game sets before it starts; the stand-in helper sends its blob
// only when it finds them.
TEST_F(MeshImportHelpers, TheHelperRunsUnderLimitsOfTimeAndAddressSpace) {
  const uint64_t space = MeshImportHelperAddressSpace();
  const std::string spaceShown = space > 0 ? std::to_string(space / 1024) : "unlimited";
  const std::string meshFile = DataDir() + "triangle_in_frame.x";
  for (int32_t timeout : {3000, 7500}) {
    SCOPED_TRACE(timeout);
    SetMeshImportTimeout(timeout);
    const std::string seconds = std::to_string((timeout + 999) / 1000);
    const std::string script = "[ \"$(ulimit -t)\" = " + seconds +
                               " ] && [ \"$(ulimit -c)\" = 0 ] && [ \"$(ulimit -v)\" = " + spaceShown +
                               " ] && exec cat '" + blob_ + "'; exit 1";
    SetMeshImportHelperBinary(Write("limited", "#!/bin/sh\n" + script + "\n", true).c_str());
    MeshData mesh;
    EXPECT_EQ(ImportXMesh(meshFile.c_str(), &mesh), 1);
    FreeMeshData(&mesh);
  }
}

// The largest resident size of a helper run by hand on this file, in MB. A fresh
// process measures it: a child forked from this test process would count the pages it
// shares with it.
long HelperPeakMegabytes(const std::string& file) {
  const std::string command =
      "python3 -c 'import resource, subprocess, sys; subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, "
      "stderr=subprocess.DEVNULL); print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' '" +
      std::string(PELLIX_BINARY) + "' --mesh-import-helper '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  long megabytes = -1;
  if (std::fscanf(pipe, "%ld", &megabytes) != 1) megabytes = -1;
  pclose(pipe);
  return megabytes;
}

// A file of 0.4 KB whose mesh claims 300,000,000 vertices (or -1 of them) is refused
// before the importer makes room for them: it used to take 3.5 GB for a second or two.
TEST_F(MeshImportHelpers, AMeshClaimingMoreThanItsFileHoldsIsRefusedWithoutItsMemory) {
  std::string text = "xof 0303txt 0032\n// " + std::string(300, '-') + "\n";
  text += "Mesh Claim {\n 300000000;\n 0.0;0.0;0.0;;\n 1;\n 3;0,0,0;;\n}\n";
  for (const char* count : {"300000000", "-1"}) {
    SCOPED_TRACE(count);
    std::string file = text;
    file.replace(file.find("300000000"), 9, count);
    const std::string path = Write("claim.x", file, false);
    const long peak = HelperPeakMegabytes(path);
    EXPECT_GE(peak, 1);
    EXPECT_LT(peak, 200);
    MeshData mesh;
    EXPECT_EQ(ImportXMesh(path.c_str(), &mesh), 0);
    EXPECT_EQ(mesh.vertices, nullptr);
  }
}

// Inside a helper (a binary whose main() does not handle the helper arguments and runs as
// itself), no further helpers are started.
TEST_F(MeshImport, NoHelperStartsInsideAHelper) {
  const std::string file = DataDir() + "triangle_in_frame.x";
  setenv("PELLIX_MESH_IMPORT_HELPER", "1", 1);
  MeshData mesh;
  EXPECT_EQ(ImportXMesh(file.c_str(), &mesh), 0);
  unsetenv("PELLIX_MESH_IMPORT_HELPER");
  EXPECT_EQ(ImportXMesh(file.c_str(), &mesh), 1);
  FreeMeshData(&mesh);
}

}  // namespace
