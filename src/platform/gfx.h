// Graphics operations the renderer relies on: a device with vertex buffers, render
// states, transforms, textures, meshes drawn subset by subset and fonts that draw text
// into a rectangle. Two backends fill the table: the OpenGL 3.3 one (sdl_gl/gl_*.cpp) and the
// null device (gfx_null.cpp), which records what was drawn and can be told to fail.
// Results follow the device convention: 0 success, kGfxFail failure.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kGfxOk = 0;
constexpr int32_t kGfxFail = (int32_t)0x80004005;
constexpr int32_t kGfxDeviceLost = (int32_t)0x88760868;
constexpr int32_t kGfxDeviceNotReset = (int32_t)0x88760869;
constexpr uint32_t kGfxSdkVersion = 0x80000020;

struct GfxTexture;
struct GfxMesh;
struct GfxVertexBuffer;
struct GfxFont;

// Row-vector matrices as the left-handed helpers produce them: p' = p * M.
struct GfxMatrix {
  float m[4][4];
};

struct GfxViewport {
  int32_t x, y, width, height;
  float minZ, maxZ;
};

// One material per mesh subset; colours are r, g, b, a.
struct GfxMaterial {
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float emissive[4];
  float power;
};

// The one directional light with its ambient part, used while kRsLighting is on: a lit
// mesh vertex takes material diffuse x (ambient + diffuse x max(0, normal . -direction)).
// The direction is in world space, the light travelling along it.
//
// Two more terms join the sum when they are given (left zero they add nothing): a lamp
// at `lampPosition` of colour `lamp`, whose light falls on a vertex as the cosine of its
// angle times (1 - distance / lampReach)^2, and a highlight of colour `specular` toward
// the eye at `eye`, (normal . half-way vector)^shininess, for shininess above 0.
struct GfxLight {
  float direction[3];
  float diffuse[3];
  float ambient[3];
  float lampPosition[3];
  float lamp[3];
  float lampReach;
  float specular[3];
  float shininess;
  float eye[3];
};

// Present parameters, in the order of the device's own structure.
struct GfxPresentParams {
  int32_t backBufferWidth, backBufferHeight;
  int32_t backBufferFormat;
  int32_t backBufferCount;
  int32_t multiSampleType, multiSampleQuality;
  int32_t swapEffect;
  void* deviceWindow;
  int32_t windowed;
  int32_t enableAutoDepthStencil, autoDepthStencilFormat;
  int32_t flags;
  int32_t fullScreenRefreshRate;
  uint32_t presentationInterval;
};

enum GfxRenderState : int32_t {
  kRsZEnable = 7,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsAlphaBlendEnable = 27,
  kRsLighting = 137,
};
enum GfxStageState : int32_t { kTssAlphaOp = 4, kTssAlphaArg1 = 5, kTssAlphaArg2 = 6 };
enum GfxTransformKind : int32_t { kTransformView = 2, kTransformProjection = 3, kTransformWorld = 256 };

// Values of the render states: kRsCullMode (which winding, as seen on screen, is
// dropped), kRsZFunc and kRsAlphaFunc (how a value is compared with the one there or the
// reference), kRsSrcBlend and kRsDestBlend (the factors of the new and the old colour).
enum GfxCull : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
enum GfxCompare : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};
enum GfxBlend : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColour = 3,
  kBlendInvSrcColour = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColour = 9,
  kBlendInvDestColour = 10,
  kBlendSrcAlphaSaturate = 11,
};
// Values of the texture stage states: the operation of kTssAlphaOp, and its arguments
// (kTssAlphaArg1, kTssAlphaArg2): a source, optionally complemented (1 - value).
enum GfxStageOp : uint32_t {
  kOpDisable = 1,
  kOpSelectArg1 = 2,
  kOpSelectArg2 = 3,
  kOpModulate = 4,
  kOpModulate2x = 5,
  kOpModulate4x = 6,
  kOpAdd = 7,
  kOpSubtract = 10,
};
enum GfxStageArg : uint32_t {
  kArgDiffuse = 0,
  kArgCurrent = 1,  // what the stage before gave; the diffuse colour on stage 0
  kArgTexture = 2,
  kArgSourceMask = 15,
  kArgComplement = 16,
};

// Present parameters: back-buffer and depth formats, the swap effect that keeps nothing
// of the shown frame, the presentation interval that does not wait for the display.
enum GfxFormat : int32_t { kFormatX8R8G8B8 = 22, kFormatR5G6B5 = 23, kFormatD16 = 80 };
constexpr int32_t kSwapDiscard = 1;
constexpr uint32_t kPresentImmediate = 0x80000000;
constexpr uint32_t kClearTarget = 1, kClearZBuffer = 2;
constexpr int32_t kFvfWorldVertex = 0x102;   // x y z u v, 20 bytes
constexpr int32_t kFvfScreenVertex = 0x144;  // x y z rhw colour u v, 28 bytes
constexpr uint32_t kTextLeft = 0x0, kTextCenter = 0x1, kTextNoClip = 0x100;

// Pixels decoded from an image file: RGBA8, rows from the top.
struct DecodedImage {
  int32_t width = 0, height = 0;
  uint8_t* rgba = nullptr;
};

