// What the fuzz targets that run game frames share: an engine started as the program
// starts it, on the headless backend with the null device, a virtual clock of 60 frames a
// second and scripted input; content read from the shipped folder (the settings, the
// default theme, the objects and the board sets; no pictures, and no meshes: no import
// helper is started); and a run of frames that sweeps the pointer over the screen,
// clicking as it goes, through the menus, a board in play, the editor and the panel modes.
// Every input starts afresh and gives every device resource back at its end, so no run
// depends on the one before. Run these targets in a scratch folder (tools/run_fuzzers.sh
// does): the frames write what the game writes (options, scores, saved boards).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "content/asset_loading.h"
#include "content/engine_file.h"
#include "content/sound_loading.h"
#include "core/engine.h"
#include "game/game_frame.h"
#include "game/game_messages.h"
#include "platform/counter.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/message_queue.h"
#include "platform/scripted_input.h"
#include "render/device_startup.h"
#include "render/shutdown.h"

namespace frame_world {

inline constexpr const char* kSettings = "settings.txt";
inline constexpr const char* kTheme = "Themes\\Default.txt";

// Once, from LLVMFuzzerInitialize.
inline void Prepare() {
  // The mark a helper runs with: no mesh import starts a process (the importer has a
  // target of its own).
  setenv("PELLIX_MESH_IMPORT_HELPER", "1", 1);
  SetShippedDataFolder(PELLIX_SOURCE_DIR "/assets");
}

// A fresh engine with its device, as start-up leaves it before the content.
inline Engine& Start() {
  g_platform = HeadlessBackend();
  ClearPostedMessages();
  ResetEngine();
  char none[8];
  ParseInputScript("", 0, none, sizeof none);
  InstallScriptedInput(g_platform);
  InstallVirtualClock(g_platform, 60.0);
  Engine& e = TheEngine();
  e.windowed = 1;
  e.multiSampling = 1;
  e.aspect = 1.0f;
  e.deviceWidth = 800;
  e.deviceHeight = 600;
  e.window = g_platform->CreateWindow("Tobrask - Pellix", 10, 10, 800, 600, 1);
  if (StartDevice(e, e.window) < 0) abort();
  return e;
}

// The settings and the theme (data paths, read from the working folder or the shipped
// one), then the shipped objects and board sets. Logging stays off whatever the settings
// say: the log has a target of its own, and writing it would slow every frame.
inline void Load(Engine& e, const char* settings, const char* theme) {
  ReadEngineFile(e, settings);
  ReadEngineFile(e, theme);
  e.logMode = 0;
  LoadAssetFolder(e, "Objects\\");
  LoadAssetFolder(e, "Boards\\");
  e.logMode = 0;
  e.camera.b = -1.0f;
  e.camera.y = 30.0f;
  e.camera.z = -20.0f;
}

// Frames with the pointer swept over the screen and the left button going down every
// third frame and up the next.
inline void Frames(Engine& e, int32_t first, int32_t count) {
  for (int32_t f = first; f < first + count; ++f) {
    e.mouse.SetPosition((f * 97) % 800, (f * 61) % 600);
    SetScriptedButton(0, f % 3 == 1 ? 1 : 0);
    GameFrame(e);
  }
}

// The menus as the theme leaves them, a board of the first set in play, the editor, and
// the two other panel modes.
inline void Tour(Engine& e) {
  Frames(e, 0, 12);
  e.gamemode = 1;
  StartBoard(e);
  Frames(e, 12, 24);
  for (int32_t mode : {2, 3, 4}) {
    e.gamemode = mode;
    Frames(e, 36 + mode * 6, 6);
  }
}

// Every device resource back, the sounds too.
inline void End(Engine& e) {
  ShutDown(e);
  ReleaseSounds(e);
}

}  // namespace frame_world
