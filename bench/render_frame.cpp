// One rendered frame of a full board on the OpenGL device at 800 x 600: 1000 textured
// cubes (one mesh subset each, the way the game queues its blocks) seen by the game's
// start-up camera, the GUI quad list and the frame-rate texts; no frame pacing. Run with
// SDL_VIDEODRIVER=offscreen for Mesa's software GL. The argument is the multisampling
// setting (0 off, 1 two samples). The "fps" counter is frames per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "content/name_indexes.h"
#include "core/engine.h"
#include "platform/sdl_gl/frame_pacing.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "render/device_startup.h"
#include "render/render_frame.h"
#include "render/shutdown.h"

namespace {
constexpr int32_t kW = 800, kH = 600;

// A unit cube with its base on the floor, 24 vertices (4 a face) and 12 triangles.
void MakeCube(std::vector<MeshVertex>* vertices, std::vector<uint32_t>* indices) {
  const float faces[6][4][3] = {
      {{-0.5f, 0, -0.5f}, {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 0, -0.5f}},
      {{0.5f, 0, 0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}, {-0.5f, 0, 0.5f}},
      {{-0.5f, 0, 0.5f}, {-0.5f, 1, 0.5f}, {-0.5f, 1, -0.5f}, {-0.5f, 0, -0.5f}},
      {{0.5f, 0, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0, 0.5f}},
      {{-0.5f, 1, -0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 1, -0.5f}},
      {{-0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
  };
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int f = 0; f < 6; ++f) {
    uint32_t base = static_cast<uint32_t>(vertices->size());
    for (int k = 0; k < 4; ++k)
      vertices->push_back(
          MeshVertex{faces[f][k][0], faces[f][k][1], faces[f][k][2], 0, 0, 0, uv[k][0], uv[k][1]});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices->push_back(base + i);
  }
}

bool StartEngine(int32_t multiSampling) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine& e = TheEngine();
  ResetEngine();
  g_platform = SdlBackend();
  SetFramePacing(false);
  e.windowed = 1;
  e.multiSampling = multiSampling;
  e.fullScreenFormat = kFormatX8R8G8B8;
  e.deviceWidth = kW;
  e.deviceHeight = kH;
  e.aspect = static_cast<float>(kW) / kH;
  e.mType = 0;
  for (ScreenVertex& v : e.queues.quads) {
    v.rhw = 1.0f;
    v.colour = 0xFFFFFFFF;
  }
  if (!g_platform->RegisterWindowClass("bench")) return false;
  e.window = g_platform->CreateWindow("bench", 0, 0, kW, kH, 1);
  if (!e.window || StartDevice(e, e.window) != 0) return false;

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  MakeCube(&vertices, &indices);
  MeshSubset subset{0, static_cast<uint32_t>(indices.size()), GfxMaterial{}};
  MeshData data{vertices.data(), static_cast<uint32_t>(vertices.size()),
                indices.data(),  static_cast<uint32_t>(indices.size()),
                &subset,         1};
  MeshstoreEntry& entry = e.world.meshstore[0];
  entry.mesh = g_platform->gfx->CreateMesh(&data);
  entry.materials = new GfxMaterial[1]();
  entry.materialCount = 1;
  entry.loaded = 1;
  SetMeshName(e.world, 0, "box");
  std::vector<uint8_t> pixels(64 * 64 * 4);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 256);
  DecodedImage image{64, 64, pixels.data()};
  e.world.textures[0] = g_platform->gfx->CreateTexture(&image);
  SetTextureName(e.world, 0, "block");
  e.world.textureInfo[0].frames = 1;
  // The game's camera before the first frame.
  e.camera = Camera{0.0f, 30.0f, -20.0f, 3.14159265f / 2.0f, -1.0f};
  e.gamemode = 1;
  return entry.mesh && e.world.textures[0];
}

void StopEngine() {
  ShutDown(TheEngine());
  g_platform->UnregisterWindowClass("bench");
}

// The 1000 blocks of rows 10 to 29, as the play frame queues them.
void QueueBoard(Engine& e) {
  for (int32_t i = 0; i < 1000; ++i) {
    MeshInstance& m = e.queues.meshes[i];
    CopyField(m.texname, "block");
    m.texture = FindTexture(e.world, "block");
    m.visible = 1;
    m.x = static_cast<float>(i % 50);
    m.y = 0.0f;
    m.z = static_cast<float>(10 + i / 50);
    m.yaw = m.pitch = m.roll = 0.0f;
    m.mesh = 0;
  }
  e.queues.meshCount = 1000;
}

void BM_RenderFrame1000Cubes(benchmark::State& state) {
  if (!StartEngine(static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("no GL device");
    return;
  }
  Engine& e = TheEngine();
  for (auto _ : state) {
    QueueBoard(e);
    benchmark::DoNotOptimize(RenderFrame(e));
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  StopEngine();
}
BENCHMARK(BM_RenderFrame1000Cubes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
}  // namespace

BENCHMARK_MAIN();
