// The one Engine object. It exists for the whole run and owns every table, buffer and
// device resource: settings, the log, the frame timer, script-visible game state, the
// GUI state and themes, the message slots, the render queues and frame state, the device
// and its resources, the keyboard and mouse, and the world stores. Nothing in it is
// allocated per frame. Tests start from a clean one with ResetEngine().
//
// The Engine is plain data with its own log and random numbers; what the modules do with
// it is declared in each module's header (gui/widgets.h, render/render_frame.h, ...) as
// functions that take the Engine. Only the program's entry, the shell and tests reach the
// one engine through TheEngine(); everything else is handed it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "content/boardset_files.h"
#include "content/options_file.h"
#include "content/sounds.h"
#include "content/translation.h"
#include "content/world.h"
#include "core/frame_timer.h"
#include "game/arena_view.h"
#include "game/depth_cues.h"
#include "game/set_look.h"
#include "gui/gui_types.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "program/program_run.h"
#include "render/gui_cache.h"
#include "render/key_bindings.h"
#include "render/mouse.h"
#include "render/render_queues.h"

constexpr int32_t kUnknownValue = -9000;  // GetScriptValue of a name that is no variable
constexpr int32_t kListLogSize = 9000;
constexpr int32_t kMessageQueueSize = 1000;
constexpr int32_t kWorkBufferSize = 1000;
constexpr int32_t kFontCount = 4;

struct Vec3f {
  float x, y, z;
};
struct PointI {
  int32_t x, y;
};

// The working buffers and run flags of the modules that read and write the engine's
// files, take screenshots, follow the window and write the log: the Engine's (Engine::run),
// so a reset clears them and no two Engines share one. The big buffers lie on the Engine's
// mapping and cost nothing until a module first writes them; none is filled at start.
constexpr size_t kBoardFieldLimit = 199;  // a board file's field, keyword or rest of a line
// What one saved board set can take at most: the header, and per board its board line,
// 50 raw lines and an object line for each of its 1000 objects (128 bytes each).
constexpr size_t kMaxBoardSaveBytes = 512 + size_t{kMaxBoards} * (128 * (1 + kGridSize + kMaxObjects));
// The high-score file whole: its first line, and per board set its name line and 20 score
// lines (64 bytes each), then the carried lines (two fields of up to 199 characters each).
constexpr size_t kMaxHighScoreFileBytes =
    64 * (1 + kMaxBoardsets * (1 + kMaxHighScores)) + (2 * 199 + 20) * kMaxCarriedHighScoreLines;
// Every line of a high-score file is read; past this many it is taken as not the game's.
constexpr int32_t kHighScoreRecordLines = 100000;

struct RunBuffers {
  // Asset loading: the listing of the folder being loaded.
  FolderEntry folderEntries[kMaxFolderEntries];
  // Board files: the saved text, built whole before it is written, and the log line of a
  // raw line read (a tab, the row field and 50 cells).
  char boardSaveText[kMaxBoardSaveBytes];
  char rawLogLine[2 + (kBoardFieldLimit + 1) * (kGridSize + 1) + 1];
  // The high-score file: its text as written, and the set names its "setboardset" lines
  // named so far while it is read.
  char highScoreText[kMaxHighScoreFileBytes];
  char namedSets[kHighScoreRecordLines][sizeof(Boardset::name)];
  int32_t namedSetCount;
  // Screenshots: the pixels read back (allocated at the first, kept for the run, given
  // back by the reset) and the player's request for the frame rendered next.
  uint8_t* screenshotPixels;
  size_t screenshotCapacity;
  uint8_t playerWantsScreenshot;
  // The window's mode: full screen as both sides had it at the last look, and the frames
  // left before the window's size counts again.
  uint8_t agreedFullScreen;
  int32_t windowSettling;
  // Log.txt: a write failed or the file cannot be ours; cleared by the header.
  uint8_t logFileStopped;
  // The file each board-set slot was filled from, and whether the last write of the high
  // scores failed (content/boardset_files.h, content/highscore_file.h).
  BoardsetFile boardsetFiles[kMaxBoardsets];
  uint8_t highScoreWriteFailed;
};

struct Engine {
  // Settings (defaults set by the shell, overridden by settings.txt).
  int32_t logMode;
  int32_t deviceWidth, deviceHeight;
  float aspect;
  int32_t windowed;
  int32_t multiSampling;
  int32_t quality;  // script variable Quality
  int32_t fullScreenFormat;
  int32_t currentTheme;
  char title[64];
  char magic[100];           // "tb10" once the first engine file was read
  char supportAddress[100];  // named in the log header and the start-up boxes

  // Log.
  char ListLog[kListLogSize];

  FrameTimer timer;

