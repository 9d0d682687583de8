// What the parts of the OpenGL device share (private to src/platform/sdl_gl/gl_*.cpp):
//
//   gl_device.cpp      the interface, device creation, reset and release; the table
//   gl_state.cpp       the one device record, the shadowed bindings and uniforms, render
//                      states turned into GL state, the two programs in use
//   gl_shaders.cpp     the world program (matrices) and the screen program (pixels)
//   gl_alpha_rules.h   the alpha rules, one text for the fragment program and the processor
//   gl_multisample.cpp the samples drawn with: none on a renderer that draws in software
//   gl_texture_filter.cpp  how textures are read between levels: the nearest one in software
//   gl_screen_sampler.cpp  screen quads that do not shrink their texture read its picture only
//   gl_targets.cpp     the offscreen back buffer and its letterboxed presentation, or
//                      the window itself
//   gl_drawing.cpp     buffers, states, transforms, clear, strips, textures, meshes
//   gl_draw_batch.cpp  mesh subsets placed on the processor and drawn together
//   gl_text.cpp        fonts from glyph atlases, drawn in batches
//   gl_texture_levels.cpp  a texture's picture and its smaller levels
//   gl_texture_targets.cpp  the kept picture: the frame so far copied aside and back
//   gl_scene_cap.cpp   the world drawn smaller and scaled up, in software at a large size
//
// How the fixed-function stage the engine configures is reproduced (fragment shader):
// - colour = texture colour x diffuse colour (the stage's default modulate). Screen
//   vertices carry their diffuse colour; world strips and meshes have none and lighting
//   is off, so their diffuse is opaque white and the colour is the texture's. Materials
//   are kept but do not shade, since they only act when lighting is on.
// - alpha = the texture stage's alpha operation on its two arguments (texture, diffuse);
//   the engine asks for texture alpha x diffuse alpha.
// - the alpha test compares alpha in 0..255 with the reference by the asked function.
// - blending uses the source and destination factors as set; the source factor stays
//   one, so colour is not multiplied by alpha: colour-keyed texels are black with alpha 0
//   and add nothing.
// - no texture set samples as opaque white.
// The back buffer has no alpha of its own: it is cleared to alpha 1 and draws never
// write alpha, so destination-alpha factors see 1.
#pragma once
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx.h"
#include "platform/sdl_gl/font_atlas.h"

