// Start-up, message loop and shut-down.
#include "program/shell.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#include "content/asset_loading.h"
#include "content/boardset_files.h"
#include "content/engine_file.h"
#include "content/highscore_file.h"
#include "content/look_pictures.h"
#include "content/options_file.h"
#include "content/sound_loading.h"
#include "content/translation.h"
#include "core/engine.h"
#include "game/game_frame.h"
#include "game/quit_question.h"
#include "platform/counter.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/headless_backend.h"
#include "platform/image_prefetch.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "platform/wall_clock.h"
#include "program/language_choice.h"
#include "program/replay_player.h"
#include "program/replay_recorder.h"
#include "program/replay_watching.h"
#include "program/state_dump.h"
#include "render/device_startup.h"
#include "render/loading_screen.h"
#include "render/shutdown.h"
#include "render/window_mode.h"

namespace {
constexpr const char* kTitle = "Tobrask - Pellix";
constexpr int32_t kVkEscape = 27;

// SIGINT and SIGTERM end the game the way Escape does: the handler only raises a flag,
// and the message loop posts the quit message, so high scores are written and the
// shut-down runs as usual.
volatile std::sig_atomic_t s_stopRequested = 0;
void RequestStop(int) { s_stopRequested = 1; }

void InstallStopSignals() {
  struct sigaction action = {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A file-size limit or a full disk makes a write fail instead of ending the game, so the
  // writer can say so and the scores of the session are still saved where there is room.
  signal(SIGXFSZ, SIG_IGN);
}

// Two copies in one folder would overwrite each other's files: the second one says so
// and ends before it writes anything (folder_lock.h). So does a copy that cannot tell,
// because something else has taken the lock file's name.
bool AnotherCopyRunsHere() {
  const int32_t lock = LockWorkingFolder();
  if (lock == kFolderHeldElsewhere) {
    constexpr const char* kText =
        "Another copy of Pellix is already running in this folder.\n\nOnly one copy at a time "
        "may use a folder, so that no high score or saved board is overwritten. Close the other "
        "copy first.";
    std::fprintf(stderr, "pellix: another copy of the game is running in this folder\n");
    g_platform->MessageBoxOk(kText, kTitle);
    return true;
  }
  if (lock != kFolderLockRefused) return false;
  constexpr const char* kText =
      "Pellix cannot make sure that no other copy runs in this folder: its lock file "
      ".pellix-lock is not a plain file (a folder or a link has that name).\n\nRemove "
      ".pellix-lock from the folder and start the game again.";
  std::fprintf(stderr, "pellix: '%s' is not a plain file: the folder cannot be locked\n", kFolderLockFile);
  g_platform->MessageBoxOk(kText, kTitle);
  return true;
}

// The runner's work around each game frame: scripted input goes in before it, and the
// frame limit is checked after it.
void RunOneGameFrame(Engine& e) {
  RunState& run = e.program.shell;
  if (run.hook) run.hook(run.gameFrames, run.hookUser);
  int32_t x, y;
  if (ApplyInputEvents(run.gameFrames, &x, &y)) e.mouse.SetPosition(x, y);
  run.screenshotPath = nullptr;
  if (run.options) {
    for (int32_t i = 0; i < run.options->screenshotCount; ++i)
      if (run.options->screenshots[i].frame == run.gameFrames)
        run.screenshotPath = run.options->screenshots[i].path;
  }
  if (!ReplayPlaying(e)) {
    RecordBeforeFrame(e);
    if (!RecordingGame(e)) WatchChosenReplayIfAsked(e, run.options && !run.options->headless ? 1 : 0);
  }
  if (ReplayPlaying(e)) PlayBeforeFrame(e);
  GameFrame(e);
  if (ReplayPlaying(e))
    PlayAfterFrame(e);
  else
    RecordAfterFrame(e);
  ++run.gameFrames;
  if (run.frameLimit >= 0 && run.gameFrames == run.frameLimit) g_platform->PostQuit(0);
}

// Recording for a run that plays, or the recorded screen for one that watches (--replay).
void PrepareReplays(Engine& e, const RunnerOptions& options) {
  const bool replay = options.replayPath[0] && ReplayLoaded(e);
  if (replay) ReplayDeviceSize(e, &e.deviceWidth, &e.deviceHeight);
  ClearBoardsetFiles(e);
  ReplayRunStarts(e, replay ? 0 : 1);
}

// The replay of --replay takes over from the menus; one line says why it cannot.
bool StartReplay(Engine& e, const RunnerOptions& options) {
  char warning[400], error[400], line[1500];
  std::snprintf(line, sizeof(line), "Playing replay '%s'", options.replayPath);
  e.Log(line);
  if (!BeginReplay(e, g_platform, options.headless ? 0 : 1, warning, sizeof(warning), error, sizeof(error))) {
    std::fprintf(stderr, "pellix: %s: %s\n", options.replayPath, error);
    std::snprintf(line, sizeof(line), "Replay: %s", error);
    e.Log(line);
    return false;
  }
  if (warning[0]) {
    std::fprintf(stderr, "pellix: %s: %s\n", options.replayPath, warning);
    std::snprintf(line, sizeof(line), "Replay: %s", warning);
    e.Log(line);
  }
  return true;
}

// A run that watches a replay (--replay) holds the player's data read-only from its start
// to its end: neither the replay nor the start-up's repairs nor the exit's saves write a
// file of the player's (platform/files.h). The hold ends with the run.
struct ReadOnlyWhileWatching {
  explicit ReadOnlyWhileWatching(const RunnerOptions& options) {
    HoldPlayerDataReadOnly(options.replayPath[0] != '\0' ? 1 : 0);
  }
  ~ReadOnlyWhileWatching() { HoldPlayerDataReadOnly(0); }
  ReadOnlyWhileWatching(const ReadOnlyWhileWatching&) = delete;
  ReadOnlyWhileWatching& operator=(const ReadOnlyWhileWatching&) = delete;
};

// The device did not start: one line on standard error says why (the log keeps its own
// lines). Without a display that is the end of it (status 1); a device that fails on a
// display is the start-up's failure (-1).
int32_t SayWhyNoDevice() {
  const char* why = g_platform->DisplayProblem ? g_platform->DisplayProblem() : nullptr;
  if (why) {
    std::fprintf(stderr, "pellix: %s\n", why);
    return 1;
  }
  std::fprintf(stderr, "pellix: the graphics device could not be started (Log.txt says where it stopped)\n");
  return -1;
}

// The shell's loading screens are drawn whatever the frame timer says.
void ShowForcedLoadingScreen(Engine& e, const char* status) {
  e.forceDraw = 1;
  ShowLoadingScreen(e, status);
}

void MessageLoop(Engine& e) {
  PlatformMessage message{kMsgNone, 0, 0};
  bool stopPosted = false;
  for (;;) {
    if (message.kind == kMsgQuit) break;
    if (s_stopRequested && !stopPosted) {
      g_platform->PostQuit(0);
      stopPosted = true;
    }
    if (g_platform->PeekMessage(&message)) {
      if (message.kind != kMsgQuit) WndProc(e.window, message);
    } else if (!ReplayFrameDue(e)) {
      // A replay in a window, paused or ahead of its recorded clock.
      const timespec wait = {0, 1000000};
      nanosleep(&wait, nullptr);
    } else {
      RunOneGameFrame(e);
    }
  }
}
// A theme file that gave no panel leaves nothing on the screen. The player is told why on
// standard error; when the file is there but unusable (not merely absent, as in a bare
// test folder) a box says so too, and No ends the program instead of a black window.
bool GoOnWithoutTheme(Engine& e) {
  for (const Theme& theme : e.themes)
    for (const Panel& panel : theme.panels)
      if (panel.used) return true;
  std::fprintf(stderr, "pellix: no panel in 'Themes/Default.txt' (see Log.txt): the game has no menus\n");
  char path[4096];
  ReadableHostPath("Themes\\Default.txt", path, sizeof(path));
  if (access(path, F_OK) != 0) return true;
  return g_platform->MessageBoxYesNo(
             "The theme file Themes\\Default.txt could not be read, so the game has no menus to show. "
             "Log.txt says why.\n\nStart anyway?",
             kTitle) != 0;
}
}  // namespace

RunState& TheRunState() { return TheEngine().program.shell; }

int32_t WndProc(void*, const PlatformMessage& message) {
  switch (message.kind) {
    case kMsgDestroy: g_platform->PostQuit(0); return 0;
    case kMsgPaint: return 0;
    case kMsgFocusLost: {
      // Play stops while the player is elsewhere; Enter resumes it.
      Engine& e = TheEngine();
      if (ReplayPlaying(e))
        PauseReplay(e);
      else if (e.gamemode == 1)
        e.paused = 1;
      return 0;
    }
    case kMsgGamepadAdded:
    case kMsgGamepadRemoved: {
      char line[200];
      const char* name = g_platform->GamepadName ? g_platform->GamepadName(message.key) : "";
      std::snprintf(line, sizeof(line), "Gamepad '%s' %s", name,
                    message.kind == kMsgGamepadAdded ? "connected" : "disconnected");
      TheEngine().Log(line);
      return 0;
    }
    case kMsgKeyDown:
      if (ReplayControlKey(TheEngine(), message.key)) return 0;
      if (message.key == kVkEscape) {
        Engine& e = TheEngine();
        if (e.confirmQuit) {
          NoteEscapeKeyDown(e);  // the game frame pauses or asks
          return 1;
        }
        g_platform->PostQuit(0);
        return 0;
      }
      return 1;  // the game reads the keyboard state itself
    default: return 0;
  }
}

namespace {
// The headless backend, or the window backend the program was built with (null when none).
PlatformBackend* ChooseBackend(const RunnerOptions& options) {
  if (options.headless) return HeadlessBackend();
  if (g_backends.windowed == nullptr) {
    std::fprintf(stderr, "pellix: built without a window backend; run with --headless\n");
    return nullptr;
  }
  return g_backends.windowed();
}

// A scripted run (no display, a virtual clock, a seed or scripted input) sees one date on
// every day, so what it records and draws does not change with the day it runs on; a
// player's game keeps the machine's clock.
void InstallRunDate(PlatformBackend* backend, const RunnerOptions& options) {
  if (options.dateMode == kDateGiven) {
    InstallFixedDate(backend, options.date);
    return;
  }
  if (options.dateMode == kDateByRun && ScriptedRun(options)) InstallFixedDate(backend, kScriptedRunDate);
}

// The replay of --replay, read onto the run's Engine; false, and the reason on standard
// error, when it cannot be played. (The program's entry has read it once before, to
// refuse it before anything starts; the reset of the run's Engine gave that copy back.)
bool ReadReplayOfRun(Engine& e, const RunnerOptions& options) {
  char error[300];
  if (LoadReplay(e, options.replayPath, error, sizeof(error))) return true;
  std::fprintf(stderr, "pellix: %s: %s\n", options.replayPath, error);
  return false;
}

// Everything of the platform layer a run needs: its backend, scripted input and the clock.
bool SetUpPlatform(Engine& e, const RunnerOptions& options, GameFrameHook hook) {
  g_platform = ChooseBackend(options);
  if (g_platform == nullptr) return false;
  // Without an input file no events from an earlier in-process run may replay.
  if (!options.inputPath[0]) {
    char none[8];
    ParseInputScript("", 0, none, sizeof(none));
  }
  if (options.inputPath[0] || hook) InstallScriptedInput(g_platform);
  if (options.fps > 0) InstallVirtualClock(g_platform, options.fps);
  InstallRunDate(g_platform, options);
  InstallReplayTaps(e, g_platform);
  // Real play is paced to 60 frames a second; the virtual clock's runs are not, and a
  // replay keeps the pace of its recorded clock.
  const bool replay = options.replayPath[0] && ReplayLoaded(e);
  if (g_backends.setFramePacing) g_backends.setFramePacing(!options.headless && options.fps <= 0 && !replay);
  return true;
}

// The window class, the defaults the settings file may override, a fresh log, the
// settings and the default theme, the window, and the presets of the game and the
// renderer. False when the player chose to stop over a theme without panels.
// The player's own options win over what the content set (SaveOptions switches them on),
// and --fullscreen and --windowed over both. Given again after the device start-up, which
// sets the mouse up anew.
void ApplyPlayerOptions(Engine& e, const RunnerOptions& options, bool again) {
  if (again)
    ReapplyOptions(e);
  else
    ReadOptionsFile(e);
  if (options.displayMode == kDisplayFullScreen) e.windowed = 0;
  if (options.displayMode == kDisplayWindowed) e.windowed = 1;
}

bool OpenWindow(Engine& e, const RunnerOptions& options) {
  g_platform->RegisterWindowClass(kTitle);
  e.windowed = 0;
  e.multiSampling = 1;
  e.fullScreenFormat = kFormatX8R8G8B8;
  e.aspect = 1.0f;
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  CopyField(e.title, kTitle);
  e.WriteLogHeader();
  // Temporary files left by a save that was cut short go (no other copy can be writing
  // them: this one holds the folder).
  RemoveStaleTemporaryFiles("");
  RemoveStaleTemporaryFiles("Boards\\");
  RemoveStaleTemporaryFiles("Replays\\");
  ReadEngineFile(e, "settings.txt");
  ReadEngineFile(e, "Themes\\Default.txt");
  if (!GoOnWithoutTheme(e)) {
    g_platform->UnregisterWindowClass(kTitle);
    return false;
  }
  ApplyPlayerOptions(e, options, false);
  ChooseLanguage(e, options);
  PrepareReplays(e, options);

  e.Log("Creating Window...");
  int32_t windowWidth, windowHeight;
  WindowSizeAtStart(e, &windowWidth, &windowHeight);
  e.window = g_platform->CreateWindow(kTitle, 10, 10, windowWidth, windowHeight, e.windowed);
  e.Log(e.window ? " Done" : " Error creating window");
  g_platform->ShowWindow(e.window);

  e.selectedTemplate = kNone;
  e.mType = 1;
  e.forceDraw = 0;
  for (ScreenVertex& v : e.queues.quads) {
    v.rhw = 1.0f;
    v.colour = 0xFFFFFFFF;
  }
  e.fpsAverage = 0.0f;
  return true;
}

// The asset folders, then the high scores. From the objects on every loading screen is
// drawn; during the images only those the frame timer allows. The meshes of the objects
// are imported by a helper process started before the window, the images decoded ahead
// on worker threads while they load.
void LoadContent(Engine& e) {
  PrefetchFolderImages("Images\\");
  ReadLooksAhead(e, "Boards\\");
  e.Log("Loading Textures");
  LoadAssetFolder(e, "Images\\");
  EndImagePrefetch();
  e.Log("Done Loading Textures\nLoading Objects");
  ShowForcedLoadingScreen(e, Translate(e, "Loading Objects..."));
  LoadAssetFolder(e, "Objects\\");
  EndXMeshPrefetch();
  e.Log("Done Loading Objects\nLoading Boards");
  ShowForcedLoadingScreen(e, Translate(e, "Loading Boards..."));
  LoadAssetFolder(e, "Boards\\");
  SettleHeldPictures(e);
  e.Log("Done Loading Boards\nStarting Game...");
  ShowForcedLoadingScreen(e, Translate(e, "Starting Game..."));
  OpenAudio(e);
  LoadSounds(e, "Sounds\\");

  e.Log("Loading Highscore file");
  ReadHighScores(e, kHighScoreFile);
}
}  // namespace

int32_t RunPellix(const RunnerOptions& options, GameFrameHook hook, void* user) {
  const ReadOnlyWhileWatching readOnly(options);
  // A clean Engine before anything else: the run's state, the replay it plays and the
  // taps of its recorder are kept on it from here on.
  ResetEngine();
  Engine& e = TheEngine();
  e.program.shell = RunState{0, options.frames, &options, nullptr, hook, user};
  if (options.replayPath[0] && !ReadReplayOfRun(e, options)) return 2;
  if (!SetUpPlatform(e, options, hook)) return -1;

  InstallStopSignals();
  if (AnotherCopyRunsHere()) return 1;
  e.randState = options.seed;
  SetOptionsFilePath(e, options.optionsPath);
  // The helper that imports the meshes starts before any window or driver exists: it then
  // starts fast, and imports them while everything else is made.
  PrefetchFolderMeshes("Objects\\");
  if (!OpenWindow(e, options)) {
    EndXMeshPrefetch();
    UnlockWorkingFolder();
    return 1;
  }

  // Without a device the program ends here, high scores untouched.
  if (StartDevice(e, e.window) < 0) {
    const int32_t status = SayWhyNoDevice();
    EndXMeshPrefetch();
    g_platform->UnregisterWindowClass(kTitle);
    UnlockWorkingFolder();
    return status;
  }
  ApplyPlayerOptions(e, options, true);
  LoadContent(e);

  e.Log("Entering Message Loop");
  // The camera and theme of the first frame.
  e.camera.b = -1.0f;
  e.camera.y = 30.0f;
  e.camera.z = -20.0f;
  e.forceDraw = 0;
  e.currentTheme = 0;
  StartFollowingWindowMode(e);
  StartKeepingOptions(e);

  // No frame at all: the quit message is there before the first one.
  if (e.program.shell.frameLimit == 0) g_platform->PostQuit(0);
  const bool refused = options.replayPath[0] && ReplayLoaded(e) && !StartReplay(e, options);
  if (!refused) MessageLoop(e);
  ReplayRunEnds(e);

  // A state asked for and not written fails the run.
  const bool stateLost = options.statePath[0] && !refused && !WriteStateJson(e, options.statePath);
  if (stateLost) std::fprintf(stderr, "pellix: cannot write state file '%s'\n", options.statePath);

  // The high scores are kept for the next run; then every device resource goes back.
  WriteHighScores(e, kHighScoreFile);
  if (!HighScoresSaved(e))
    g_platform->MessageBoxOk("The high scores could not be saved to Highscore.txt (see Log.txt).", kTitle);
  if (e.saveOptions) WriteOptionsFile(e);
  ReleaseSounds(e);
  ShutDown(e);

  g_platform->UnregisterWindowClass(kTitle);
  UnlockWorkingFolder();
  EndReplayRun(e);
  return refused ? 2 : stateLost ? 1 : 0;
}
