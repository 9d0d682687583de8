// Helpers shared by the unit tests.
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless_backend.h"
#include "platform/message_queue.h"

void StartCleanEngine() {
  g_platform = HeadlessBackend();
  ClearPostedMessages();
  ResetEngine();
}

std::string MakeTempFolder(const char* prefix) {
  std::string pattern = std::string(P_tmpdir) + "/" + prefix + "-XXXXXX";
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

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
  if (getcwd(cwd, sizeof(cwd))) previous = cwd;
  if (chdir(folder.c_str()) != 0) std::perror("chdir");
}

ScopedFolder::~ScopedFolder() {
  if (!previous.empty() && chdir(previous.c_str()) != 0) std::perror("chdir");
}

int RunPellixBinary(const std::string& arguments, std::string* out) {
  std::string command = std::string(PELLIX_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
