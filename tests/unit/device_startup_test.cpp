// Device start-up on the null device: the log line by line, the present parameters, the
// pipeline state, buffers, fonts, Mouse, camera and message slots; and every fall-back and
// box, with the user answering yes or no, at the warning levels that show or hide them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx_null.h"
#include "platform/headless_backend.h"
#include "program/shell.h"
#include "render/device_startup.h"
#include "render/matrices.h"
#include "test_support.h"

namespace {
// E_FAIL as a signed 32-bit value, which makes it negative. A successful start returns 0.
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
constexpr float kPi = 3.14159265358979f;

// A test sets the failures it wants on control and the user's answer on box, calls Start, then
// reads the log, the null device's recording and the engine. Tests that go through several cases
// call SetUp again for each, so whatever a case relies on has to be set there or in the loop.
struct DeviceStartup : ::testing::Test {
  // Declared before inFolder, which is built from it: members are initialised in the order they
  // are declared.
  std::string folder = MakeTempFolder("device-startup");
  ScopedFolder inFolder{folder};
  Engine& e = TheEngine();
  NullGfxControl* control = nullptr;
  HeadlessControl* box = HeadlessBackendControl();
  // Its address stands in for the window handle, which lets a test check that the same pointer
  // reaches the device.
  int window = 0;

  void SetUp() override {
    StartCleanEngineWithoutDevice();
    control = NullGfxGetControl();
    // The shell's defaults.
    e.windowed = 0;
    // Multisampling is on by default here, so a test that leaves it alone also goes through that
    // step and its log lines.
    e.multiSampling = 1;
    e.fullScreenFormat = kFormatX8R8G8B8;
    e.aspect = 800.0f / 600.0f;
    e.deviceWidth = 800;
    e.deviceHeight = 600;
    e.mType = 1;
    CopyField(e.title, "Tobrask - Pellix");
    // Has to come before Start: Logged returns what follows this header.
    e.WriteLogHeader();
    // 1 is yes and 0 is no. The count starts at 0 so that a case sees just its own boxes.
    box->messageBoxAnswer = 1;
    box->messageBoxesShown = 0;
  }
  void TearDown() override {
    // The box control is shared with other tests, so the answer goes back to yes.
    box->messageBoxAnswer = 1;
    StartCleanEngineWithoutDevice();  // gives back what this start-up made
  }
  // Skips the six characters of "OS----". What is left begins with the line break of the first
  // start-up step, which is why the expected logs begin with one too.
  std::string Logged() {
    std::string text = ReadFile("Log.txt");
    return text.substr(text.find("OS----") + 6);
  }
  int32_t Start() { return StartDevice(e, &window); }
};

// The projection, then the render states and the texture stage in their order.
void ExpectTheProjectionAndStates(const NullGfxRecording* rec) {
  // The matrices are compared byte for byte, so the expected one is built by the library function
  // from the same angle, aspect and planes; a value that is merely close would fail.
  GfxMatrix projection = MatrixPerspectiveFovLH(kPi / 4.0f, 800.0f / 600.0f, 1.0f, 100.0f);
  EXPECT_EQ(std::memcmp(&rec->projection, &projection, sizeof(projection)), 0);
  struct StateCall {
    int32_t stage, state;
    uint32_t value;
  };
  // A stage of -1 marks a render state; 0 is the texture stage the call was for. The order counts
  // as well as the values.
  const StateCall expected[] = {
      {-1, kRsCullMode, 3},  {-1, kRsLighting, 0},  {-1, kRsAlphaTestEnable, 1},  {-1, kRsAlphaRef, 1},
      {-1, kRsAlphaFunc, 7}, {-1, kRsDestBlend, 6}, {-1, kRsAlphaBlendEnable, 1}, {0, kTssAlphaOp, 4},
      {0, kTssAlphaArg1, 2}, {0, kTssAlphaArg2, 0}};
  // The exact count also catches an extra call, and it guards the loop below. A failed ASSERT
  // leaves this helper alone, so the caller wraps it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(rec->stateCallCount, 10);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(rec->stateCalls[i].stage, expected[i].stage) << i;
    EXPECT_EQ(rec->stateCalls[i].state, expected[i].state) << i;
    EXPECT_EQ(rec->stateCalls[i].value, expected[i].value) << i;
  }
}

