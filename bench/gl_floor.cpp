// The floor the game's frame is measured against: the least a program can do on this
// OpenGL to show what a frame of the game shows, with the same libraries (SDL2 for the
// window, libepoxy for GL 3.3 core) and the same window and driver (SDL_VIDEODRIVER, the
// offscreen driver when nothing else is set). No engine code: the ratio of the game's CPU
// a frame over this program's is the cost of the engine's own choices.
//
//   bench_gl_floor quad|boxes [WIDTH HEIGHT [FRAMES [PICTURE.ppm]]]
//     quad   one full-screen textured quad a frame (what the main menu's background costs)
//     boxes  the same quad, then 1000 textured boxes in one draw call, depth-tested and
//            seen in perspective over most of the screen (what a board of 1000 pieces costs)
//
// Unpaced (swap interval 0, no sleeping): after a few frames of warm-up, FRAMES frames are
// timed, and one line gives the CPU time a frame (user + system of the whole process over
// those frames, every thread of the driver included), the wall time a frame and the
// frames a second:
//   floor boxes 800x600 frames 300 cpu_ms 15.21 wall_ms 3.04 fps 329.5 renderer llvmpipe (...)
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kGridColumns = 50, kGridRows = 20;  // 1000 boxes
constexpr int kQuadTextureW = 1024, kQuadTextureH = 768, kBoxTexture = 128;

struct Vertex {
  float x, y, z, u, v;
};

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 transform;
out vec2 texUv;
void main() {
  texUv = uv;
  gl_Position = transform * vec4(position, 1.0);
}
)";

// The plain texture x colour a game needs at the least.
const char* const kFragmentShader = R"(#version 330 core
in vec2 texUv;
uniform sampler2D tex;
uniform vec4 colour;
out vec4 fragColour;
void main() { fragColour = texture(tex, texUv) * colour; }
)";

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

GLuint Compile(GLenum kind, const char* text) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "gl_floor: shader: %s\n", log);
    std::exit(1);
  }
  return shader;
}

GLuint Program() {
  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "gl_floor: the shaders do not link\n");
    std::exit(1);
  }
  return program;
}

// A texture with some detail in it (so sampling is not trivially cached), opaque.
GLuint Texture(int w, int h) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>(x * 255 / w);
      p[1] = static_cast<unsigned char>(y * 255 / h);
      p[2] = static_cast<unsigned char>(((x / 8 + y / 8) % 2) * 128 + 64);
      p[3] = 255;
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

struct Mesh {
  GLuint vao = 0;
  GLsizei indexCount = 0;
};

Mesh Upload(const std::vector<Vertex>& vertices, const std::vector<GLuint>& indices) {
  Mesh mesh;
  GLuint buffers[2] = {};
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  return mesh;
}

Mesh FullScreenQuad() {
  std::vector<Vertex> v = {{-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}, {-1, 1, 0, 0, 0}};
  return Upload(v, {0, 1, 2, 0, 2, 3});
}

// kGridColumns x kGridRows boxes of 0.8 on a grid of 1, five faces each (the bottom one
// never shows), in one vertex and index buffer.
Mesh Boxes() {
  std::vector<Vertex> v;
  std::vector<GLuint> idx;
  const float faces[5][4][3] = {
      {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // top
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // front
      {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}},  // back
      {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}},  // left
      {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // right
  };
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c)
      for (const auto& face : faces) {
        GLuint base = static_cast<GLuint>(v.size());
        for (int k = 0; k < 4; ++k)
          v.push_back({static_cast<float>(c) + face[k][0] * 0.8f, face[k][1] * 0.8f,
                       static_cast<float>(r) + face[k][2] * 0.8f, uv[k][0], uv[k][1]});
        for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
      }
  return Upload(v, idx);
}