  // Engine flags and values that scripts reach by name.
  int32_t gamemode;     // Gamemode, also g
  uint8_t aQuality;     // AQuality
  int32_t mousespeed;   // Mousespeed
  uint8_t pannAnim;     // PannAnim
  uint8_t pannSnap;     // PannSnap: a sliding panel stops once it is within kPannSnapUnits
  uint8_t pannSteady;   // PannSteady: panels never seen out of place (gui/panels.h)
  uint8_t pannClose;    // PannClose: the invisible close zone of every panel (starts on)
  uint8_t lighting;     // Lighting: 1 lights the meshes and draws shadows and trails
  uint8_t loopCheck;    // LoopCheck
  int32_t warnLevel;    // WarnLevel
  int32_t mType;        // m.type: 0 none, 1 arrow, 2 animated gear
  int32_t soundVolume;  // SoundVolume, 0 .. 100; 0 mutes the effects
  int32_t musicVolume;  // MusicVolume, 0 .. 100; 0 mutes the music

  // Game state.
  int32_t score;             // Score
  int32_t lives;             // Lives
  uint8_t paused;            // paused
  float boardTime;           // seconds since the board started
  int32_t inBoard;           // in_board
  int32_t inBoardset;        // in_boardset
  int32_t inPan;             // in_pan
  char hsName[20];           // HSName
  float camMoveX, camMoveZ;  // cam.x, cam.z: pending camera moves
  uint64_t frameCount64;     // game frames run
  char MessageQueue[kMessageQueueSize];
  int32_t selectedObject;         // editor selection, kNone for none
  int32_t selectedTemplate;       // template the editor places, kNone for none
  int32_t blockCount, ballCount;  // counted by the object pass
  Vec3f worldMouse;               // m.x, m.y, m.z
  int32_t previewSlot;            // the live slot the editor's preview took in the last frame
  uint8_t pointerOnGui;           // the pointer is over a picture the panels drew this frame
  uint8_t pressOnGui;             // the left button went down over one, kept while it is held
  DepthCues depthCues;            // shadows and trails of the balls while Lighting is on
  ArenaView arenaView;            // the eye that frames the board in play (FrameArena)
  uint8_t recordReplays;          // Replays: every game is recorded (program/replay_recorder.h)
  int32_t replayChoice;           // ReplayChoice: the row of the Replays screen's list chosen
  int32_t replayWatch;            // ReplayWatch: 1 plays the chosen replay (program/replay_watching.h)

  // The editor's aids, each off unless the shipped settings turn it on.
  uint8_t quietFix;     // QuietFix: "fix." lists only the pieces it clears
  uint8_t panelClicks;  // PanelClicks: a press on a panel's picture is the panel's, not the board's
  uint8_t saveAsCopy;   // SaveAsCopy: "save." names the saved copy apart and says where it went
  int32_t editorTest;   // EditorTest: the theme's mark of a game started by the editor's Test

  // The paddle's step in the object pass (game/balls.h), by Object index, for this pass:
  // where each paddle piece stood when the pass began, noted before any of them moves, and
  // how far the step of another piece pushed it back before its own turn.
  float paddleFromX[kMaxObjects];
  float paddleBackX[kMaxObjects];
  // Set when a board start empties the grid, cleared when the next object pass ends: in
  // that pass the grid holds only the marks of the Objects visited so far.
  uint8_t boardFirstPass;

  // Play feel, each off unless a script switches it on (ShowFps starts on).
  uint8_t serve;         // Serve: new balls wait for the player's serve
  uint8_t serving;       // Serving (read only): balls are waiting
  uint8_t paddleFollow;  // PaddleFollow: the paddle keeps less of its glide
  uint8_t camBound;      // CamBound: a following eye stays within the side walls
  uint8_t frameArena;    // FrameArena: the eye of play frames the board's arena
  uint8_t showFps;       // ShowFps: the frame-rate figures in the top-left corner
  uint8_t confirmQuit;   // ConfirmQuit: Escape asks instead of quitting
  int32_t escape;        // Escape: 1 in the frame Escape went down (ConfirmQuit on)
  uint8_t escapeTapped;  // an Escape key-down message came since the last game frame
  float quitAskSeconds;  // left of the "press Escape again" question