// The vertex buffers, the fonts and the cursor quad's fixed parts.
void ExpectTheBuffersAndFonts(const Engine& e) {
  // These come first because the buffers are read through the pointers further down.
  ASSERT_NE(e.vertexobject, nullptr);
  ASSERT_NE(e.frontobject, nullptr);
  ASSERT_NE(e.mouseobject, nullptr);
  EXPECT_EQ(NullGfxBuffer(e.vertexobject)->bytes, 180000u);
  EXPECT_EQ(NullGfxBuffer(e.vertexobject)->fvf, 0x102);
  EXPECT_EQ(NullGfxBuffer(e.frontobject)->bytes, 11200u);
  EXPECT_EQ(NullGfxBuffer(e.frontobject)->fvf, 0x144);
  // Room for the four vertices of the cursor quad, 28 bytes each.
  EXPECT_EQ(NullGfxBuffer(e.mouseobject)->bytes, 112u);
  const int32_t fonts[4][2] = {{23, 8}, {16, 7}, {13, 6}, {7, 4}};
  for (int32_t i = 0; i < 4; ++i) {
    const NullFont* f = NullGfxFont(e.fonts[i]);
    ASSERT_NE(f, nullptr) << i;
    EXPECT_EQ(f->height, fonts[i][0]);
    EXPECT_EQ(f->width, fonts[i][1]);
    EXPECT_EQ(f->weight, 400);
    EXPECT_STREQ(f->face, "Arial");
  }

  // The cursor quad's fixed parts.
  const ScreenVertex* v = reinterpret_cast<const ScreenVertex*>(NullGfxBuffer(e.mouseobject)->data);
  // The corners run left bottom, left top, right bottom, right top, with v growing downward.
  const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].u, us[i]);
    EXPECT_EQ(v[i].v, vs[i]);
  }
}

// The Mouse, timer, camera, text list and message slots, and the one loading screen.
void ExpectTheMouseCameraAndSlots(const Engine& e, const HeadlessControl* box, const NullGfxRecording* rec) {
  EXPECT_EQ(e.mouse.device, 1);
  EXPECT_EQ(e.mouse.speed, 0.75f);
  // The Mouse starts in the middle of the screen, 800 / 2 and 600 / 2, and the system cursor is
  // moved to the same point.
  EXPECT_EQ(e.mouse.x, 400);
  EXPECT_EQ(e.mouse.y, 300);
  EXPECT_EQ(e.mouse.maxX, 800);
  EXPECT_EQ(e.mouse.maxY, 600);
  EXPECT_EQ(box->cursorX, 400);
  EXPECT_EQ(box->cursorY, 300);
  EXPECT_EQ(e.timer.started, 1);
  EXPECT_EQ(e.camera.y, 1.0f);
  EXPECT_FLOAT_EQ(e.camera.a, kPi / 2.0f);
  for (const TextItem& t : e.queues.texts) {
    EXPECT_EQ(t.colour, 0xAAFFFFFFu);
    EXPECT_EQ(t.font, 0);
  }
  const TextItem& status = e.queues.texts[0];
  // The status line fills the bottom 50 units of the screen. It ends up as "Starting...", although
  // the one screen shown below was drawn with an earlier text.
  EXPECT_EQ(status.left, 0.0f);
  EXPECT_EQ(status.top, 550.0f);
  EXPECT_EQ(status.right, 800.0f);
  EXPECT_EQ(status.bottom, 600.0f);
  EXPECT_STREQ(status.text, "Starting...");
  EXPECT_EQ(e.messages[10].x, 20.0f);
  EXPECT_EQ(e.messages[10].y, 520.0f);
  EXPECT_EQ(e.messages[11].x, 220.0f);
  EXPECT_EQ(e.messages[11].y, 20.0f);
  EXPECT_EQ(e.messages[19].timer, -10.0f);

  // Of the loading screens only the first after the timer started was due: it showed the
  // status line of the time, centred in the bottom strip.
  EXPECT_EQ(rec->presents, 1);
  EXPECT_EQ(e.frameCounter, 1);
  EXPECT_EQ(e.loadingCounter, 1);
  const NullGfxFrame& frame = rec->frame;
  ASSERT_EQ(frame.textCount, 3);  // the two frame rates, then the status line
  EXPECT_STREQ(frame.texts[2].text, "Loading Mouse...");
  EXPECT_EQ(frame.texts[2].format, kTextCenter);
  // The strip begins at 550 GUI units, which on a device 600 pixels high is 550 x 599 / 600 =
  // 549.08, cut to 549.
  EXPECT_EQ(frame.texts[2].top, 549);
  EXPECT_EQ(frame.texts[2].colour, 0xAAFFFFFFu);
}

