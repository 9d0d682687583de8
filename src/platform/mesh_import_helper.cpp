// The mesh-import helper process: parses one .x file with Assimp and writes it as a mesh
// blob (mesh_blob.h) to standard output. It runs apart from the game because Assimp can
// crash or hang on a malformed file; whatever happens here, the game only sees a blob or
// nothing.
//
// What the mesh looks like: the whole file collapsed into one mesh, every frame's
// transform applied to the vertices of its meshes, one subset per Assimp mesh (Assimp
// splits a .x mesh by material) with that material. Coordinates, texture coordinates and
// winding are the file's own: the .x importer turns the file's left-handed Direct3D data
// into right-handed data (mirrored z, reversed winding, v flipped), and
// aiProcess_ConvertToLeftHanded undoes exactly that.
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mesh_blob.h"
#include "platform/mesh_import.h"

namespace {

constexpr const char* kHelperFlag = "--mesh-import-helper";
constexpr uint32_t kMaxNodeVisits = 100000;  // bounds a hierarchy that instances meshes

constexpr unsigned kImportFlags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_GenSmoothNormals | aiProcess_ConvertToLeftHanded |
                                  aiProcess_ValidateDataStructure;

struct MeshBuild {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshSubset> subsets;
};

void ReadColour(const aiMaterial* material, const char* key, unsigned type, unsigned index,
                const float fallback[4], float out[4]) {
  aiColor4D colour;
  if (material != nullptr && aiGetMaterialColor(material, key, type, index, &colour) == AI_SUCCESS) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
  } else {
    memcpy(out, fallback, 4 * sizeof(float));
  }
}

// The Direct3D material of a subset; the ambient colour is the diffuse one, as the game
// wants it.
GfxMaterial ConvertMaterial(const aiMaterial* material) {
  static const float kWhite[4] = {1, 1, 1, 1};
  static const float kBlack[4] = {0, 0, 0, 1};
  GfxMaterial out{};
  ReadColour(material, AI_MATKEY_COLOR_DIFFUSE, kWhite, out.diffuse);
  memcpy(out.ambient, out.diffuse, sizeof out.ambient);
  ReadColour(material, AI_MATKEY_COLOR_SPECULAR, kBlack, out.specular);
  ReadColour(material, AI_MATKEY_COLOR_EMISSIVE, kBlack, out.emissive);
  float power = 0;
  if (material != nullptr && aiGetMaterialFloat(material, AI_MATKEY_SHININESS, &power) == AI_SUCCESS)
    out.power = power;
  return out;
}

// Appends one Assimp mesh, placed by its node's accumulated transform. False when the
// limits would be passed.
bool AppendMesh(const aiScene* scene, const aiMesh* mesh, const aiMatrix4x4& transform,
                MeshBuild* build) {
  if (build->subsets.size() >= kMaxMeshSubsets) return false;
  if (mesh->mNumVertices > kMaxMeshVertices - build->vertices.size()) return false;

  // Normals go through the inverse transpose, so that a scaled or mirrored frame keeps
  // them perpendicular to their faces.
  aiMatrix3x3 normalMatrix(transform);
  if (std::fabs(normalMatrix.Determinant()) > 1e-12f) normalMatrix.Inverse().Transpose();

  const uint32_t base = (uint32_t)build->vertices.size();
  for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
    aiVector3D p = transform * mesh->mVertices[i];
    aiVector3D n(0, 0, 0);
    if (mesh->mNormals != nullptr) {
      n = normalMatrix * mesh->mNormals[i];
      float length = n.Length();
      if (length > 0) n /= length;
    }
    aiVector3D uv(0, 0, 0);
    if (mesh->mTextureCoords[0] != nullptr) uv = mesh->mTextureCoords[0][i];
    build->vertices.push_back(MeshVertex{p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }

  MeshSubset subset{};
  subset.firstIndex = (uint32_t)build->indices.size();
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines have nothing to draw
    if (build->indices.size() > kMaxMeshIndices - 3) return false;
    for (unsigned k = 0; k < 3; ++k) {
      if (face.mIndices[k] >= mesh->mNumVertices) return false;
      build->indices.push_back(base + face.mIndices[k]);
    }
  }
  subset.indexCount = (uint32_t)build->indices.size() - subset.firstIndex;
  const aiMaterial* material = nullptr;
  if (mesh->mMaterialIndex < scene->mNumMaterials) material = scene->mMaterials[mesh->mMaterialIndex];
  subset.material = ConvertMaterial(material);
  build->subsets.push_back(subset);
  return true;
}

// Walks the frame hierarchy without recursion (a deep file must not exhaust the stack).
bool CollectScene(const aiScene* scene, MeshBuild* build) {
  struct Pending {
    const aiNode* node;
    aiMatrix4x4 parent;
  };
  std::vector<Pending> stack;
  stack.push_back({scene->mRootNode, aiMatrix4x4()});
  uint32_t visits = 0;
  while (!stack.empty()) {
    Pending item = stack.back();
    stack.pop_back();
    if (++visits > kMaxNodeVisits) return false;
    const aiMatrix4x4 global = item.parent * item.node->mTransformation;
    for (unsigned i = 0; i < item.node->mNumMeshes; ++i) {
      unsigned meshIndex = item.node->mMeshes[i];
      if (meshIndex >= scene->mNumMeshes) return false;
      if (!AppendMesh(scene, scene->mMeshes[meshIndex], global, build)) return false;
    }
    // Children are pushed in reverse so they come off the stack in file order.
    for (unsigned i = item.node->mNumChildren; i > 0; --i)
      stack.push_back({item.node->mChildren[i - 1], global});
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= (size_t)written;
  }
  return true;
}

}  // namespace

int32_t RunMeshImportHelper(int argc, char** argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr || strcmp(argv[1], kHelperFlag) != 0)
    return -1;
  if (argc != 3 || argv[2] == nullptr) {
    fprintf(stderr, "pellix: %s needs exactly one file path\n", kHelperFlag);
    return 2;
  }

  // The blob goes to a private copy of standard output; anything a library prints goes
  // to standard error instead, so it cannot corrupt the blob.
  int blobFd = dup(STDOUT_FILENO);
  if (blobFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(argv[2], kImportFlags);
  if (scene == nullptr || scene->mRootNode == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
    return 1;

  MeshBuild build;
  if (!CollectScene(scene, &build) || build.indices.empty()) return 1;

  MeshData mesh;
  mesh.vertices = build.vertices.data();
  mesh.vertexCount = (uint32_t)build.vertices.size();
  mesh.indices = build.indices.data();
  mesh.indexCount = (uint32_t)build.indices.size();
  mesh.subsets = build.subsets.data();
  mesh.subsetCount = (uint32_t)build.subsets.size();
  std::vector<uint8_t> blob(
      (size_t)MeshBlobBytes(mesh.vertexCount, mesh.indexCount, mesh.subsetCount));
  EncodeMeshBlob(&mesh, blob.data());
  if (!WriteAll(blobFd, blob.data(), blob.size())) return 1;
  close(blobFd);
  return 0;
}
