// The null graphics device: a GfxDevice that needs no display. Every operation succeeds
// unless the control block tells it to fail, and what was drawn is kept in one fixed
// recording, so device start-up, frame rendering and their failure paths can be checked
// without a GPU. Resources (buffers, textures, meshes, fonts) get a small record when they
// are created, which happens at load time; nothing is allocated while a frame is drawn.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

// Capacities of the per-frame lists. The counts keep counting past them; only the first
// entries are stored.
constexpr int32_t kNullMaxClears = 16;
constexpr int32_t kNullMaxStrips = 4096;
constexpr int32_t kNullMaxSubsets = 8192;
constexpr int32_t kNullMaxTexts = 128;
constexpr int32_t kNullMaxTextureSets = 8192;
// Render-state and texture-stage calls kept since the last reset.
constexpr int32_t kNullMaxStateCalls = 64;
// Characters of a drawn text that are kept (the text field of the engine's text items).
constexpr int32_t kNullTextChars = 100;
constexpr int32_t kNullFaceChars = 32;

// What to refuse. All zero (the state after NullGfxReset) means everything succeeds.
struct NullGfxControl {
  int32_t failInterface;                   // CreateInterface fails
  int32_t refuseMultiSample;               // CheckMultiSample fails
  int32_t refuseHardwareVertexProcessing;  // CreateDevice with hardware processing fails
  int32_t refuseSoftwareVertexProcessing;  // CreateDevice with software processing fails
  uint32_t failVertexBufferMask;           // bit n: the n-th CreateVertexBuffer since the reset fails
  uint32_t failLockMask;                   // bit n: every Lock of the n-th created buffer fails
  int32_t failBeginScene;
  int32_t failViewTransform;    // SetTransform of the view fails (others succeed)
  int32_t renderStateFailures;  // the next N SetRenderState calls fail
  int32_t stageStateFailures;   // the next N SetTextureStageState calls fail
  int32_t lostCalls;            // the next K TestCooperativeLevel calls report lost ...
  int32_t notResetCalls;        // ... then the next K report lost but ready to reset
  int32_t failReset;
  int32_t failDrawSubset;
  int32_t failCreateTexture;
  int32_t failCreateMesh;
  int32_t failCreateFont;
  int32_t desktopFormat;  // what DesktopFormat reports; 0 reports 22 (X8R8G8B8)
  int32_t keepPictures;   // KeepPicture and RestorePicture work (else they refuse)
};

// Records the device hands out in place of real resources. Ordinals count creations of
// that kind since the last reset, from 0.
struct NullVertexBuffer {
  int32_t ordinal;
  uint32_t bytes;
  int32_t fvf;
  uint8_t* data;  // bytes long, allocated at creation; Lock returns it
  int32_t locked;
  uint32_t lockedBytes;  // of the last successful Lock (0 asked for the whole buffer)
  int32_t lockCount;
};
struct NullTexture {
  int32_t ordinal;
  int32_t width, height;
};
struct NullMesh {
  int32_t ordinal;
  uint32_t vertexCount, indexCount, subsetCount;
};
struct NullFont {
  int32_t ordinal;
  int32_t height, width, weight;
  char face[kNullFaceChars];
};

struct NullClearCall {
  uint32_t flags, colour;
  float depth;
  uint32_t stencil;
};
struct NullStripCall {
  const GfxVertexBuffer* buffer;
  int32_t bufferOrdinal;
  int32_t firstVertex, triangles;
  const GfxTexture* texture;  // the texture set on stage 0 when the strip was drawn
};
struct NullSubsetCall {
  const GfxMesh* mesh;
  uint32_t subset;
  const GfxTexture* texture;  // set on stage 0 when the subset was drawn
  GfxMaterial material;       // set when the subset was drawn
};
struct NullTextCall {
  const GfxFont* font;
  int32_t fontOrdinal, fontHeight;
  char text[kNullTextChars + 1];  // the first kNullTextChars characters, zero-terminated
  int32_t length;                 // of the whole text given
  int32_t left, top, right, bottom;
  uint32_t format, colour;
};
struct NullStateCall {
  int32_t stage;  // -1 for a render state
  int32_t state;
  uint32_t value;
  int32_t result;
};

// What one frame drew: everything from the first drawing call after a Present up to and
// including the next Present. The first such call empties it, so after a Present it
// shows the frame just presented.
struct NullGfxFrame {
  int32_t clearCount;
  NullClearCall clears[kNullMaxClears];
  int32_t beginScenes, endScenes, presents;
  int32_t stripCount;
  NullStripCall strips[kNullMaxStrips];
  int32_t subsetCount;
  NullSubsetCall subsets[kNullMaxSubsets];
  int32_t textCount;
  NullTextCall texts[kNullMaxTexts];
  int32_t textureSetCount;
  const GfxTexture* texturesSet[kNullMaxTextureSets];
  int32_t keeps, restores;  // KeepPicture calls, RestorePicture calls that succeeded
};

// Everything since the last NullGfxReset.
struct NullGfxRecording {
  int32_t interfaceCreated, deviceCreated;  // 1 while it exists
  int32_t createDeviceCalls, resetCalls, cooperativeCalls;
  int32_t hardwareVertexProcessing;  // of the device that was created
  void* window;                      // given to CreateDevice
  GfxPresentParams createParams;     // given to the CreateDevice that succeeded
  GfxPresentParams resetParams;      // given to the last Reset
  int32_t backBufferWidth, backBufferHeight;

  int32_t buffersCreated, texturesCreated, meshesCreated, fontsCreated;
  int32_t liveBuffers, liveTextures, liveMeshes, liveFonts;
  int32_t locks, unlocks;

  int32_t stateCallCount;  // render-state and texture-stage calls, in order
  NullStateCall stateCalls[kNullMaxStateCalls];
  int32_t transformCalls;
  uint32_t transformsSet;             // bit 0 world, 1 view, 2 projection: set since the reset
  GfxMatrix world, view, projection;  // the last set of each kind (zero until set)
  int32_t materialCalls;
  GfxMaterial material;
  int32_t lightCalls;
  GfxLight light;
  const GfxTexture* texture;  // set on stage 0 now

  // Totals over all frames.
  int32_t clears, beginScenes, endScenes, presents, strips, subsets, texts, textureSets;
  uint32_t lastClearColour;
  // The kept picture: the back buffer's size when it was kept (0 none); a Reset drops it,
  // as a real device's would go stale.
  int32_t keptWidth, keptHeight;
  int32_t keeps, restores;

  NullGfxFrame frame;
};

const GfxDevice* NullGfxDevice();
NullGfxControl* NullGfxGetControl();
const NullGfxRecording* NullGfxGetRecording();
// Clears the control block and the recording (resources already handed out stay valid).
void NullGfxReset();

// The record behind a handle the null device handed out; null for a null handle.
const NullVertexBuffer* NullGfxBuffer(const GfxVertexBuffer* buffer);
const NullTexture* NullGfxTexture(const GfxTexture* texture);
const NullMesh* NullGfxMesh(const GfxMesh* mesh);
const NullFont* NullGfxFont(const GfxFont* font);