TEST_F(DeviceStartup, LogsEveryStepAndSetsUpTheDevice) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(Logged(),
            "\nStarting D3D_SDK.... Done"
            "\nAttempting to Set Multi Sampling... Done"
            "\nAttempting to Set Vertex Processing... Using Hardware Vertex Processing. Done"
            "\nCreating Vertex Buffers... Done"
            "\nLoading Mouse... Done");
  EXPECT_EQ(box->messageBoxesShown, 0);
  const NullGfxRecording* rec = NullGfxGetRecording();
  const GfxPresentParams& p = rec->createParams;
  EXPECT_EQ(rec->hardwareVertexProcessing, 1);
  EXPECT_EQ(rec->window, &window);
  EXPECT_EQ(p.backBufferWidth, 800);
  EXPECT_EQ(p.backBufferHeight, 600);
  EXPECT_EQ(p.backBufferFormat, kFormatX8R8G8B8);
  EXPECT_EQ(p.backBufferCount, 1);
  // The setting of 1 turns into sample type 2 once the device accepts it. When it is refused or
  // switched off the type is 0, as the tests further down check.
  EXPECT_EQ(p.multiSampleType, 2);
  EXPECT_EQ(p.swapEffect, kSwapDiscard);
  EXPECT_EQ(p.deviceWindow, &window);
  EXPECT_EQ(p.windowed, 0);
  EXPECT_EQ(p.enableAutoDepthStencil, 1);
  EXPECT_EQ(p.autoDepthStencilFormat, kFormatD16);
  EXPECT_EQ(p.flags, 1);
  EXPECT_EQ(p.fullScreenRefreshRate, 60);
  EXPECT_EQ(p.presentationInterval, kPresentImmediate);
  // The engine keeps the parameters the device was created with.
  EXPECT_EQ(std::memcmp(&e.presentParams, &p, sizeof(p)), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectTheProjectionAndStates(rec));
  ASSERT_NO_FATAL_FAILURE(ExpectTheBuffersAndFonts(e));
  ExpectTheMouseCameraAndSlots(e, box, rec);
}

// Without the interface there is nothing to go on with, so both answers return the failure. A yes
// shows in the log alone: start-up carries on to its last check and adds a second error line.
TEST_F(DeviceStartup, WithoutAnInterfaceItEndsWhateverTheAnswer) {
  for (int32_t answer : {0, 1}) {
    SCOPED_TRACE(answer);
    SetUp();
    control->failInterface = 1;
    box->messageBoxAnswer = answer;
    EXPECT_EQ(Start(), kFail);
    std::string expected = "\nStarting D3D_SDK.... Unable to start D3D SDK";
    if (answer) expected += "\nFATAL ERROR: Failed to start DirectX";
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(box->messageBoxesShown, 1);
    EXPECT_STREQ(box->lastMessageBoxCaption, "A potentualy fatal error has occured.");
    std::string text = box->lastMessageBoxText;
    // A find result of 0 means the text begins with this sentence. The parts after it are looked
    // for separately because the support address stands between them.
    EXPECT_EQ(text.find("Unable to start Direct3D... Please check that DirectX 9.0b"), 0u);
    EXPECT_NE(text.find(std::string("send the Log.txt file to ") + e.supportAddress + " along with"),
              std::string::npos);
    EXPECT_NE(
        text.find("\nWould you like to attempt to continue(This may cause your system to become unstable)?"),
        std::string::npos);
    EXPECT_EQ(NullGfxGetRecording()->createDeviceCalls, 0);
    EXPECT_EQ(e.vertexobject, nullptr);
  }
}