namespace gl {

constexpr int32_t kWorldStride = 20;
constexpr int32_t kScreenStride = 28;
constexpr int32_t kMeshStride = (int32_t)sizeof(MeshVertex);
constexpr int32_t kRenderStateCount = 256;
constexpr int32_t kStageStateCount = 33;
constexpr int32_t kMaxStages = 8;

struct GlVertexBuffer {
  uint32_t bytes;
  int32_t fvf;
  uint8_t* staging;      // what Lock hands out; Unlock uploads the locked part
  uint32_t lockedBytes;  // of the open lock
  GLuint vbo, vao;
  int64_t generation;  // of the context that made the GL objects
};

struct GlTexture {
  GLuint id;
  int32_t width, height;
  bool opaque;  // every texel's alpha is 255, so every mip level's is too
  int64_t generation;
};

struct GlMeshRange {
  uint32_t firstIndex, indexCount;
};

// A mesh vertex as the draw batch reads it on the processor.
struct GlMeshPoint {
  float x, y, z, u, v;
  float nx, ny, nz;  // for the light
};

// The colours the light last gave a mesh's vertices, and what they were shaded with: the
// draws of a board's many pieces of one mesh, one turn and one material share them.
struct GlLitColours {
  bool valid;
  float world[4][3];
  float diffuse[4];
  GfxLight light;
};

struct GlMesh {
  GLuint vao, vbo, ibo;
  uint32_t subsetCount;
  GlMeshRange* ranges;  // allocated at creation
  // Copies of the vertices and indices for the draw batch (allocated at creation).
  GlMeshPoint* points;
  uint32_t* indices;
  uint32_t vertexCount, indexCount;
  GlLitColours* lit;    // allocated at creation
  uint8_t* litColours;  // 4 bytes a vertex, allocated at creation
  float radius;         // of a sphere about the mesh's origin holding every vertex
  int64_t generation;
  uint64_t serial;  // told apart from every mesh made before it, even at the same address
};

// A font keeps its atlas at the asked size, which gives every measure the engine sees,
// and, while the picture is drawn larger or smaller than the back buffer's size, a
// second one at the picture's scale, which draws: text stays sharp at any size.
struct GlFont {
  FontAtlasJob* job;  // the atlas being made; until it is taken atlas and texture are empty
  FontAtlas atlas;    // the glyphs; its pixels are dropped once they are in the texture
  GLuint texture;
  int64_t generation;
  int32_t height, width, weight;
  char face[64];
  FontAtlas scaled;  // empty while the picture is drawn at the asked size
  GLuint scaledTexture;
  float scale;  // what the scaled atlas was made for; 0 none
};

struct GlProgram {
  GLuint id;
  bool general;  // takes the alpha stage and test as uniforms
  bool failed;   // would not link: the general program stands in
  GLint matrix, halfPixel, viewSize, pixelOffset, flip, nudge;
  GLint alphaTest, alphaFunc, alphaRef, alphaStage;
  // The values last given to the uniforms (once known is set), so that a draw sends only
  // those that changed.
  bool known;
  float matrixValue[16], halfPixelValue[2], viewSizeValue[2], pixelOffsetValue, alphaRefValue;
  float flipValue, nudgeValue[2];
  GLint alphaTestValue, alphaFuncValue, alphaStageValue[3];
};

// The alpha stage as the fragment program takes it: the test and the stage operation.
struct GlAlphaSetting {
  GLint test;        // 0 off, 1 on
  GLint func;        // a GfxCompare
  float ref;         // 0..255
  GLint op;          // a GfxStageOp
  GLint arg1, arg2;  // GfxStageArg values
};

// The programs: world or screen vertices, each with every fragment program. The variants
// have the alpha stage and test built in: the engine's draws (texels of alpha 0 dropped),
// text (pixels without coverage dropped) and plain texture x colour, which drops nothing
// and draws every pixel that replaces what is there.
enum GlProgramKind : int32_t { kWorldProgram = 0, kScreenProgram, kProgramKinds };
enum GlFragmentVariant : int32_t {
  kFragmentGeneral = 0,
  kFragmentEngine,
  kFragmentText,
  kFragmentPlain,
  kFragmentVariantCount
};
constexpr GlAlphaSetting kFragmentVariants[kFragmentVariantCount] = {
    {0, 0, 0.0f, 0, 0, 0},  // the general program: as the uniforms say
    {1, kCmpGreaterEqual, 0.0f, kOpModulate, kArgTexture, kArgDiffuse},
    {1, kCmpGreater, 0.0f, kOpModulate, kArgTexture, kArgDiffuse},
    {0, kCmpAlways, 0.0f, kOpModulate, kArgTexture, kArgDiffuse},
};

// The one device. Cleared when it is released; the generation tells resources made under
// an earlier context not to touch GL when they are released late.
struct GlDevice {
  int32_t interfaceCreated;
  SDL_Window* window;
  SDL_GLContext context;
  int64_t generation;

  int32_t width, height;  // the back buffer in the engine's pixels
  // The picture's own pixels: the back buffer drawn at the size it is shown at in the
  // window's drawable (full screen, a resized window, a high-density screen), so that
  // nothing is scaled up afterwards. Everything the engine gives in its pixels is drawn
  // scaled by pixelScale.
  int32_t pixelWidth, pixelHeight;
  float pixelScale;
  int32_t samples;                           // 0, or the multisample count in use
  GLuint sceneFbo, sceneColour, sceneDepth;  // multisampled target (samples > 0)
  GLuint backFbo, backColour, backDepth;     // the back buffer proper
  GLuint drawFbo;                            // where frames are drawn: one of the two, or 0
  // Frames go straight into the window's own buffer (drawFbo 0, no back buffer): with a
  // renderer that draws in software, without samples, when the picture fills the
  // drawable, which saves copying every frame into the window.
  bool direct;
  // Draws go upright into memory (into the window: direct), not top row first as into the
  // back buffer; the programs, the culled winding and scissors follow it. Code that draws
  // into a target of its own (a texture) while frames go into the window sets it false
  // for its draws, with stateDirty, and back to direct after.
  bool upright;
  bool software;   // the renderer draws in software
  bool trilinear;  // textures are read between their two nearest levels (gl_texture_filter.cpp)
  bool unshown;    // the window shows nothing (SDL's offscreen driver): its swap draws nothing

