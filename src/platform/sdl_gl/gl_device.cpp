// The OpenGL 3.3 core graphics device: its interface, the device and its context, reset
// and release, and the table of its operations. The parts it is made of are listed in
// gl_device_parts.h.
#include <cstdio>
#include <cstring>

#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/gl_device_parts.h"
#include "platform/sdl_gl/raster_threads.h"

namespace gl {
namespace {

// The flag set here is what CheckMultiSample and CreateDevice test first. It outlives
// ReleaseDevice and is cleared by ReleaseInterface, so one call serves several devices in turn.
int32_t CreateInterface(uint32_t sdkVersion) {
  if (sdkVersion != kGfxSdkVersion || SDL_WasInit(SDL_INIT_VIDEO) == 0) return kGfxFail;
  g_gl.interfaceCreated = 1;
  return kGfxOk;
}

// Looks at the first display only. A failed query counts as a desktop that is not 16-bit and gives
// the 32-bit format.
int32_t DesktopFormat() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) == 16) return kFormatR5G6B5;
  return kFormatX8R8G8B8;
}

// Every GL 3.3 driver multisamples colour targets up to 4 samples; with a device in place
// ask it directly.
int32_t CheckMultiSample(int32_t, int32_t, int32_t samples) {
  // Counts of 0 and 1 pass as well. Without a context the limit stays 4, so 4 is accepted and 8
  // refused; with one, the driver's own limit decides.
  if (!g_gl.interfaceCreated || samples < 0) return kGfxFail;
  GLint maxSamples = 4;
  if (g_gl.context != nullptr) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  return samples <= maxSamples ? kGfxOk : kGfxFail;
}

// Runs on release and after a CreateDeviceObjects that stopped halfway, so each name may still be
// 0. The names are zeroed at the end because the failure path in CreateDevice does not clear the
// rest of the record. The context must still be current.
void DeleteDeviceObjects() {
  DeleteTargets();
  DeletePrograms();
  if (g_gl.streamVao) DeleteVertexArray(g_gl.streamVao);
  if (g_gl.streamVbo) glDeleteBuffers(1, &g_gl.streamVbo);
  if (g_gl.streamIbo) glDeleteBuffers(1, &g_gl.streamIbo);
  if (g_gl.whiteTexture) DeleteTexture(g_gl.whiteTexture);
  if (g_gl.textVao) DeleteVertexArray(g_gl.textVao);
  if (g_gl.textVbo) glDeleteBuffers(1, &g_gl.textVbo);
  if (g_gl.textIbo) glDeleteBuffers(1, &g_gl.textIbo);
  if (g_gl.levelZeroSampler) glDeleteSamplers(1, &g_gl.levelZeroSampler);
  g_gl.levelZeroSampler = 0;
  g_gl.streamVao = g_gl.streamVbo = g_gl.streamIbo = 0;
  g_gl.whiteTexture = g_gl.textVao = g_gl.textVbo = g_gl.textIbo = 0;
}

// Returns 0 at the first step that fails and leaves what was already made for the caller to
// delete.
int32_t CreateDeviceObjects(const GfxPresentParams* params) {
  // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) return 0;
  if (!BuildPrograms()) return 0;
  if (!CreateStreamBuffers()) return 0;
  const uint8_t white[4] = {255, 255, 255, 255};
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &g_gl.whiteTexture);
  BindTexture(g_gl.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter reads mipmaps; with its single level this texture would then be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (!CreateTextBuffers()) return 0;
  g_gl.levelZeroSampler = MakeLevelZeroSampler();
  // Vertices without a colour of their own (world strips, meshes) read opaque white.
  glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  // Rows are taken as tightly packed. With GL's default of 4, a row of 3 bytes would be read as if
  // it were 4 long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Must be set before ChooseTextureFilter, which depends on it.
  g_gl.software = renderer != nullptr && RendererDrawsInSoftware(renderer);
  const char* driver = SDL_GetCurrentVideoDriver();
  g_gl.unshown = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  ChooseTextureFilter(renderer != nullptr ? renderer : "");
  // Types 0 and 1 both ask for no multisampling; from 2 up the type is passed on as the sample
  // count.
  const int32_t samples = SamplesForDevice(params->multiSampleType >= 2 ? params->multiSampleType : 0);
  return CreateTargets(params->backBufferWidth, params->backBufferHeight, samples);
}

// One device at a time: a second call fails until ReleaseDevice has cleared the context.
int32_t CreateDevice(void* window, int32_t, GfxPresentParams* params) {
  if (!g_gl.interfaceCreated || window == nullptr || params == nullptr || g_gl.context != nullptr)
    return kGfxFail;
  if (params->backBufferWidth < 1 || params->backBufferHeight < 1) return kGfxFail;
  SDL_Window* w = static_cast<SDL_Window*>(window);
  SDL_GLContext context = SDL_GL_CreateContext(w);
  if (context == nullptr) return kGfxFail;
  if (SDL_GL_MakeCurrent(w, context) != 0) {
    SDL_GL_DeleteContext(context);
    return kGfxFail;
  }
  g_gl.window = w;
  g_gl.context = context;
  // Taken before any GL object is made, so that resources left from an earlier context are told
  // apart from this one's.
  g_gl.generation = NextGeneration();
  ForgetBindings();
  if (!CreateDeviceObjects(params)) {
    // The objects go while their context still exists. Window and context are then nulled, or the
    // next CreateDevice would be refused.
    DeleteDeviceObjects();
    SDL_GL_DeleteContext(context);
    g_gl.context = nullptr;
    g_gl.window = nullptr;
    return kGfxFail;
  }
  // With the pacing wrapper, ChooseMethod runs after this and may replace the interval.
  SDL_GL_SetSwapInterval(params->presentationInterval == kPresentImmediate ? 0 : 1);
  SetDefaultStates();
  return kGfxOk;
}