// A mesh as read from a .x file, ready for drawing: subsets are index ranges, each with
// its material.
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
struct MeshSubset {
  uint32_t firstIndex, indexCount;
  GfxMaterial material;
};
struct MeshData {
  MeshVertex* vertices = nullptr;
  uint32_t vertexCount = 0;
  uint32_t* indices = nullptr;
  uint32_t indexCount = 0;
  MeshSubset* subsets = nullptr;
  uint32_t subsetCount = 0;
};

struct GfxDevice {
  // The device and the interface that makes it.
  int32_t (*CreateInterface)(uint32_t sdkVersion);
  int32_t (*DesktopFormat)();
  int32_t (*CheckMultiSample)(int32_t format, int32_t windowed, int32_t samples);
  int32_t (*CreateDevice)(void* window, int32_t hardwareVertexProcessing, GfxPresentParams* params);
  int32_t (*TestCooperativeLevel)();
  int32_t (*Reset)(GfxPresentParams* params);
  void (*ReleaseDevice)();
  void (*ReleaseInterface)();

  // Vertex buffers: write-only, locked from offset 0.
  GfxVertexBuffer* (*CreateVertexBuffer)(uint32_t bytes, int32_t fvf);
  // Null when the lock fails or asks for more than the buffer holds; 0 bytes locks it all.
  void* (*Lock)(GfxVertexBuffer* buffer, uint32_t bytes);
  void (*Unlock)(GfxVertexBuffer* buffer);
  void (*ReleaseVertexBuffer)(GfxVertexBuffer* buffer);

  // States and transforms.
  int32_t (*SetRenderState)(int32_t state, uint32_t value);
  int32_t (*SetTextureStageState)(int32_t stage, int32_t state, uint32_t value);
  int32_t (*SetTransform)(int32_t kind, const GfxMatrix* matrix);
  void (*GetTransform)(int32_t kind, GfxMatrix* matrix);
  void (*GetViewport)(GfxViewport* viewport);

  // A frame.
  int32_t (*Clear)(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
  int32_t (*BeginScene)();
  int32_t (*EndScene)();
  int32_t (*Present)();
  void (*SetTexture)(GfxTexture* texture);  // stage 0; null for none
  void (*SetMaterial)(const GfxMaterial* material);
  // Triangle strips from a buffer: world vertices (stride 20) or pre-transformed screen
  // vertices (stride 28).
  int32_t (*DrawStrip)(GfxVertexBuffer* buffer, int32_t firstVertex, int32_t triangles);

  // Textures (4 mip levels) and meshes made from decoded data.
  GfxTexture* (*CreateTexture)(const DecodedImage* image);
  void (*ReleaseTexture)(GfxTexture* texture);
  GfxMesh* (*CreateMesh)(const MeshData* mesh);
  int32_t (*DrawSubset)(GfxMesh* mesh, uint32_t subset);
  void (*ReleaseMesh)(GfxMesh* mesh);

  // Fonts by pixel height; text drawn into a rectangle in device pixels. DrawText returns
  // the height of the text drawn in pixels (lines x line height), 0 when nothing was drawn.
  GfxFont* (*CreateFont)(int32_t height, int32_t width, int32_t weight, const char* face);
  int32_t (*DrawText)(GfxFont* font, const char* text, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, uint32_t format, uint32_t colour);
  void (*ReleaseFont)(GfxFont* font);

  // The back buffer as RGBA8 rows from the top (screenshots); 0 on success. A size other
  // than the picture's own gives the picture scaled to it.
  int32_t (*ReadPixels)(uint8_t* rgba, int32_t width, int32_t height);

  // The light meshes are shaded by while kRsLighting is on; strips and screen quads are
  // never lit.
  void (*SetLight)(const GfxLight* light);
  // The picture's own size in pixels, which may be larger than the back buffer's size in
  // the engine's pixels when it is drawn sharp into a large window; null: the same.
  void (*PictureSize)(int32_t* width, int32_t* height);
  // Lines for the log (split at '\n') on what the device chose that the present
  // parameters do not say (the multisampling it draws with, how it filters textures); ""
  // for nothing. Null: never anything.
  const char* (*DeviceNote)();

  // The kept picture: a copy of what the back buffer holds so far in this frame, put back
  // whole in a later frame, so that a GUI that did not change is not drawn again. Keep
  // copies the picture; Restore puts the copy back over the whole picture (kGfxOk), or
  // refuses when none is kept or the one kept has another size or device (after a reset,
  // a new window size or a new device): the caller then draws again. Null: no kept
  // picture on this device.
  int32_t (*KeepPicture)();
  int32_t (*RestorePicture)();

  // The largest height in pixels the 3D scene (the world's strips and meshes) is drawn at
  // on a renderer that draws in software, scaled up over a taller picture; what is drawn
  // after the scene keeps the picture's full size. 0: the scene at the picture's size.
  // Null: the scene is always drawn at the picture's size.
  void (*SetSceneCap)(int32_t height);

  // Whether a mesh draw of the texture (null: none) at diffuse alpha 1, with the render
  // states set now, covers what lies behind it: every texel of alpha 1, drawn over what is
  // there, depth tested and written. Null: never known (treated as not covering).
  bool (*TextureOpaque)(const GfxTexture* texture);
};
