// Graphics operations the renderer relies on: a device with vertex buffers, render
// states, transforms, textures, meshes drawn subset by subset and fonts that draw text
// into a rectangle. Two backends fill the table: the OpenGL 3.3 one (gfx_gl.cpp) and the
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
  kRsCullMode = 22,
  kRsLighting = 137,
  kRsAlphaTestEnable = 15,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsAlphaBlendEnable = 27,
};
enum GfxStageState : int32_t { kTssAlphaOp = 4, kTssAlphaArg1 = 5, kTssAlphaArg2 = 6 };
enum GfxTransformKind : int32_t { kTransformView = 2, kTransformProjection = 3, kTransformWorld = 256 };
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

  // The back buffer as RGBA8 rows from the top (screenshots); 0 on success.
  int32_t (*ReadPixels)(uint8_t* rgba, int32_t width, int32_t height);
};