// The device's choices for the log, a line each: the samples, the texture filter and the
// software rasteriser's threads.
const char* DeviceNote() {
  // One static buffer, rewritten by each call, so the text returned earlier changes with the next
  // one.
  static char note[kMultiSampleNoteChars + kTextureFilterNoteChars + 200];
  const char* renderer =
      g_gl.context != nullptr ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
  const char* lines[] = {MultiSampleNote(), TextureFilterNote(), RasterThreadsNote(renderer)};
  int32_t used = 0;
  note[0] = '\0';
  for (const char* line : lines) {
    if (line[0] == '\0') continue;
    const int written =
        snprintf(note + used, sizeof note - static_cast<size_t>(used), "%s%s", used > 0 ? "\n" : "", line);
    // snprintf returns the length the whole line needed, without the terminator. With 840 bytes
    // and 700 used, a line of 140 reaches 840 and has lost its last character, so equality counts
    // as cut.
    if (written < 0 || static_cast<size_t>(used) + static_cast<size_t>(written) >= sizeof note) {
      note[used] = '\0';  // whole lines only
      break;
    }
    used += written;
  }
  return note;
}

// A GL context is never lost.
int32_t TestCooperativeLevel() { return g_gl.context != nullptr ? kGfxOk : kGfxFail; }

// The context and its generation stay, so textures, meshes and fonts remain valid; only the
// targets and the swap interval are redone.
int32_t Reset(GfxPresentParams* params) {
  if (g_gl.context == nullptr || params == nullptr) return kGfxFail;
  // Waiting subsets belong to the old targets and must be drawn before CreateTargets replaces
  // them.
  FlushDrawBatch();
  if (params->backBufferWidth < 1 || params->backBufferHeight < 1) return kGfxFail;
  const int32_t samples = SamplesForDevice(params->multiSampleType >= 2 ? params->multiSampleType : 0);
  if (!CreateTargets(params->backBufferWidth, params->backBufferHeight, samples)) return kGfxFail;
  SDL_GL_SetSwapInterval(params->presentationInterval == kPresentImmediate ? 0 : 1);
  return kGfxOk;
}

// May be called without a device: the batch is emptied and nothing else happens.
void ReleaseDevice() {
  DropDrawBatch();  // what was not presented is not drawn
  if (g_gl.context == nullptr) return;
  DeleteDeviceObjects();
  SDL_GL_MakeCurrent(g_gl.window, nullptr);
  SDL_GL_DeleteContext(g_gl.context);
  // The memset below wipes the whole record; carrying this flag across lets CreateDevice be called
  // again without a new CreateInterface.
  int32_t interfaceCreated = g_gl.interfaceCreated;
  memset(&g_gl, 0, sizeof g_gl);
  g_gl.interfaceCreated = interfaceCreated;
  ForgetBindings();
}

void ReleaseInterface() { g_gl.interfaceCreated = 0; }

// Filled by position, so the order must follow GfxDevice's members. Swapping two entries of the
// same signature, such as GlBeginScene and GlEndScene, would still compile.
const GfxDevice kGlDevice = {
    CreateInterface,
    DesktopFormat,
    CheckMultiSample,
    CreateDevice,
    TestCooperativeLevel,
    Reset,
    ReleaseDevice,
    ReleaseInterface,
    GlCreateVertexBuffer,
    GlLock,
    GlUnlock,
    GlReleaseVertexBuffer,
    GlSetRenderState,
    GlSetTextureStageState,
    GlSetTransform,
    GlGetTransform,
    GlGetViewport,
    GlClear,
    GlBeginScene,
    GlEndScene,
    GlPresent,
    GlSetTexture,
    GlSetMaterial,
    GlDrawStrip,
    GlCreateTexture,
    GlReleaseTexture,
    GlCreateMesh,
    GlDrawSubset,
    GlReleaseMesh,
    GlCreateFont,
    GlDrawText,
    GlReleaseFont,
    GlReadPixels,
    GlSetLight,
    GlPictureSize,
    DeviceNote,
    GlKeepPicture,
    GlRestorePicture,
    GlSetSceneCap,
    GlTextureOpaque,
};

}  // namespace
}  // namespace gl

// PacedGlGfxDevice copies this table and replaces three of its entries, so the table itself stays
// unpaced.
const GfxDevice* GlGfxDevice() { return &gl::kGlDevice; }

// Every GL attribute the device needs, for the window's pixel format and for the context
// CreateDevice makes on it.
void GlSetWindowAttributes(int32_t) {
  // The version asked for here and the check in CreateDeviceObjects must be changed together.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // A depth buffer of its own lets a software renderer draw straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}
