// The program's entry: the runner's options, then the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "platform/assimp/mesh_import_helper.h"
#include "platform/data_folders.h"
#include "platform/memory_policy.h"
#include "platform/scripted_input.h"
#include "platform/sdl_gl/sdl_gl_backends.h"
#include "program/replay_player.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
// Reads the replay --replay names; false, and the reason on standard error, when it cannot
// be played. A check, so that a replay that cannot play stops the program before anything
// starts: the run reads it again onto its own clean Engine.
bool ReadReplayOption(const RunnerOptions& options) {
  char error[300];
  if (LoadReplay(TheEngine(), options.replayPath, error, sizeof(error))) return true;
  std::fprintf(stderr, "pellix: %s: %s\n", options.replayPath, error);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  KeepLargeBlocksOffTheHeap();
  // A mesh-import helper run of this binary (platform/mesh_import.h) does only that.
  const int32_t helperStatus = RunMeshImportHelper(argc, argv);
  if (helperStatus >= 0) return helperStatus;
  InstallSdlGlBackends();
  RunnerOptions options;
  char error[1200];
  if (!ParseRunnerOptions(argc, argv, &options, error, sizeof(error))) {
    std::fprintf(stderr, "pellix: %s\n", error);
    return 2;
  }
  if (options.help) {
    PrintUsage();
    return 0;
  }
  if (options.version) {
    // A version that cannot be written (a full disk, a closed pipe) is a failure.
    std::printf(
        "pellix %s (Tobrask Engine V1.0)\n"
        "Copyright 2026 the Pellix developers\n"
        "License MIT: the program, its content and its generators; see LICENSE.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        PELLIX_VERSION);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (options.inputPath[0] && !LoadInputScript(options.inputPath, error, sizeof(error))) {
    std::fprintf(stderr, "pellix: %s: %s\n", options.inputPath, error);
    return 2;
  }
  // A replay named from where the program started is read before the change of folder,
  // one named in the game's folder once the program is there.
  if (options.replayPath[0] == '/' && !ReadReplayOption(options)) return 2;
  if (options.dataDir[0] && chdir(options.dataDir) != 0) {
    std::fprintf(stderr, "pellix: cannot use data folder '%s': %s\n", options.dataDir, std::strerror(errno));
    return 2;
  }
  // An installed game started from a folder without content plays from the per-user
  // folder with the shipped content behind it. A headless run (a test, a script) works
  // in the current folder whatever it holds; a player's start with no content anywhere
  // stops with one line instead of opening a black window.
  const int32_t folder =
      options.dataDir[0] ? kDataHere : EnterUserDataFolder(options.headless != 0, error, sizeof(error));
  if (folder == kDataError) {
    std::fprintf(stderr, "pellix: %s\n", error);
    return 1;
  }
  if (options.replayPath[0] && options.replayPath[0] != '/' && !ReadReplayOption(options)) return 2;
  // There the player's options live in the per-user configuration folder; in a game
  // folder beside its settings.
  char config[1024];
  if (folder == kDataPerUser && UserConfigFolder(config, sizeof(config)))
    std::snprintf(options.optionsPath, sizeof(options.optionsPath), "%s/options.txt", config);
  return RunPellix(options);
}
