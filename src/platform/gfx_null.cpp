// The null graphics device: records what the engine draws and refuses what the control
// block says, so that start-up and rendering run the same with no display at all.
#include "platform/gfx_null.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

namespace {

// A table of function pointers, kNullDevice, stands in for a real graphics device, and its
// functions share two static structs: callers write g_control to choose which calls fail, and read
// g_recording to see what was asked for. Buffers, textures, meshes and fonts are small heap
// structs handed out as opaque handles, each freed by its matching release call. Frame-level calls
// go through Frame(), which opens a new frame record on the first call after Present, so a
// finished frame stays readable until then. The interface must be created before the device, and
// NullGfxReset puts both structs back to zero. Nothing here takes a lock, so calls must not
// overlap across threads.
NullGfxControl g_control;      // cleared by NullGfxReset
NullGfxRecording g_recording;  // cleared by NullGfxReset
// Set by Present: the next drawing call starts a new frame record.
bool g_frameDone = true;

// Bytes per vertex. StrideOf hands these out, and DrawStrip multiplies by them to find how far
// into a buffer a strip reaches.
constexpr int32_t kWorldStride = 20;
constexpr int32_t kScreenStride = 28;
constexpr int32_t kDefaultDesktopFormat = kFormatX8R8G8B8;

GfxMatrix Identity() {
  GfxMatrix m;
  memset(&m, 0, sizeof m);
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// Totals, live counts, the transform bits and the kept picture size all start from zero.
// g_frameDone has to be set as well, so that the next call to Frame() opens a record.
void ResetRecording() {
  memset(&g_recording, 0, sizeof g_recording);
  g_frameDone = true;
}

// The first drawing call after a Present empties the frame record. Only the counts are
// reset: the lists are read no further than their counts.
NullGfxFrame* Frame() {
  NullGfxFrame* frame = &g_recording.frame;
  if (g_frameDone) {
    frame->clearCount = 0;
    frame->beginScenes = frame->endScenes = frame->presents = 0;
    frame->stripCount = frame->subsetCount = frame->textCount = frame->textureSetCount = 0;
    frame->keeps = frame->restores = 0;
    g_frameDone = false;
  }
  return frame;
}

// Bit n stands for ordinal n, so a mask of 5 picks ordinals 0 and 2. The range test comes first
// because shifting by 32 or more is undefined; ordinals from 32 up therefore never match.
bool MaskHas(uint32_t mask, int32_t ordinal) {
  return ordinal >= 0 && ordinal < 32 && (mask & (1u << ordinal)) != 0;
}

void RecordStateCall(int32_t stage, int32_t state, uint32_t value, int32_t result) {
  // The count keeps rising once the list is full, so it gives the true number of calls but may
  // exceed the entries stored. A reader must stop at the smaller of the count and
  // kNullMaxStateCalls.
  int32_t n = g_recording.stateCallCount++;
  if (n < kNullMaxStateCalls) g_recording.stateCalls[n] = {stage, state, value, result};
}

int32_t StrideOf(int32_t fvf) {
  if (fvf == kFvfWorldVertex) return kWorldStride;
  if (fvf == kFvfScreenVertex) return kScreenStride;
  // Zero marks an unknown vertex format, and CreateVertexBuffer refuses it, so every buffer handed
  // out has a non-zero stride.
  return 0;
}

// ---- device and interface ----

int32_t CreateInterface(uint32_t sdkVersion) {
  if (g_control.failInterface || sdkVersion != kGfxSdkVersion) return kGfxFail;
  g_recording.interfaceCreated = 1;
  return kGfxOk;
}

int32_t DesktopFormat() {
  // Zero in the control block means "not chosen", which is what NullGfxReset leaves there.
  return g_control.desktopFormat != 0 ? g_control.desktopFormat : kDefaultDesktopFormat;
}

// Works only between CreateInterface and ReleaseInterface. Sample counts from 0 to 16 are accepted
// whatever the first two arguments are.
int32_t CheckMultiSample(int32_t, int32_t, int32_t samples) {
  if (g_control.refuseMultiSample || !g_recording.interfaceCreated) return kGfxFail;
  return samples >= 0 && samples <= 16 ? kGfxOk : kGfxFail;
}

int32_t CreateDevice(void* window, int32_t hardwareVertexProcessing, GfxPresentParams* params) {
  // Counted before any refusal, so a caller that falls back from hardware to software vertex
  // processing shows up as two calls. The fields below change only on success.
  ++g_recording.createDeviceCalls;
  if (params == nullptr || !g_recording.interfaceCreated) return kGfxFail;
  if (hardwareVertexProcessing && g_control.refuseHardwareVertexProcessing) return kGfxFail;
  if (!hardwareVertexProcessing && g_control.refuseSoftwareVertexProcessing) return kGfxFail;
  g_recording.deviceCreated = 1;
  g_recording.hardwareVertexProcessing = hardwareVertexProcessing ? 1 : 0;
  g_recording.window = window;
  // Copied by value, so the caller may reuse or change its parameters afterwards.
  g_recording.createParams = *params;
  g_recording.backBufferWidth = params->backBufferWidth;
  g_recording.backBufferHeight = params->backBufferHeight;
  return kGfxOk;
}

int32_t TestCooperativeLevel() {
  ++g_recording.cooperativeCalls;
  // The lost count is used up before the not-reset count is touched. With lostCalls 2 and
  // notResetCalls 1, four calls return lost, lost, not reset, then ok. Reset changes neither
  // counter.
  if (g_control.lostCalls > 0) {
    --g_control.lostCalls;
    return kGfxDeviceLost;
  }
  if (g_control.notResetCalls > 0) {
    --g_control.notResetCalls;
    return kGfxDeviceNotReset;
  }
  return kGfxOk;
}

int32_t Reset(GfxPresentParams* params) {
  ++g_recording.resetCalls;
  if (params == nullptr || g_control.failReset) return kGfxFail;
  g_recording.resetParams = *params;
  // A reset discards the kept picture: RestorePicture refuses a kept width of zero, so KeepPicture
  // has to succeed again first.
  g_recording.keptWidth = g_recording.keptHeight = 0;
  g_recording.backBufferWidth = params->backBufferWidth;
  g_recording.backBufferHeight = params->backBufferHeight;
  return kGfxOk;
}

void ReleaseDevice() { g_recording.deviceCreated = 0; }
void ReleaseInterface() { g_recording.interfaceCreated = 0; }

// ---- vertex buffers ----

GfxVertexBuffer* CreateVertexBuffer(uint32_t bytes, int32_t fvf) {
  // The ordinal is taken before any refusal, so failVertexBufferMask counts attempts: a mask of 4
  // fails the third call, and a failed call still uses up its number.
  int32_t ordinal = g_recording.buffersCreated++;
  if (MaskHas(g_control.failVertexBufferMask, ordinal)) return nullptr;
  if (bytes == 0 || StrideOf(fvf) == 0) return nullptr;
  NullVertexBuffer* buffer = (NullVertexBuffer*)calloc(1, sizeof(NullVertexBuffer));
  uint8_t* data = (uint8_t*)calloc(bytes, 1);
  if (buffer == nullptr || data == nullptr) {
    // Either allocation may have succeeded alone; free accepts null, so both can be released
    // without asking which.
    free(buffer);
    free(data);
    return nullptr;
  }
  buffer->ordinal = ordinal;
  buffer->bytes = bytes;
  buffer->fvf = fvf;
  buffer->data = data;
  ++g_recording.liveBuffers;
  return (GfxVertexBuffer*)buffer;
}

void* Lock(GfxVertexBuffer* handle, uint32_t bytes) {
  NullVertexBuffer* buffer = (NullVertexBuffer*)handle;
  if (buffer == nullptr || MaskHas(g_control.failLockMask, buffer->ordinal)) return nullptr;
  // The buffer's size is fixed at creation. A lock covers bytes from the start of the data, and
  // asking for more than was allocated is refused before any lock state changes.
  if (bytes > buffer->bytes) return nullptr;
  buffer->locked = 1;
  buffer->lockedBytes = bytes;
  ++buffer->lockCount;
  ++g_recording.locks;
  return buffer->data;
}

void Unlock(GfxVertexBuffer* handle) {
  NullVertexBuffer* buffer = (NullVertexBuffer*)handle;
  if (buffer == nullptr) return;
  buffer->locked = 0;
  ++g_recording.unlocks;
}

void ReleaseVertexBuffer(GfxVertexBuffer* handle) {
  NullVertexBuffer* buffer = (NullVertexBuffer*)handle;
  if (buffer == nullptr) return;
  free(buffer->data);
  free(buffer);
  --g_recording.liveBuffers;
}

// ---- states and transforms ----

int32_t SetRenderState(int32_t state, uint32_t value) {
  int32_t result = kGfxOk;
  // The control value is a countdown: 2 fails the next two calls, and later ones succeed. Refused
  // calls are recorded too, with their result.
  if (g_control.renderStateFailures > 0) {
    --g_control.renderStateFailures;
    result = kGfxFail;
  }
  // Stage -1 tells render states apart from texture stage states, since both share one list in
  // call order.
  RecordStateCall(-1, state, value, result);
  return result;
}

int32_t SetTextureStageState(int32_t stage, int32_t state, uint32_t value) {
  int32_t result = kGfxOk;
  if (g_control.stageStateFailures > 0) {
    --g_control.stageStateFailures;
    result = kGfxFail;
  }
  RecordStateCall(stage, state, value, result);
  return result;
}

// Gives both the storage for a transform and its bit in transformsSet. The bit is written even for
// an unknown kind, so callers may read it after a null return.
GfxMatrix* TransformSlot(int32_t kind, uint32_t* bit) {
  switch (kind) {
    case kTransformWorld: *bit = 1; return &g_recording.world;
    case kTransformView: *bit = 2; return &g_recording.view;
    case kTransformProjection: *bit = 4; return &g_recording.projection;
    default: *bit = 0; return nullptr;
  }
}

int32_t SetTransform(int32_t kind, const GfxMatrix* matrix) {
  // Counts refused calls as well; a refusal leaves the stored matrix and its bit as they were.
  ++g_recording.transformCalls;
  uint32_t bit;
  GfxMatrix* slot = TransformSlot(kind, &bit);
  if (slot == nullptr || matrix == nullptr) return kGfxFail;
  if (kind == kTransformView && g_control.failViewTransform) return kGfxFail;
  *slot = *matrix;
  g_recording.transformsSet |= bit;
  return kGfxOk;
}

void GetTransform(int32_t kind, GfxMatrix* matrix) {
  if (matrix == nullptr) return;
  // A transform never set is the identity, as on a fresh device.
  uint32_t bit;
  GfxMatrix* slot = TransformSlot(kind, &bit);
  *matrix = slot != nullptr && (g_recording.transformsSet & bit) ? *slot : Identity();
}

void GetViewport(GfxViewport* viewport) {
  if (viewport == nullptr) return;
  *viewport = {0, 0, g_recording.backBufferWidth, g_recording.backBufferHeight, 0.0f, 1.0f};
}

// ---- a frame ----

int32_t Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  NullGfxFrame* frame = Frame();
  if (frame->clearCount < kNullMaxClears) frame->clears[frame->clearCount] = {flags, colour, depth, stencil};
  ++frame->clearCount;
  ++g_recording.clears;
  // Clearing only depth or stencil leaves the picture's colour alone, so ReadPixels goes on
  // reporting the last target clear.
  if (flags & kClearTarget) g_recording.lastClearColour = colour;
  return kGfxOk;
}

int32_t BeginScene() {
  // Called before the refusal, so even a failed BeginScene opens a new frame record.
  NullGfxFrame* frame = Frame();
  if (g_control.failBeginScene) return kGfxFail;
  ++frame->beginScenes;
  ++g_recording.beginScenes;
  return kGfxOk;
}

int32_t EndScene() {
  ++Frame()->endScenes;
  ++g_recording.endScenes;
  return kGfxOk;
}

int32_t Present() {
  // This must come before g_frameDone is set. The other way round, Frame() would empty the record
  // just drawn and clear the flag again.
  ++Frame()->presents;
  ++g_recording.presents;
  g_frameDone = true;
  NoteFramePresented();
  return kGfxOk;
}

// The kept picture holds no pixels here, only the size it was kept at. Only when the
// control block asks: runs that record what was drawn stay as they were.
int32_t KeepPicture() {
  if (!g_control.keepPictures || !g_recording.deviceCreated) return kGfxFail;
  ++Frame()->keeps;
  ++g_recording.keeps;
  g_recording.keptWidth = g_recording.backBufferWidth;
  g_recording.keptHeight = g_recording.backBufferHeight;
  return kGfxOk;
}

int32_t RestorePicture() {
  const NullGfxRecording& r = g_recording;
  // The zero test stops a match when nothing has been kept and the back buffer size is also zero.
  // Otherwise both sizes must agree.
  if (!g_control.keepPictures || !r.deviceCreated || r.keptWidth == 0 || r.keptWidth != r.backBufferWidth ||
      r.keptHeight != r.backBufferHeight)
    return kGfxFail;
  ++Frame()->restores;
  ++g_recording.restores;
  return kGfxOk;
}

void SetTexture(GfxTexture* texture) {
  NullGfxFrame* frame = Frame();
  if (frame->textureSetCount < kNullMaxTextureSets) frame->texturesSet[frame->textureSetCount] = texture;
  ++frame->textureSetCount;
  ++g_recording.textureSets;
  // Stays current across frames until the next SetTexture; DrawStrip and DrawSubset copy it into
  // their records. Only the pointer is held, with no ownership.
  g_recording.texture = texture;
}

void SetMaterial(const GfxMaterial* material) {
  if (material == nullptr) return;
  g_recording.material = *material;
  ++g_recording.materialCalls;
}

void SetLight(const GfxLight* light) {
  if (light == nullptr) return;
  g_recording.light = *light;
  ++g_recording.lightCalls;
}

int32_t DrawStrip(GfxVertexBuffer* handle, int32_t firstVertex, int32_t triangles) {
  NullVertexBuffer* buffer = (NullVertexBuffer*)handle;
  if (buffer == nullptr || firstVertex < 0 || triangles < 1) return kGfxFail;
  // A strip of n triangles uses n + 2 vertices. With firstVertex 4, 2 triangles and a stride of
  // 28, the end is (4 + 2 + 2) * 28 = 224, so a 224-byte buffer passes and a 223-byte one fails.
  // The 64-bit sum keeps large arguments from wrapping past the test.
  uint64_t end = ((uint64_t)firstVertex + (uint64_t)triangles + 2) * (uint64_t)StrideOf(buffer->fvf);
  if (end > buffer->bytes) return kGfxFail;
  NullGfxFrame* frame = Frame();
  if (frame->stripCount < kNullMaxStrips) {
    frame->strips[frame->stripCount] = {handle, buffer->ordinal, firstVertex, triangles, g_recording.texture};
  }
  ++frame->stripCount;
  ++g_recording.strips;
  return kGfxOk;
}

// ---- textures and meshes ----

GfxTexture* CreateTexture(const DecodedImage* image) {
  if (g_control.failCreateTexture || image == nullptr || image->rgba == nullptr) return nullptr;
  if (image->width < 1 || image->height < 1) return nullptr;
  NullTexture* texture = (NullTexture*)calloc(1, sizeof(NullTexture));
  if (texture == nullptr) return nullptr;
  // Unlike vertex buffers, textures are numbered only once creation has succeeded, so refused
  // calls leave no gaps. Meshes and fonts do the same.
  texture->ordinal = g_recording.texturesCreated++;
  texture->width = image->width;
  texture->height = image->height;
  ++g_recording.liveTextures;
  return (GfxTexture*)texture;
}

void ReleaseTexture(GfxTexture* texture) {
  if (texture == nullptr) return;
  free(texture);
  --g_recording.liveTextures;
}

// The same test the drawing device makes: indices past the vertices are refused.
bool MeshDataValid(const MeshData* data) {
  if (data->vertexCount == 0 || data->vertices == nullptr) return false;
  if (data->indexCount > 0 && data->indices == nullptr) return false;
  if (data->subsetCount > 0 && data->subsets == nullptr) return false;
  for (uint32_t i = 0; i < data->indexCount; ++i) {
    if (data->indices[i] >= data->vertexCount) return false;
  }
  return true;
}

GfxMesh* CreateMesh(const MeshData* data) {
  if (g_control.failCreateMesh || data == nullptr || !MeshDataValid(data)) return nullptr;
  NullMesh* mesh = (NullMesh*)calloc(1, sizeof(NullMesh));
  if (mesh == nullptr) return nullptr;
  mesh->ordinal = g_recording.meshesCreated++;
  // Only the counts are copied, so the mesh does not depend on the caller's arrays after this
  // returns.
  mesh->vertexCount = data->vertexCount;
  mesh->indexCount = data->indexCount;
  mesh->subsetCount = data->subsetCount;
  ++g_recording.liveMeshes;
  return (GfxMesh*)mesh;
}

int32_t DrawSubset(GfxMesh* mesh, uint32_t subset) {
  if (mesh == nullptr || g_control.failDrawSubset) return kGfxFail;
  NullGfxFrame* frame = Frame();
  if (frame->subsetCount < kNullMaxSubsets) {
    // The material is copied by value, so a later SetMaterial does not alter subsets already
    // recorded.
    frame->subsets[frame->subsetCount] = {mesh, subset, g_recording.texture, g_recording.material};
  }
  ++frame->subsetCount;
  ++g_recording.subsets;
  return kGfxOk;
}

void ReleaseMesh(GfxMesh* mesh) {
  if (mesh == nullptr) return;
  free(mesh);
  --g_recording.liveMeshes;
}

// ---- fonts ----

GfxFont* CreateFont(int32_t height, int32_t width, int32_t weight, const char* face) {
  if (g_control.failCreateFont) return nullptr;
  NullFont* font = (NullFont*)calloc(1, sizeof(NullFont));
  if (font == nullptr) return nullptr;
  font->ordinal = g_recording.fontsCreated++;
  font->height = height;
  font->width = width;
  font->weight = weight;
  // A face name too long for the field is cut short and still terminated; null becomes an empty
  // name.
  snprintf(font->face, sizeof font->face, "%s", face != nullptr ? face : "");
  ++g_recording.liveFonts;
  return (GfxFont*)font;
}

int32_t DrawText(GfxFont* handle, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 uint32_t format, uint32_t colour) {
  NullFont* font = (NullFont*)handle;
  if (font == nullptr || text == nullptr) return 0;
  NullGfxFrame* frame = Frame();
  int32_t length = (int32_t)strlen(text);
  if (frame->textCount < kNullMaxTexts) {
    NullTextCall* call = &frame->texts[frame->textCount];
    call->font = handle;
    call->fontOrdinal = font->ordinal;
    call->fontHeight = font->height;
    snprintf(call->text, sizeof call->text, "%s", text);
    // The full length of the text, even where the stored copy above was cut to fit.
    call->length = length;
    call->left = left;
    call->top = top;
    call->right = right;
    call->bottom = bottom;
    call->format = format;
    call->colour = colour;
  }
  ++frame->textCount;
  ++g_recording.texts;
  // The result is the height of the text: one line plus one for each newline, so "a\nb" in a font
  // of height 16 gives 32. Empty text counts as one line, and no wrapping to the rectangle is
  // worked out.
  int32_t lines = 1;
  for (int32_t i = 0; i < length; ++i) lines += text[i] == '\n';
  return lines * font->height;
}

void ReleaseFont(GfxFont* font) {
  if (font == nullptr) return;
  free(font);
  --g_recording.liveFonts;
}

// No pixels exist: the picture is the last clear colour all over.
int32_t ReadPixels(uint8_t* rgba, int32_t width, int32_t height) {
  if (rgba == nullptr || width < 1 || height < 1) return kGfxFail;
  uint32_t c = g_recording.lastClearColour;
  // The product is taken in 64 bits because width * height can pass the 32-bit range. The caller's
  // buffer must hold width * height * 4 bytes.
  for (int64_t i = 0; i < (int64_t)width * height; ++i) {
    // The clear colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
    // 0x00102030 is written as 0x10, 0x20, 0x30, 255. Its top byte is ignored.
    rgba[i * 4 + 0] = (uint8_t)(c >> 16);
    rgba[i * 4 + 1] = (uint8_t)(c >> 8);
    rgba[i * 4 + 2] = (uint8_t)c;
    rgba[i * 4 + 3] = 255;
  }
  return kGfxOk;
}

// Entries are matched to GfxDevice's members by position. BeginScene, EndScene, Present,
// KeepPicture and RestorePicture share one signature, so swapping them would still compile. Four
// slots are null and cannot be called.
const GfxDevice kNullDevice = {
    CreateInterface,
    DesktopFormat,
    CheckMultiSample,
    CreateDevice,
    TestCooperativeLevel,
    Reset,
    ReleaseDevice,
    ReleaseInterface,
    CreateVertexBuffer,
    Lock,
    Unlock,
    ReleaseVertexBuffer,
    SetRenderState,
    SetTextureStageState,
    SetTransform,
    GetTransform,
    GetViewport,
    Clear,
    BeginScene,
    EndScene,
    Present,
    SetTexture,
    SetMaterial,
    DrawStrip,
    CreateTexture,
    ReleaseTexture,
    CreateMesh,
    DrawSubset,
    ReleaseMesh,
    CreateFont,
    DrawText,
    ReleaseFont,
    ReadPixels,
    SetLight,
    nullptr,
    nullptr,
    KeepPicture,
    RestorePicture,
    nullptr,
    nullptr,
};

}  // namespace

const GfxDevice* NullGfxDevice() { return &kNullDevice; }
NullGfxControl* NullGfxGetControl() { return &g_control; }
const NullGfxRecording* NullGfxGetRecording() { return &g_recording; }

// Handles still held are not freed, while the live counts drop to zero; releasing one afterwards
// takes its count below zero. Release objects before calling this.
void NullGfxReset() {
  memset(&g_control, 0, sizeof g_control);
  ResetRecording();
}

// This and the three casts below are valid only for handles created by this device, since those
// really point to the Null structs. They add no reference, so the result is good only until the
// handle is released.
const NullVertexBuffer* NullGfxBuffer(const GfxVertexBuffer* buffer) {
  return (const NullVertexBuffer*)buffer;
}
const NullTexture* NullGfxTexture(const GfxTexture* texture) { return (const NullTexture*)texture; }
const NullMesh* NullGfxMesh(const GfxMesh* mesh) { return (const NullMesh*)mesh; }
const NullFont* NullGfxFont(const GfxFont* font) { return (const NullFont*)font; }
