// The four render queues that the game, the GUI and the loading screen fill during a
// pass and the renderer draws and empties at its end, and the frame state the renderer
// keeps. Plain fixed tables: a producer writes the record at the count and raises it;
// a full queue drops what does not fit.
#pragma once
#include <cstdint>

constexpr int32_t kMaxTextItems = 100;
constexpr int32_t kMaxQuadVertices = 400;
constexpr int32_t kMaxWorldVertices = 9000;
constexpr int32_t kMaxMeshInstances = 5000;

struct TextItem {
  float left, top, right, bottom;  // GUI units
  int32_t font;                    // 0..3; other values draw nothing
  int32_t leftAligned;             // 0 centred
  uint32_t colour;                 // ARGB
  char text[100];
};

// Pre-transformed vertex in device pixels (the layout of the screen vertex buffers).
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

struct WorldVertex {
  float x, y, z, u, v;
};

enum StripMarkKind : int32_t { StripFree = 0, StripInside = 1, StripLast = 2 };
struct StripMark {
  int32_t mark;
  int32_t texture;  // meaningful at StripLast
};

struct MeshInstance {
  char texname[40];
  int32_t texture;  // the texture slot texname finds, -1 none (found when the part was written)
  uint8_t visible;
  float x, y, z;
  float yaw, pitch, roll;
  int32_t mesh;  // Meshstore index
};

struct RenderQueues {
  TextItem texts[kMaxTextItems];
  int32_t textCount;
  ScreenVertex quads[kMaxQuadVertices];
  int32_t quadTexture[kMaxQuadVertices];  // a quad's texture stands beside its 4th vertex
  int32_t quadCount;                      // vertices
  WorldVertex world[kMaxWorldVertices];
  StripMark marks[kMaxWorldVertices];
  int32_t worldCount;
  MeshInstance meshes[kMaxMeshInstances];
  int32_t meshCount;
};

// The camera: the view looks from the eye toward eye + (cos a, sin b, sin a).
struct Camera {
  float x, y, z;  // y is the eye height (script variable cam.y)
  float a, b;
};
