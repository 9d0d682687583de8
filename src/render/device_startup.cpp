// Device start-up: the graphics interface and device made from the settings, with the
// fall-backs the user is asked about, the pipeline state every later frame relies on, the
// three vertex buffers, the four fonts, the Mouse, the frame timer, the text list, the
// camera and the message slots. Progress goes to the log line by line, so a reader of
// Log.txt sees how far start-up came on a machine where it failed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/translation.h"
#include "core/engine.h"
#include "gui/message_boxes.h"
#include "render/device_startup.h"
#include "render/loading_screen.h"
#include "render/matrices.h"

namespace {
constexpr float kPi = 3.14159265358979f;

constexpr int32_t kLockableBackBuffer = 1;
constexpr int32_t kFullScreenRefresh = 60;
constexpr int32_t kSamples = 2;

constexpr uint32_t kWorldBufferBytes = kMaxWorldVertices * 20;  // vertexobject
constexpr uint32_t kFrontBufferBytes = kMaxQuadVertices * 28;   // frontobject
constexpr uint32_t kMouseBufferBytes = 4 * 28;                  // mouseobject

constexpr uint32_t kTextColour = 0xAAFFFFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A warning box is shown only above these warning levels.
constexpr int32_t kMultiSampleBoxAbove = 7;
constexpr int32_t kVertexProcessingBoxAbove = 4;

constexpr const char* kMaybeFatalCaption = "A potentualy fatal error has occured.";
constexpr const char* kFatalCaption = "A fatal error has occured.";
constexpr const char* kDetailsPlea =
    " along with information about your operating system, Hardware and any other information "
    "you feel is relevant. The more information i get, the easier it will be for me to fix it.\n";

struct RenderStateValue {
  int32_t state;
  uint32_t value;
};
// In the order they are set. The source blend factor keeps the device default (one), so
// blended colour is source + destination x (1 - source alpha).
constexpr RenderStateValue kRenderStates[] = {
    {kRsCullMode, kCullCounterClockwise}, {kRsLighting, 0},         {kRsAlphaTestEnable, 1}, {kRsAlphaRef, 1},
    {kRsAlphaFunc, kCmpGreaterEqual},  // colour-keyed texels (alpha 0) are not drawn
    {kRsDestBlend, kBlendInvSrcAlpha},    {kRsAlphaBlendEnable, 1},
};
// Stage 0: alpha = texture alpha x diffuse alpha.
constexpr RenderStateValue kStageStates[] = {
    {kTssAlphaOp, kOpModulate},
    {kTssAlphaArg1, kArgTexture},
    {kTssAlphaArg2, kArgDiffuse},
};

struct FontSpec {
  int32_t height, width;
};
constexpr FontSpec kFonts[kFontCount] = {{23, 8}, {16, 7}, {13, 6}, {7, 4}};
constexpr int32_t kFontWeight = 400;
constexpr const char* kFontFace = "Arial";

// A yes/no box whose text names the support address in the middle; 1 for yes.
int32_t AskToGoOn(Engine& e, const char* before, const char* after, const char* caption) {
  char text[1100];
  std::snprintf(text, sizeof(text), "%s%s%s%s", before, e.supportAddress, kDetailsPlea, after);
  return g_platform->MessageBoxYesNo(text, caption);
}

void FillPresentParams(Engine& e, void* window, int32_t desktopFormat, GfxPresentParams* p) {
  *p = GfxPresentParams{};
  p->backBufferWidth = e.deviceWidth;
  p->backBufferHeight = e.deviceHeight;
  p->backBufferFormat = e.windowed ? desktopFormat : e.fullScreenFormat;
  p->backBufferCount = 1;
  p->multiSampleType = 0;
  p->multiSampleQuality = 0;
  p->swapEffect = kSwapDiscard;
  p->deviceWindow = window;
  p->windowed = e.windowed;
  p->enableAutoDepthStencil = 1;
  p->autoDepthStencilFormat = kFormatD16;
  p->flags = kLockableBackBuffer;
  p->fullScreenRefreshRate = e.windowed ? 0 : kFullScreenRefresh;
  p->presentationInterval = kPresentImmediate;
}

// Step 3: two samples when asked for and the device can; 0 (go on) or the failure code.
int32_t ChooseMultiSampling(Engine& e, const GfxDevice* gfx, GfxPresentParams* p) {
  p->multiSampleType = 0;
  if (!e.multiSampling) return 0;
  e.Log("Attempting to Set Multi Sampling...");
  if (gfx->CheckMultiSample(p->backBufferFormat, p->windowed, kSamples) == kGfxOk) {
    p->multiSampleType = kSamples;
    e.Log(" Done");
    return 0;
  }
  e.Log(" error with Multi Sampling");
  if (e.warnLevel > kMultiSampleBoxAbove &&
      !AskToGoOn(e,
                 "Failed to set Multi Sampling, this may be fatal but it shouldnt.\n"
                 "If this game freezes after this message\nplease send the Log.txt file to ",
                 "Would you like to continue?", kMaybeFatalCaption))
    return kGfxFail;
  return 0;
}

// What the device chose for itself (the samples and the texture filter of a software
// renderer), when it says: a log line for each of its lines.
void LogDeviceNote(Engine& e, const GfxDevice* gfx) {
  const char* note = gfx->DeviceNote != nullptr ? gfx->DeviceNote() : nullptr;
  while (note != nullptr && note[0] != '\0') {
    const char* end = std::strchr(note, '\n');
    const size_t length = end != nullptr ? (size_t)(end - note) : std::strlen(note);
    char line[400];
    std::snprintf(line, sizeof line, "%.*s", (int)std::min(length, sizeof line - 1), note);
    if (line[0] != '\0' && line[0] != ' ' && line[0] != ':') e.Log(line);
    note = end != nullptr ? end + 1 : nullptr;
  }
}

// Step 4: the device with hardware vertex processing, else software. 1 when a device
// exists, 0 when none does but start-up may go on, the failure code after a No.
int32_t CreateTheDevice(Engine& e, const GfxDevice* gfx, void* window, GfxPresentParams* p) {
  e.Log("Attempting to Set Vertex Processing...");
  if (gfx->CreateDevice(window, 1, p) == kGfxOk) {
    e.Log(" Using Hardware Vertex Processing.");
    return 1;
  }
  e.Log(" Unable to set Hardware Vertex Processing...");
  if (gfx->CreateDevice(window, 0, p) == kGfxOk) {
    e.Log(" Using Software Vertex Processing.");
    return 1;
  }
  e.Log(":fUnable to set a vertex processing state.");
  if (e.warnLevel > kVertexProcessingBoxAbove &&
      !AskToGoOn(e,
                 "Failed to set a Vertex processor, this is a fatal error.\nPlease send the Log.txt file to ",
                 "Would you like to continue?", kFatalCaption))
    return kGfxFail;
  return 0;
}

void LogFailureCount(Engine& e, int32_t failures, const char* what) {
  if (failures <= 0) return;
  char line[80];
  std::snprintf(line, sizeof(line), ":xFailed to set %d %s", failures, what);
  e.Log(line);
}

// Steps 6 to 8: projection, render states, texture stage 0.
void SetPipelineState(Engine& e, const GfxDevice* gfx) {
  GfxMatrix projection = MatrixPerspectiveFovLH(kPi / 4.0f, e.aspect, 1.0f, 100.0f);
  if (gfx->SetTransform(kTransformProjection, &projection) != kGfxOk)
    e.Log("Failed to Set Transform");
  else
    e.projection = projection;
  int32_t failures = 0;
  for (const RenderStateValue& s : kRenderStates)
    if (gfx->SetRenderState(s.state, s.value) != kGfxOk) ++failures;
  LogFailureCount(e, failures, "Render States.");
  failures = 0;
  for (const RenderStateValue& s : kStageStates)
    if (gfx->SetTextureStageState(0, s.state, s.value) != kGfxOk) ++failures;
  LogFailureCount(e, failures, "Texture Stages.");
}

// Step 11: a failed buffer is logged; the frame treats it as a failed lock.
GfxVertexBuffer* CreateBuffer(Engine& e, const GfxDevice* gfx, uint32_t bytes, int32_t fvf,
                              const char* name) {
  GfxVertexBuffer* buffer = gfx->CreateVertexBuffer(bytes, fvf);
  if (!buffer) {
    char line[80];
    std::snprintf(line, sizeof(line), ":xFailed creating Vertex buffer '%s'", name);
    e.Log(line);
  }
  return buffer;
}

// Step 13: the status line's place and every item's colour and font.
void PrepareTextList(Engine& e) {
  for (TextItem& t : e.queues.texts) {
    t.colour = kTextColour;
    t.font = 0;
  }
  TextItem& status = e.queues.texts[0];
  status.left = 0.0f;
  status.top = 550.0f;
  status.right = 800.0f;
  status.bottom = 600.0f;
}

// Step 17: the cursor quad's fixed parts; its corners are set when the cursor is drawn.
int32_t FillMouseQuad(Engine& e, const GfxDevice* gfx) {
  if (!e.mouseobject) return kGfxFail;
  ScreenVertex* v = static_cast<ScreenVertex*>(gfx->Lock(e.mouseobject, kMouseBufferBytes));
  if (!v) return kGfxFail;
  const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float vs[4] = {1.0f, 0.0f, 1.0f, 0.0f};
  for (int32_t i = 0; i < 4; ++i) {
    v[i].rhw = 1.0f;
    v[i].colour = kWhite;
    v[i].z = 0.0f;
    v[i].u = us[i];
    v[i].v = vs[i];
  }
  gfx->Unlock(e.mouseobject);
  return 0;
}

// The interface; false when there is none (after the user was asked about going on).
bool StartInterface(Engine& e, const GfxDevice* gfx) {
  e.Log("Starting D3D_SDK....");
  if (!gfx || gfx->CreateInterface(kGfxSdkVersion) != kGfxOk) {
    e.Log(" Unable to start D3D SDK");
    int32_t goOn =
        AskToGoOn(e,
                  "Unable to start Direct3D... Please check that DirectX 9.0b or higher is installed on "
                  "this system.\nIf DirectX 9.0b is installed on this system...\nplease send the Log.txt "
                  "file to ",
                  "Would you like to attempt to continue(This may cause your system to become unstable)?",
                  kMaybeFatalCaption);
    if (!goOn) return false;
    // Going on leads straight to the end: without an interface there is nothing to start.
    e.Log(":fFailed to start DirectX");
    return false;
  }
  e.Log(" Done");
  e.gfxInterface = 1;
  return true;
}

// The vertex buffers, the fonts, the text list, the Mouse, the frame timer, the camera,
// the cursor quad and the message slots, with the loading screens between them.
int32_t CreateFrameResources(Engine& e, const GfxDevice* gfx, void* gameWindow) {
  e.Log("Creating Vertex Buffers...");
  e.vertexobject = CreateBuffer(e, gfx, kWorldBufferBytes, kFvfWorldVertex, "vertexobject");
  e.frontobject = CreateBuffer(e, gfx, kFrontBufferBytes, kFvfScreenVertex, "frontobject");
  e.mouseobject = CreateBuffer(e, gfx, kMouseBufferBytes, kFvfScreenVertex, "mouseobject");
  e.Log(" Done");

  // A font that cannot be made is skipped when texts are drawn.
  for (int32_t i = 0; i < kFontCount; ++i)
    e.fonts[i] = gfx->CreateFont(kFonts[i].height, kFonts[i].width, kFontWeight, kFontFace);

  // The text list and the first loading screens.
  PrepareTextList(e);
  ShowLoadingScreen(e, Translate(e, "Loading..."));
  ShowLoadingScreen(e, Translate(e, "Loading Mouse..."));
  e.Log("Loading Mouse...");

  // The game's pointer: at the origin while it is created, then at the centre of the
  // device, where the system cursor goes too.
  e.mouse.SetPosition(0, 0);
  e.mouse.SetSpeed(0.75f);
  e.Log(" Done");
  e.mouse.Create(gameWindow, e.deviceWidth, e.deviceHeight);
  e.mouse.SetPosition(e.deviceWidth / 2, e.deviceHeight / 2);
  g_platform->SetCursorPos(e.deviceWidth / 2, e.deviceHeight / 2);
  ShowLoadingScreen(e, nullptr);

  // The frame timer; the first loading screen after it is due at once.
  e.timer.Start();
  ShowLoadingScreen(e, nullptr);
  ShowLoadingScreen(e, Translate(e, "Starting..."));

  e.camera.y = 1.0f;
  e.camera.a = kPi / 2.0f;
  if (FillMouseQuad(e, gfx) != 0) return kGfxFail;
  LayOutMessageSlots(e);
  return 0;
}
}  // namespace

