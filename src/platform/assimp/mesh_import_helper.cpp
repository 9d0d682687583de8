// The mesh-import helper process: parses one .x file with Assimp and writes it as a mesh
// blob (mesh_blob.h) to standard output. It runs apart from the game because Assimp can
// crash or hang on a malformed file; whatever happens here, the game only sees a blob or
// nothing. In a batch run (mesh_batch.h) it does the same for several files, each in a
// child process of its own, and frames the children's blobs for the game.
//
// What the mesh looks like: the whole file collapsed into one mesh, every frame's
// transform applied to the vertices of its meshes, one subset per Assimp mesh (Assimp
// splits a .x mesh by material) with that material. Coordinates, texture coordinates and
// winding are the file's own: the .x importer turns the file's left-handed Direct3D data
// into right-handed data (mirrored z, reversed winding, v flipped), and
// aiProcess_ConvertToLeftHanded undoes exactly that.
//
// Assimp is loaded by a helper run only (dlopen), never by the game itself: linked into
// the program it would be loaded, with the libraries it needs, at every start of the game
// (some milliseconds and megabytes) though the game never imports a mesh in its own
// process. Its C interface gives the scene its importer class gives.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/assimp/mesh_import_helper.h"
#include "platform/files.h"
#include "platform/mesh_batch.h"
#include "platform/mesh_blob.h"
#include "platform/mesh_import.h"
#include "platform/x_file_counts.h"

namespace {

constexpr const char* kHelperFlag = "--mesh-import-helper";
constexpr uint32_t kMaxNodeVisits = 100000;  // bounds a hierarchy that instances meshes

constexpr unsigned kImportFlags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_GenSmoothNormals | aiProcess_ConvertToLeftHanded |
                                  aiProcess_ValidateDataStructure;

// The library's names: the one this program was built against, then the development link.
constexpr const char* kAssimpLibraries[] = {PELLIX_ASSIMP_SONAME, "libassimp.so"};

// The calls of Assimp's C interface the helper makes, found when it starts.
struct AssimpCalls {
  decltype(&aiImportFile) importFile;
  decltype(&aiReleaseImport) releaseImport;
  decltype(&aiGetMaterialColor) getMaterialColor;
  decltype(&aiGetMaterialFloatArray) getMaterialFloatArray;
};
AssimpCalls g_assimp;

bool LoadAssimp() {
  void* library = nullptr;
  for (const char* name : kAssimpLibraries)
    if (library == nullptr) library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    fprintf(stderr, "pellix: cannot load Assimp: %s\n", dlerror());
    return false;
  }
  g_assimp.importFile = (decltype(&aiImportFile))dlsym(library, "aiImportFile");
  g_assimp.releaseImport = (decltype(&aiReleaseImport))dlsym(library, "aiReleaseImport");
  g_assimp.getMaterialColor = (decltype(&aiGetMaterialColor))dlsym(library, "aiGetMaterialColor");
  g_assimp.getMaterialFloatArray =
      (decltype(&aiGetMaterialFloatArray))dlsym(library, "aiGetMaterialFloatArray");
  return g_assimp.importFile && g_assimp.releaseImport && g_assimp.getMaterialColor &&
         g_assimp.getMaterialFloatArray;
}

struct MeshBuild {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshSubset> subsets;
};