TEST_F(DeviceStartup, RefusedMultisamplingAsksOnlyAboveWarningLevelSeven) {
  struct Case {
    int32_t warnLevel, answer;
    bool box;
    int32_t result;
  } cases[] = {{0, 0, false, 0}, {7, 0, false, 0}, {8, 1, true, 0}, {8, 0, true, kFail}};
  for (const Case& c : cases) {
    // Packs the case into one number: level 8 with answer 1 reads 81.
    SCOPED_TRACE(c.warnLevel * 10 + c.answer);
    SetUp();
    control->refuseMultiSample = 1;
    e.warnLevel = c.warnLevel;
    box->messageBoxAnswer = c.answer;
    EXPECT_EQ(Start(), c.result);
    EXPECT_EQ(box->messageBoxesShown, c.box ? 1 : 0);
    std::string log = Logged();
    EXPECT_NE(
        log.find(
            "\nStarting D3D_SDK.... Done\nAttempting to Set Multi Sampling... error with Multi Sampling"),
        std::string::npos)
        << log;
    if (c.box) {
      EXPECT_STREQ(box->lastMessageBoxCaption, "A potentualy fatal error has occured.");
      EXPECT_EQ(std::string(box->lastMessageBoxText)
                    .find("Failed to set Multi Sampling, this may be fatal but it shouldnt.\nIf this game "
                          "freezes after this message\nplease send the Log.txt file to "),
                0u);
      EXPECT_NE(std::string(box->lastMessageBoxText).find("fix it.\nWould you like to continue?"),
                std::string::npos);
    }
    if (c.result == 0) {
      // Going on after the refusal creates the device without multisampling; a no ends start-up
      // before a device is asked for.
      EXPECT_EQ(NullGfxGetRecording()->createParams.multiSampleType, 0);
    } else {
      EXPECT_EQ(NullGfxGetRecording()->createDeviceCalls, 0);
    }
  }
}

TEST_F(DeviceStartup, SoftwareVertexProcessingStandsInForHardware) {
  control->refuseHardwareVertexProcessing = 1;
  ASSERT_EQ(Start(), 0);
  EXPECT_NE(
      Logged().find("\nAttempting to Set Vertex Processing... Unable to set Hardware Vertex Processing..."
                    " Using Software Vertex Processing. Done"),
      std::string::npos);
  EXPECT_EQ(NullGfxGetRecording()->hardwareVertexProcessing, 0);
  // The hardware attempt that was refused and the software attempt that worked.
  EXPECT_EQ(NullGfxGetRecording()->createDeviceCalls, 2);
  EXPECT_EQ(box->messageBoxesShown, 0);
}

// With no device at all nothing can be drawn, so start-up ends even when the user would go
// on (or is not asked).
TEST_F(DeviceStartup, NoVertexProcessingAtAllEndsStartUp) {
  struct Case {
    int32_t warnLevel, answer;
    bool box;
    bool goesOnToTheEnd;
  } cases[] = {{4, 0, false, true}, {5, 1, true, true}, {5, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warnLevel * 10 + c.answer);
    SetUp();
    control->refuseHardwareVertexProcessing = 1;
    control->refuseSoftwareVertexProcessing = 1;
    e.warnLevel = c.warnLevel;
    box->messageBoxAnswer = c.answer;
    EXPECT_EQ(Start(), kFail);
    std::string expected =
        "\nAttempting to Set Vertex Processing... Unable to set Hardware Vertex Processing..."
        "\nFATAL ERROR: Unable to set a vertex processing state.";
    if (c.goesOnToTheEnd) expected += "\nFATAL ERROR: Failed to start DirectX";
    std::string log = Logged();
    // Cuts off the interface and multisampling lines, which succeed here and are checked
    // elsewhere.
    EXPECT_EQ(log.substr(log.find("\nAttempting to Set Vertex")), expected);
    EXPECT_EQ(box->messageBoxesShown, c.box ? 1 : 0);
    if (c.box) {
      EXPECT_STREQ(box->lastMessageBoxCaption, "A fatal error has occured.");
      EXPECT_EQ(std::string(box->lastMessageBoxText)
                    .find("Failed to set a Vertex processor, this is a fatal error.\nPlease send the Log.txt "
                          "file to "),
                0u);
    }
    EXPECT_EQ(e.vertexobject, nullptr);
  }
}