// A camera behind and above the near edge of the grid, looking down at its middle, the way
// a board is seen in play: the grid then fills most of the picture. Column-major, as GL
// takes it: perspective x look-at.
void BoxCamera(float aspect, float* out) {
  const float eye[3] = {25.0f, 30.0f, -20.0f}, target[3] = {25.0f, 0.0f, 10.0f};
  float f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  for (float& x : f) x /= fl;
  // side = f x up (up = y), then the true up = side x f
  float s[3] = {-f[2], 0.0f, f[0]};
  const float sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
  s[0] /= sl;
  s[2] /= sl;
  const float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  const float t = 1.0f / std::tan(0.45f), nearZ = 1.0f, farZ = 200.0f;
  const float a = (farZ + nearZ) / (nearZ - farZ), b = 2.0f * farZ * nearZ / (nearZ - farZ);
  // rows of the view matrix: s, u, -f; translation -R * eye
  const float view[3][4] = {{s[0], s[1], s[2], -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2])},
                            {u[0], u[1], u[2], -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2])},
                            {-f[0], -f[1], -f[2], f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2]}};
  for (int c = 0; c < 4; ++c) {
    out[c * 4 + 0] = t / aspect * view[0][c];
    out[c * 4 + 1] = t * view[1][c];
    out[c * 4 + 2] = a * view[2][c] + (c == 3 ? b : 0.0f);
    out[c * 4 + 3] = -view[2][c];
  }
}

// The frame drawn so far as a binary PPM, to look at what was measured.
void SavePicture(int w, int h, const char* path) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int y = h - 1; y >= 0; --y)
    std::fwrite(&pixels[static_cast<size_t>(y) * w * 3], 1, static_cast<size_t>(w) * 3, f);
  std::fclose(f);
}

int Fail(const char* what) {
  std::fprintf(stderr, "gl_floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool boxes = argc > 1 && std::strcmp(argv[1], "boxes") == 0;
  if (argc < 2 || (!boxes && std::strcmp(argv[1], "quad") != 0)) {
    std::fprintf(stderr, "usage: bench_gl_floor quad|boxes [WIDTH HEIGHT [FRAMES]]\n");
    return 2;
  }
  const int w = argc > 3 ? std::atoi(argv[2]) : 800, h = argc > 3 ? std::atoi(argv[3]) : 600;
  const int frames = argc > 4 ? std::atoi(argv[4]) : 300;
  if (w <= 0 || h <= 0 || frames <= 0) return 2;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("gl floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("SDL_GL_CreateContext");
  SDL_GL_SetSwapInterval(0);

  const GLuint program = Program();
  const Mesh quad = FullScreenQuad();
  const Mesh grid = boxes ? Boxes() : Mesh{};
  const GLuint quadTexture = Texture(kQuadTextureW, kQuadTextureH);
  const GLuint boxTexture = Texture(kBoxTexture, kBoxTexture);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float camera[16];
  BoxCamera(static_cast<float>(w) / static_cast<float>(h), camera);
  glUseProgram(program);
  const GLint transform = glGetUniformLocation(program, "transform");
  glUniform1i(glGetUniformLocation(program, "tex"), 0);
  glUniform4f(glGetUniformLocation(program, "colour"), 1, 1, 1, 1);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);

  double cpu0 = 0, wall0 = 0;
  for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
    if (frame == kWarmUpFrames) {
      cpu0 = CpuSeconds();
      wall0 = WallSeconds();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glUniformMatrix4fv(transform, 1, GL_FALSE, identity);
    glBindTexture(GL_TEXTURE_2D, quadTexture);
    glBindVertexArray(quad.vao);
    glDrawElements(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr);
    if (boxes) {
      glEnable(GL_DEPTH_TEST);
      glUniformMatrix4fv(transform, 1, GL_FALSE, camera);
      glBindTexture(GL_TEXTURE_2D, boxTexture);
      glBindVertexArray(grid.vao);
      glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (frame == kWarmUpFrames + frames - 1 && argc > 5) SavePicture(w, h, argv[5]);
    // The offscreen driver's swap shows nothing, and Mesa's software renderer draws only
    // what is flushed: without this, frames would be queued and never drawn.
    glFlush();
    SDL_GL_SwapWindow(window);
  }
  const double cpu = CpuSeconds() - cpu0, wall = WallSeconds() - wall0;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::printf("floor %s %dx%d frames %d cpu_ms %.3f wall_ms %.3f fps %.1f renderer %s\n",
              boxes ? "boxes" : "quad", w, h, frames, cpu * 1000.0 / frames, wall * 1000.0 / frames,
              frames / wall, renderer ? renderer : "?");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