void ReadColour(const aiMaterial* material, const char* key, unsigned type, unsigned index,
                const float fallback[4], float out[4]) {
  aiColor4D colour;
  if (material != nullptr && g_assimp.getMaterialColor(material, key, type, index, &colour) == AI_SUCCESS) {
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
  ai_real power = 0;
  if (material != nullptr &&
      g_assimp.getMaterialFloatArray(material, AI_MATKEY_SHININESS, &power, nullptr) == AI_SUCCESS)
    out.power = power;
  return out;
}

// Appends one Assimp mesh, placed by its node's accumulated transform. False when the
// limits would be passed.
bool AppendMesh(const aiScene* scene, const aiMesh* mesh, const aiMatrix4x4& transform, MeshBuild* build) {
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

// Whether the counts of the file fit in its size (x_file_counts.h); a file that is not
// a regular file or cannot be read is the importer's to refuse.
bool CountsFit(const char* path) {
  FILE* file = OpenRegularFile(path);
  if (file == nullptr) return true;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  size_t got = 0;
  while (data.size() <= kMaxXFileBytes && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
    data.insert(data.end(), chunk, chunk + got);
  fclose(file);
  char reason[200];
  if (CheckXFileCounts(data.data(), data.size(), reason, sizeof reason) != XFileCounts::kTooMany) return true;
  fprintf(stderr, "pellix: %s: not imported: %s\n", path, reason);
  return false;
}

// Imports one file and writes its blob to blobFd; the exit status of a helper run.
int32_t ImportToBlob(const char* path, int blobFd) {
  if (!CountsFit(path)) return 1;
  const aiScene* scene = g_assimp.importFile(path, kImportFlags);
  if (scene == nullptr) return 1;
  MeshBuild build;
  const bool whole = scene->mRootNode != nullptr && !(scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) &&
                     CollectScene(scene, &build) && !build.indices.empty();
  g_assimp.releaseImport(scene);
  if (!whole) return 1;

  MeshData mesh;
  mesh.vertices = build.vertices.data();
  mesh.vertexCount = (uint32_t)build.vertices.size();
  mesh.indices = build.indices.data();
  mesh.indexCount = (uint32_t)build.indices.size();
  mesh.subsets = build.subsets.data();
  mesh.subsetCount = (uint32_t)build.subsets.size();
  std::vector<uint8_t> blob((size_t)MeshBlobBytes(mesh.vertexCount, mesh.indexCount, mesh.subsetCount));
  EncodeMeshBlob(&mesh, blob.data());
  if (!WriteAll(blobFd, blob.data(), blob.size())) return 1;
  close(blobFd);
  return 0;
}

// One file of a batch in a child process; the frame for it goes to out. False when out
// cannot be written (the game has gone): the batch ends.
bool ImportInChild(uint32_t index, const char* path, int out) {
  int fds[2];
  MeshBatchFrame frame{kMeshBatchFrameMagic, index, 0, 0, 0};
  std::vector<uint8_t> blob;
  if (pipe2(fds, O_CLOEXEC) == 0) {
    const pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(fds[0]);
      // Whatever the importer prints goes to standard error, as in a single run; the
      // child's blob goes only to its own pipe.
      if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) _exit(1);
      _exit(ImportToBlob(path, fds[1]));
    }
    close(fds[1]);
    bool complete = child > 0;
    const uint64_t limit = MaxMeshBlobBytes();
    while (complete) {
      uint8_t chunk[65536];
      const ssize_t got = read(fds[0], chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        complete = got == 0;
        break;
      }
      if (blob.size() + (size_t)got > limit) {
        complete = false;
        break;
      }
      blob.insert(blob.end(), chunk, chunk + got);
    }
    close(fds[0]);
    if (child > 0) {
      if (!complete) kill(child, SIGKILL);
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      frame.ok = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
  }
  if (!frame.ok) blob.clear();
  frame.blobBytes = blob.size();
  return WriteAll(out, (const uint8_t*)&frame, sizeof frame) && WriteAll(out, blob.data(), blob.size());
}

}  // namespace

int32_t RunMeshImportHelper(int argc, char** argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return -1;
  const bool batch = strcmp(argv[1], kMeshBatchFlag) == 0;
  if (!batch && strcmp(argv[1], kHelperFlag) != 0) return -1;
  if (!batch && (argc != 3 || argv[2] == nullptr)) {
    fprintf(stderr, "pellix: %s needs exactly one file path\n", kHelperFlag);
    return 2;
  }
  if (batch && (argc < 3 || argc - 2 > kMaxMeshBatchFiles)) {
    fprintf(stderr, "pellix: %s needs 1 to %d file paths\n", kMeshBatchFlag, kMaxMeshBatchFiles);
    return 2;
  }

  // The blob goes to a private copy of standard output; anything a library prints goes
  // to standard error instead, so it cannot corrupt the blob.
  int blobFd = dup(STDOUT_FILENO);
  if (blobFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  // Loaded once; a batch's children have it from their parent.
  if (!LoadAssimp()) return 1;
  if (!batch) return ImportToBlob(argv[2], blobFd);

  // A write to a game that has gone ends the batch quietly.
  signal(SIGPIPE, SIG_IGN);
  for (int i = 2; i < argc; ++i)
    if (!ImportInChild((uint32_t)(i - 2), argv[i], blobFd)) return 1;
  close(blobFd);
  return 0;
}