TEST_F(DeviceStartup, SettingsShapeThePresentParameters) {
  // Without multisampling nothing is asked; a windowed start takes the desktop's format.
  e.multiSampling = 0;
  e.windowed = 1;
  e.deviceWidth = 1024;
  e.deviceHeight = 768;
  // The device reports this number as the desktop's format, and it comes back below as
  // kFormatR5G6B5 in place of the full-screen format SetUp chose. The engine's own setting changes
  // with it.
  control->desktopFormat = 23;
  control->refuseMultiSample = 1;  // would log an error if it were asked
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(Logged().find("Multi Sampling"), std::string::npos);
  const GfxPresentParams& p = NullGfxGetRecording()->createParams;
  EXPECT_EQ(p.multiSampleType, 0);
  EXPECT_EQ(p.backBufferFormat, kFormatR5G6B5);
  EXPECT_EQ(p.backBufferWidth, 1024);
  EXPECT_EQ(p.windowed, 1);
  // A windowed device has to leave the refresh rate at 0; full screen asks for 60.
  EXPECT_EQ(p.fullScreenRefreshRate, 0);
  EXPECT_EQ(e.fullScreenFormat, kFormatR5G6B5);
  EXPECT_EQ(e.mouse.x, 512);
  EXPECT_EQ(e.mouse.y, 384);
}

TEST_F(DeviceStartup, FailedStatesAndBuffersAreLoggedAndStartUpGoesOn) {
  // The failures are counted and logged as one line for render states and one for texture stages,
  // and the step still ends in Done. Bit n of the buffer mask fails the buffer created n-th,
  // counted from 0, so bit 1 leaves the vertex and cursor buffers alone.
  control->renderStateFailures = 2;
  control->stageStateFailures = 1;
  control->failVertexBufferMask = 1u << 1;  // frontobject
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(Logged(),
            "\nStarting D3D_SDK.... Done"
            "\nAttempting to Set Multi Sampling... Done"
            "\nAttempting to Set Vertex Processing... Using Hardware Vertex Processing."
            "\nDIRECTX ERROR: Failed to set 2 Render States."
            "\nDIRECTX ERROR: Failed to set 1 Texture Stages. Done"
            "\nCreating Vertex Buffers..."
            "\nDIRECTX ERROR: Failed creating Vertex buffer 'frontobject' Done"
            "\nLoading Mouse... Done");
  EXPECT_EQ(e.frontobject, nullptr);
  EXPECT_NE(e.mouseobject, nullptr);
}

// The cursor quad is filled at the end of start-up; without its buffer that fails.
TEST_F(DeviceStartup, AMissingCursorBufferEndsStartUp) {
  // Bit 2 is the cursor buffer, the third one created.
  control->failVertexBufferMask = 1u << 2;
  EXPECT_EQ(Start(), kFail);
  std::string log = Logged();
  const std::string last = "\nLoading Mouse... Done";
  // Guards the subtraction below, which would wrap around on a log shorter than the expected
  // ending.
  ASSERT_GE(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last);
}
}  // namespace

namespace {
// The program ends with -1 when its device cannot be started, before any asset is loaded
// and without touching the high-score file.
TEST(DeviceStartupShell, AFailedStartEndsTheProgramWithoutHighScores) {
  std::string folder = MakeTempFolder("device-startup-shell");
  ScopedFolder inFolder{folder};
  // Written before the program runs, so that any rewrite of the scores, even with an empty table,
  // would show.
  WriteFile("Highscore.txt", "kept as it was");
  StartCleanEngineWithoutDevice();
  NullGfxGetControl()->failInterface = 1;
  // With the answer no the run ends at the box, and RunPellix turns that into -1 before the first
  // of the five frames.
  HeadlessBackendControl()->messageBoxAnswer = 0;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 5;
  options.fps = 60;
  options.seed = 1;
  EXPECT_EQ(RunPellix(options), -1);
  HeadlessBackendControl()->messageBoxAnswer = 1;
  NullGfxReset();
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("\nStarting D3D_SDK.... Unable to start D3D SDK"), std::string::npos);
  // Neither the loading of assets nor the normal shutdown may have begun, so neither leaves a line
  // in the log.
  EXPECT_EQ(log.find("Loading Textures"), std::string::npos);
  EXPECT_EQ(log.find("Shutting Down"), std::string::npos);
  EXPECT_EQ(ReadFile("Highscore.txt"), "kept as it was");
  // Leaves a normally started engine behind for the tests that follow in the same process.
  StartCleanEngine();
}
}  // namespace
