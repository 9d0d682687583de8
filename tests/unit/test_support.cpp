// Helpers shared by the unit tests.
#include "test_support.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/gfx_null.h"
#include "platform/headless_backend.h"
#include "platform/message_queue.h"

namespace {
// Textures, meshes, buffers and fonts the engine holds go back to the null device that
// made them. (g_platform may name a backend copy of a finished test, so the device is
// named directly; a test on another device gives its resources back itself.)
void ReleaseNullDeviceResources() {
  const GfxDevice* gfx = NullGfxDevice();
  Engine& e = TheEngine();
  // Each loop takes the engine's pointer by reference, so setting it to null clears the engine's
  // own slot. Without that, the next start would release the same resource a second time.
  for (GfxTexture*& t : e.world.textures) {
    if (t) gfx->ReleaseTexture(t);
    t = nullptr;
  }
  for (MeshstoreEntry& m : e.world.meshstore) {
    if (m.mesh) gfx->ReleaseMesh(m.mesh);
    m.mesh = nullptr;
  }
  for (GfxVertexBuffer** b : {&e.vertexobject, &e.frontobject, &e.mouseobject}) {
    if (*b) gfx->ReleaseVertexBuffer(*b);
    *b = nullptr;
  }
  for (GfxFont*& f : e.fonts) {
    if (f) gfx->ReleaseFont(f);
    f = nullptr;
  }
}

void StartEngine(bool withDevice) {
  // The release comes first, while the engine still holds the last test's pointers. The null
  // device's own reset waits until after it, so that resources are handed back to the device in
  // the state that made them.
  ReleaseNullDeviceResources();
  g_platform = HeadlessBackend();
  ClearPostedMessages();
  ResetEngine();
  NullGfxReset();
  if (!withDevice) return;
  const GfxDevice* gfx = g_platform->gfx;
  Engine& e = TheEngine();
  GfxPresentParams params{};
  params.backBufferWidth = 800;
  params.backBufferHeight = 600;
  gfx->CreateInterface(kGfxSdkVersion);
  gfx->CreateDevice(nullptr, 1, &params);
  e.gfxInterface = e.gfxDevice = 1;
  e.vertexobject = gfx->CreateVertexBuffer(9000 * 20, kFvfWorldVertex);
  e.frontobject = gfx->CreateVertexBuffer(400 * 28, kFvfScreenVertex);
  e.mouseobject = gfx->CreateVertexBuffer(4 * 28, kFvfScreenVertex);
  const int32_t sizes[kFontCount][2] = {{23, 8}, {16, 7}, {13, 6}, {7, 4}};
  for (int32_t i = 0; i < kFontCount; ++i)
    e.fonts[i] = gfx->CreateFont(sizes[i][0], sizes[i][1], 400, "Arial");
}
}  // namespace

void StartCleanEngine() { StartEngine(true); }
void StartCleanEngineWithoutDevice() { StartEngine(false); }

void StartGameLog() {
  Engine& e = TheEngine();
  CopyField(e.title, "Tobrask - Pellix");
  e.WriteLogHeader();
  CopyField(e.magic, "tb10");
}

namespace {
std::vector<std::string> g_tempFolders;
pid_t g_tempFoldersOwner = 0;

// A nonzero result ends the nftw walk, so an entry that can't be removed leaves the rest of its
// folder in place.
int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

// The folders a test made go when it passed; a failed test leaves them to be looked at.
void RemoveTempFolders() {
  if (getpid() != g_tempFoldersOwner) return;  // a forked child leaving, not the test
  const ::testing::UnitTest* run = ::testing::UnitTest::GetInstance();
  if (run && run->Failed()) return;
  // FTW_DEPTH visits a folder's contents before the folder itself, which std::remove needs, since
  // it takes only empty directories. FTW_PHYS reports symbolic links without following them, so a
  // link is removed and its target stays.
  for (const std::string& folder : g_tempFolders) nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}
}  // namespace