  GlProgram programs[kProgramKinds][kFragmentVariantCount];  // id 0: not linked yet
  GLuint streamVao, streamVbo, streamIbo;                    // the draw batch's vertices, in clip space
  GLuint whiteTexture;
  GLuint textVao, textVbo, textIbo;
  GLuint levelZeroSampler;  // bilinear from the picture itself (gl_screen_sampler.cpp)

  uint32_t renderStates[kRenderStateCount];
  uint32_t stageStates[kStageStateCount];
  int32_t stateDirty;  // fixed-function GL state must be applied before the next draw
  GfxMatrix world4, view4, projection4;
  GfxMaterial material;
  GfxLight light;
  GlTexture* texture;
};

extern GlDevice g_gl;

// gl_state.cpp
GfxMatrix Identity();
GfxMatrix Multiply(const GfxMatrix& a, const GfxMatrix& b);  // row vectors: p * (a * b)
bool Live(int64_t generation);                               // a resource made under the context in place
int64_t NextGeneration();                                    // for a new context
void ForgetBindings();
void UseProgram(GLuint id);
void BindTexture(GLuint id);
void BindVertexArray(GLuint id);
// 0: the texture's own filtering; else the sampler's. Every draw sets the one it reads with.
void UseSampler(GLuint id);
void DeleteTexture(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteProgram(GLuint id);
void SetUniform1f(GLint location, float* shadow, float value, bool known);
void SetUniform2f(GLint location, float (&shadow)[2], float x, float y, bool known);
void SetAlphaValues(GlProgram* p, const GlAlphaSetting& alpha);
void SetDefaultStates();
// The program for the states set, with this world * view * projection. Opaque: every
// pixel of the draw has texture alpha and diffuse alpha 1 (an opaque texture, opaque
// vertices), so when the states keep such a pixel and draw it over what is there, it is
// drawn with the plain program and without blending, which gives the same picture.
void UseWorldProgram(const GfxMatrix& m, bool opaque = false);
void UseScreenProgram(float pixelOffset, bool opaque = false);  // 0.5 for quads, 0 for text
// The screen program for text drawn with this alpha setting, in use, with its uniforms.
GlProgram* UseTextProgram(const GlAlphaSetting& alpha, float pixelOffset);
GfxMatrix WorldViewProjection();
GLuint CurrentTextureId();  // the texture set, or the white one

// gl_shaders.cpp
int32_t BuildPrograms();  // those of the engine's own draws; 0 when one fails
// The program of this kind and variant, linked now when it was not; the general program
// when the variant will not link; null when neither will.
GlProgram* ProgramFor(int32_t kind, int32_t variant);
void DeletePrograms();

// gl_multisample.cpp: the samples drawn with for those asked, by the renderer and
// PELLIX_GL_MULTISAMPLE (asked, off, anything else: by the renderer).
enum SampleReason : int32_t {
  kSamplesNotAsked = 0,
  kSamplesAsAsked,
  kSamplesSoftware,  // none: the renderer draws in software
  kSamplesForcedAsked,
  kSamplesForcedOff,
};
struct SampleChoice {
  int32_t samples;
  int32_t reason;  // a SampleReason
};
SampleChoice ChooseSamples(int32_t asked, const char* renderer, const char* forced);
bool RendererDrawsInSoftware(const char* renderer);
// The choice for the context in place; the line for the log is kept (MultiSampleNote).
int32_t SamplesForDevice(int32_t asked);
constexpr int32_t kMultiSampleNoteChars = 320;
const char* MultiSampleNote();  // "" when no samples were asked

// gl_screen_sampler.cpp
// The sampler a screen strip of `triangles` from `first` reads its texture with: the
// level-zero sampler where no pixel of it shrinks the texture, 0 (the texture's own
// filtering) elsewhere.
GLuint ScreenStripSampler(const GlVertexBuffer* b, int32_t first, int32_t triangles);
GLuint MakeLevelZeroSampler();

// gl_texture_filter.cpp
bool BlendTextureLevels(bool software, const char* forced);  // forced: PELLIX_GL_TRILINEAR
// Sets g_gl.trilinear for the context in place (after g_gl.software) and keeps the line
// for the log (TextureFilterNote, "" on a graphics card left to its default).
void ChooseTextureFilter(const char* renderer);
GLint TextureMinFilter();  // what every texture made from now on is minified with
constexpr int32_t kTextureFilterNoteChars = 320;
const char* TextureFilterNote();

// gl_targets.cpp
void DeleteTargets();
// The targets have the picture's size for a back buffer of this size in the window.
int32_t CreateTargets(int32_t width, int32_t height, int32_t samples);
void Resolve();  // a multisampled frame into the back buffer
void ShowBackBuffer();
GLuint PictureFbo();  // the framebuffer the finished picture is read from
// A scissor rectangle of rows from the top as GL takes it for the target drawn (upright).
GLint RowsFromTop(GLint top, GLsizei height);
// How far frames drawn into the window are moved, in pixels (see the world program).
constexpr float kDirectNudgePixels = 1.0f / 256.0f;

// gl_scene_cap.cpp: the world drawn into a target of a capped height, scaled up over the
// picture, with a renderer that draws in software.
bool SceneCapped();  // a height is asked for, and the picture is taller on such a renderer
// The frame's clear, held while capped (true: held, nothing to clear now).
bool HoldClear(uint32_t flags, uint32_t colour, float depth);
void SceneBegins();   // before a world draw: into the target, when capped
void SceneEnds();     // the scene so far scaled up into the picture; draws go there again
void PictureReady();  // before anything else: what waits drawn, the scene ended, the held clear done
void ForgetScene();   // targets remade, or a device gone
void SetSceneCapOf(int32_t height);
void SceneCapSize(int32_t* width, int32_t* height);  // what the world is drawn at now

// gl_draw_batch.cpp
int32_t CreateStreamBuffers();
void FlushDrawBatch();
void DropDrawBatch();  // what waits is not drawn
// 1 when the subset waits in the batch; 0 when it must be drawn by itself.
int32_t BatchSubset(const GlMesh* mesh, const GlMeshRange& range);
bool OutsideView(const GlMesh* mesh);

// gl_drawing.cpp
void ScreenVertexLayout();
bool TextureOpaque();  // the texture set (or none: white) has only texels of alpha 1  // on the buffer bound
                       // to GL_ARRAY_BUFFER, for the bound VAO

// gl_text.cpp
int32_t CreateTextBuffers();
bool PictureScaled();  // the picture is drawn at another size than the back buffer's
void RescaleFonts();   // the fonts' atlases follow the picture's scale

// The device's operations, filled into its table by gl_device.cpp.
GfxVertexBuffer* GlCreateVertexBuffer(uint32_t bytes, int32_t fvf);
void* GlLock(GfxVertexBuffer* buffer, uint32_t bytes);
void GlUnlock(GfxVertexBuffer* buffer);
void GlReleaseVertexBuffer(GfxVertexBuffer* buffer);
int32_t GlSetRenderState(int32_t state, uint32_t value);
int32_t GlSetTextureStageState(int32_t stage, int32_t state, uint32_t value);
int32_t GlSetTransform(int32_t kind, const GfxMatrix* matrix);
void GlGetTransform(int32_t kind, GfxMatrix* matrix);
void GlGetViewport(GfxViewport* viewport);
int32_t GlClear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
int32_t GlBeginScene();
int32_t GlEndScene();
int32_t GlPresent();
void GlSetTexture(GfxTexture* texture);
void GlSetMaterial(const GfxMaterial* material);
void GlSetLight(const GfxLight* light);
int32_t GlDrawStrip(GfxVertexBuffer* buffer, int32_t firstVertex, int32_t triangles);
GfxTexture* GlCreateTexture(const DecodedImage* image);
// The image as level 0 of the bound texture and its kTextureLevels - 1 smaller levels.
constexpr int32_t kTextureLevels = 4;
void UploadTextureLevels(const DecodedImage* image);
void GlReleaseTexture(GfxTexture* texture);
GfxMesh* GlCreateMesh(const MeshData* mesh);
int32_t GlDrawSubset(GfxMesh* mesh, uint32_t subset);
void GlReleaseMesh(GfxMesh* mesh);
int32_t GlReadPixels(uint8_t* rgba, int32_t width, int32_t height);
void GlPictureSize(int32_t* width, int32_t* height);
GfxFont* GlCreateFont(int32_t height, int32_t width, int32_t weight, const char* face);
int32_t GlDrawText(GfxFont* font, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint32_t format, uint32_t colour);
void GlReleaseFont(GfxFont* font);
int32_t GlKeepPicture();
int32_t GlRestorePicture();
void GlSetSceneCap(int32_t height);
bool GlTextureOpaque(const GfxTexture* texture);

}  // namespace gl
