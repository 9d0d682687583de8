// Start-up, message loop and shut-down.
#include "core/shell.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "content/asset_loading.h"
#include "content/engine_file.h"
#include "content/highscore_file.h"
#include "content/sound_loading.h"
#include "core/engine.h"
#include "core/state_dump.h"
#include "game/game_frame.h"
#include "game/quit_question.h"
#include "platform/counter.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "render/device_startup.h"
#include "render/loading_screen.h"
#include "render/shutdown.h"

namespace {
constexpr const char* kTitle = "Tobrask - Pellix";
constexpr int32_t kVkEscape = 27;

RunState s_run;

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
}

// The runner's work around each game frame: scripted input goes in before it, and the
// frame limit is checked after it.
void RunOneGameFrame(Engine& e) {
  if (s_run.hook) s_run.hook(s_run.gameFrames, s_run.hookUser);
  int32_t x, y;
  if (ApplyInputEvents(s_run.gameFrames, &x, &y)) e.mouse.SetPosition(x, y);
  s_run.screenshotPath = nullptr;
  if (s_run.options) {
    for (int32_t i = 0; i < s_run.options->screenshotCount; ++i)
      if (s_run.options->screenshots[i].frame == s_run.gameFrames)
        s_run.screenshotPath = s_run.options->screenshots[i].path;
  }
  GameFrame(e);
  ++s_run.gameFrames;
  if (s_run.frameLimit >= 0 && s_run.gameFrames == s_run.frameLimit) g_platform->PostQuit(0);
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
    for (const Pannel& pannel : theme.pannels)
      if (pannel.used) return true;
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

RunState& TheRunState() { return s_run; }

int32_t WndProc(void*, const PlatformMessage& message) {
  switch (message.kind) {
    case kMsgDestroy:
      g_platform->PostQuit(0);
      return 0;
    case kMsgPaint:
      return 0;
    case kMsgFocusLost: {
      // Play stops while the player is elsewhere; Enter resumes it.
      Engine& e = TheEngine();
      if (e.gamemode == 1) e.paused = 1;
      return 0;
    }
    case kMsgKeyDown:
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
    default:
      return 0;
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

// Everything of the platform layer a run needs: its backend, scripted input and the clock.
bool SetUpPlatform(const RunnerOptions& options, GameFrameHook hook) {
  g_platform = ChooseBackend(options);
  if (g_platform == nullptr) return false;
  // Without an input file no events from an earlier in-process run may replay.
  if (!options.inputPath[0]) {
    char none[8];
    ParseInputScript("", 0, none, sizeof(none));
  }
  if (options.inputPath[0] || hook) InstallScriptedInput(g_platform);
  if (options.fps > 0) InstallVirtualClock(g_platform, options.fps);
  // Real play is paced to 60 frames a second; the virtual clock's runs are not.
  if (g_backends.setFramePacing) g_backends.setFramePacing(!options.headless && options.fps <= 0);
  return true;
}

// The window class, the defaults the settings file may override, a fresh log, the
// settings and the default theme, the window, and the presets of the game and the
// renderer. False when the player chose to stop over a theme without panels.
bool OpenWindow(Engine& e) {
  g_platform->RegisterWindowClass(kTitle);
  e.windowed = 0;
  e.multiSampling = 1;
  e.fullScreenFormat = kFormatX8R8G8B8;
  e.aspect = 1.0f;
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  CopyField(e.title, kTitle);
  e.WriteLogHeader();
  ReadEngineFile(e, "settings.txt");
  ReadEngineFile(e, "Themes\\Default.txt");
  if (!GoOnWithoutTheme(e)) {
    g_platform->UnregisterWindowClass(kTitle);
    return false;
  }

  e.Log("Creating Window...");
  e.window = g_platform->CreateWindow(kTitle, 10, 10, e.deviceWidth, e.deviceHeight, e.windowed);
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
// are imported by a helper process while the images load.
void LoadContent(Engine& e) {
  PrefetchFolderMeshes("Objects\\");
  e.Log("Loading Textures");
  LoadAssetFolder(e, "Images\\");
  e.Log("Done Loading Textures\nLoading Objects");
  ShowForcedLoadingScreen(e, "Loading Objects...");
  LoadAssetFolder(e, "Objects\\");
  EndXMeshPrefetch();
  e.Log("Done Loading Objects\nLoading Boards");
  ShowForcedLoadingScreen(e, "Loading Boards...");
  LoadAssetFolder(e, "Boards\\");
  e.Log("Done Loading Boards\nStarting Game...");
  ShowForcedLoadingScreen(e, "Starting Game...");
  OpenAudio(e);
  LoadSounds(e, "Sounds\\");

  e.Log("Loading Highscore file");
  ReadHighScores(e, "Highscore.txt");
}
}  // namespace

int32_t RunPellix(const RunnerOptions& options, GameFrameHook hook, void* user) {
  if (!SetUpPlatform(options, hook)) return -1;
  s_run = RunState{0, options.frames, &options, nullptr, hook, user};

  InstallStopSignals();
  ResetEngine();
  Engine& e = TheEngine();
  e.randState = options.seed;
  if (!OpenWindow(e)) return 1;

  // Without a device the program ends here, high scores untouched.
  if (StartDevice(e, e.window) < 0) {
    g_platform->UnregisterWindowClass(kTitle);
    return -1;
  }
  LoadContent(e);

  e.Log("Entering Message Loop");
  // The camera and theme of the first frame.
  e.camera.b = -1.0f;
  e.camera.y = 30.0f;
  e.camera.z = -20.0f;
  e.forceDraw = 0;
  e.currentTheme = 0;

  MessageLoop(e);

  if (options.statePath[0] && !WriteStateJson(e, options.statePath))
    std::fprintf(stderr, "pellix: cannot write state file '%s'\n", options.statePath);

  // The high scores are kept for the next run; then every device resource goes back.
  WriteHighScores(e, "Highscore.txt");
  ReleaseSounds(e);
  ShutDown(e);

  g_platform->UnregisterWindowClass(kTitle);
  return 0;
}