int32_t StartDevice(Engine& e, void* gameWindow) {
  const GfxDevice* gfx = g_platform ? g_platform->gfx : nullptr;

  if (!StartInterface(e, gfx)) return kGfxFail;

  // The present parameters from the desktop mode; multisampling, then the device.
  GfxPresentParams params;
  FillPresentParams(e, gameWindow, gfx->DesktopFormat(), &params);
  if (ChooseMultiSampling(e, gfx, &params) != 0) return kGfxFail;
  int32_t device = CreateTheDevice(e, gfx, gameWindow, &params);
  if (device == kGfxFail) return kGfxFail;
  if (device == 0) {
    // Both kinds of vertex processing failed and the user chose to go on: with no device
    // there is nothing to draw with, so start-up ends as when the interface is missing.
    e.Log(":fFailed to start DirectX");
    return kGfxFail;
  }
  e.gfxDevice = 1;

  // The parameters are kept for a reset; a windowed start takes the desktop's format.
  e.presentParams = params;
  if (e.windowed) e.fullScreenFormat = params.backBufferFormat;

  // Projection, render states and the texture stage.
  SetPipelineState(e, gfx);
  e.Log(" Done");
  LogDeviceNote(e, gfx);

  return CreateFrameResources(e, gfx, gameWindow);
}

int32_t FontLineHeight(int32_t font) { return font >= 0 && font < kFontCount ? kFonts[font].height : 0; }