  // The finished game's presentation, each off unless the shipped theme turns it on.
  uint8_t autoFocus;     // AutoFocus: a bound text box takes typing without a click
  uint8_t playerView;    // PlayerView: special panels in the player's words
  uint8_t showCatch;     // ShowCatch: a caught bonus is named over the paddle
  uint8_t backdrop;      // Backdrop: a far picture around the arena
  uint8_t setLooks;      // SetLooks: a board set's own floor, walls, backdrop and blocks
  SetLook setLook;       // the look of the set in play (game/set_look.h)
  uint8_t cursorTrack;   // CursorTrack: the cursor drawn where the pointer is, every frame
  int32_t messagesMode;  // Gamemode of the last game frame (boxes close on the way back)
  // The richer picture, each off unless the shipped settings turn it on (with Lighting).
  uint8_t shading;            // Shading: a warm key light, a cool fill, a lamp over the board, highlights
  uint8_t reflections;        // Reflections: the pieces mirrored in a translucent floor
  uint8_t colourParts;        // ColourParts: an exploding block's debris carries its colour
  int32_t sceneCap;           // SceneCap: the 3D scene's largest height in software, scaled up
  uint8_t setFinished;        // SetFinished: set when the set was finished, cleared by scripts
  uint8_t scoreInMenus;       // ScoreInMenus: "AddHS." sent from a menu screen is taken there
  uint8_t enterEnds;          // EnterEnds: Enter in a box bound to a string variable is no text
  uint64_t enteredFrame;      // the game frame Entered reads 1 in (the next); 0 none
  uint8_t keyTexts;           // KeyTexts: "{KeyPause}" in a text shows the key bound to pause
  uint8_t centredTexts;       // CentredTexts: captions and a text box's text in the middle, top to bottom
  uint8_t wholeLines;         // WholeLines: a text is cut at its sides only, never through its line
  uint8_t sliderTrack;        // SliderTrack: a slider is a groove and a knob that shows its value
  uint8_t plainMessages;      // PlainMessages: a timed message is its text on a panel, no title bar
  uint8_t translate;          // Translate: the player's texts in the language chosen at start-up
  Translations translations;  // that language's texts (content/translation.h)
  int32_t lastHighScore;      // place (0..19) of the entry AddHS made last, kNone for none
  int32_t lastHighScoreSet;   // its board set
  char catchText[24];         // the bonus last caught and where, while catchFrames last
  int32_t catchFrames;
  Vec3f catchAt;

  // GUI.
  Theme themes[kMaxThemes];
  GuiMouse guiMouse;
  int32_t buttonState;  // 3 went down, 2 held, 1 released this frame, <=0 up
  uint8_t trackPointer;
  char work[2][kWorkBufferSize];
  Message messages[kMaxMessages];
  int32_t loopCount;

  // Render queues and frame state.
  RenderQueues queues;
  float fpsPrevious, fpsCurrent, fpsAverage;
  int32_t frameCounter;  // presented frames
  Camera camera;
  // The view and projection last set on the device (the identity until then): what the
  // game projects the world with between frames, without asking the device.
  GfxMatrix view, projection;
  RectF listLogWindow;  // right edge 0: hidden
  uint8_t infoPanelShown;
  char listLogDisplay[kListLogSize];
  GuiCache guiCache;  // the GUI picture the device keeps (render/gui_cache.h)

  // Device and its resources.
  void* window;
  int32_t gfxInterface;  // 1 once the device interface exists
  int32_t gfxDevice;     // 1 once the device exists
  GfxPresentParams presentParams;
  GfxVertexBuffer* vertexobject;
  GfxVertexBuffer* frontobject;
  GfxVertexBuffer* mouseobject;
  GfxFont* fonts[kFontCount];
  int32_t loadingCounter;
  uint8_t forceDraw;
  Mouse mouse;  // inert until device start-up creates its device

  // Keyboard.
  uint8_t keys[256];  // current state, bit 7 set while down
  uint8_t prevKeys[256];
  char keyToken[20];
  char lastKeyToken[20];

  // The player's controls and options: bound keys (KeyLeft ... KeyFull), the gamepads,
  // the window the player keeps, and whether options.txt is kept at all (SaveOptions).
  int32_t keyBindings[kActionCount];
  int32_t keyCapture;        // the action waiting for a key on the binding screen + 1; 0 none
  uint64_t keyCaptureFrame;  // the game frame the binding screen last showed the capture
  GamepadState pad;          // read with the keyboard
  GamepadState prevPad;
  int32_t padDeadZone;                // PadDeadZone: percent of a stick's travel that does nothing
  uint8_t padBack;                    // PadBack: the pad's Back went down in this frame
  float padRestX, padRestY;           // pointer motion from the stick not yet whole pixels
  int32_t windowWidth, windowHeight;  // WinWidth, WinHeight: 0 keeps the settings' size
  uint8_t saveOptions;                // SaveOptions

  // Random numbers: the engine's own 15-bit generator.
  uint32_t randState;

  World world;

  // The sounds and the counts of the effects asked for (content/sounds.h).
  SoundBank sounds;

  // The modules' working buffers and run flags (RunBuffers above).
  RunBuffers run;
  // The program's run state: the shell's, the replays' (program/program_run.h).
  ProgramRun program;

  // The keeping of options.txt: its path, what it gave and holds (content/options_file.h).
  OptionsKeeping optionsFile;

  // Log (log.cpp).
  int32_t WriteLogHeader();
  int32_t Log(const char* message);
  int32_t AppendListLog(const char* text);

  // Random numbers: a 15-bit integer, and that integer divided by 32767.
  int32_t Rand15();
  float Random01();
};

// The one engine of the run.
Engine& TheEngine();
// Clears every table and field to its program-start value (everything zero except the
// values that start otherwise), as at program start.
void ResetEngine();