std::string MakeTempFolder(const char* prefix) {
  // mkdtemp writes the unique name over the six X's in place, hence a mutable string. The result
  // points into that string, so it is copied out before returning. On failure the caller gets an
  // empty string.
  std::string pattern = std::string(P_tmpdir) + "/" + prefix + "-XXXXXX";
  char* made = mkdtemp(pattern.data());
  if (!made) return std::string();
  // An owner of 0 means no folder has been made yet, so the exit handler is registered once
  // however many folders follow. A child forked later inherits the handler and the list, but its
  // pid differs from the owner's.
  if (g_tempFoldersOwner == 0) {
    g_tempFoldersOwner = getpid();
    std::atexit(RemoveTempFolders);
  }
  g_tempFolders.emplace_back(made);
  return std::string(made);
}

const std::string& ShippedContent() {
  // The static's initialiser runs on the first call only; later calls return the same path without
  // copying again.
  static const std::string folder = [] {
    const std::string dir = MakeTempFolder("shipped-content");
    CopyShippedContent(dir);
    return dir;
  }();
  return folder;
}

std::string ShippedContentStandingStill(const char* prefix) {
  const std::string dir = MakeTempFolder(prefix);
  CopyShippedContent(dir);
  std::string settings = ReadFile(dir + "/settings.txt");
  const size_t at = settings.find("PannAnim=1;");
  EXPECT_NE(at, std::string::npos) << "the shipped settings no longer roll the panels in";
  // Both strings are 11 characters long, and only the first match changes. If there is none, the
  // test is marked failed but the unchanged copy is still returned.
  if (at != std::string::npos) settings.replace(at, 11, "PannAnim=0;");
  WriteFile(dir + "/settings.txt", settings);
  return dir;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

ScopedFolder::ScopedFolder(const std::string& folder) {
  char cwd[4096];
  // If the current folder can't be read, previous stays empty and the destructor changes nothing.
  if (getcwd(cwd, sizeof(cwd))) previous = cwd;
  if (chdir(folder.c_str()) != 0) std::perror("chdir");
}

ScopedFolder::~ScopedFolder() {
  if (!previous.empty() && chdir(previous.c_str()) != 0) std::perror("chdir");
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes) {
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  savedCurrent = limit.rlim_cur;
  savedMaximum = limit.rlim_max;
  // The signal is ignored before the limit drops, because its default action ends the process.
  // Only the current limit is lowered: the maximum stays, so an unprivileged process can raise the
  // limit again afterwards.
  previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  struct rlimit limit;
  limit.rlim_cur = static_cast<rlim_t>(savedCurrent);
  limit.rlim_max = static_cast<rlim_t>(savedMaximum);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler);
}

std::string MissingTools(std::initializer_list<const char*> tools) {
  // Each missing name gets a leading space, so with a and b missing the result is " a b", ready to
  // follow "missing:".
  std::string missing;
  for (const char* tool : tools)
    if (std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) != 0)
      missing += std::string(" ") + tool;
  return missing;
}

bool ToolsRequired() {
  const char* required = std::getenv("PELLIX_REQUIRE_TOOLS");
  return required && std::string(required) == "1";
}

int RunPellixBinary(const std::string& arguments, std::string* out, int watchdogSeconds) {
  // The arguments reach the shell as they are, so it splits and expands them and the caller does
  // any quoting.
  std::string command = std::string(PELLIX_BINARY) + " " + arguments + " 2>&1";
  if (watchdogSeconds > 0) command = "timeout -s KILL " + std::to_string(watchdogSeconds) + " " + command;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  // The output has been read to its end by now, so the child can't be stuck on a full pipe while
  // pclose waits for it.
  int status = pclose(pipe);
  if (out) *out = text;
  // -1 stands for a command ended by a signal as well as for a pipe that didn't open; in the
  // latter case out is left untouched.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
