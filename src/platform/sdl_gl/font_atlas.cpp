// Glyph atlases for the OpenGL device's fonts, and the layout of text into a rectangle.
#include "platform/sdl_gl/font_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/gfx.h"

namespace {

constexpr int32_t kAtlasWidth = 512;
constexpr int32_t kGlyphPadding = 1;  // empty texels between glyphs
constexpr int32_t kMaxPointSize = 200;
constexpr int32_t kBaseDpi = 72;  // at 72 dpi a point is a pixel

// The average character width a font reports is the frequency-weighted mean advance of
// the space and the lower-case letters (weights per thousand, English text).
constexpr char kAverageLetters[] = " abcdefghijklmnopqrstuvwxyz";
constexpr int32_t kAverageWeights[] = {166, 64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20,
                                       56,  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2};

bool HasGlyphSlot(int32_t code) {
  return code >= kFontFirstChar && code <= 255 && (code < 127 || code >= 160);
}

// The point size whose line height (ascent + descent) is the wanted pixel height, or the
// closest one below it when none matches exactly.
int32_t MatchPointSize(TTF_Font* font, int32_t height) {
  int32_t best = 1;
  for (int32_t pt = 1; pt <= kMaxPointSize; ++pt) {
    if (TTF_SetFontSize(font, pt) != 0) break;
    int32_t h = TTF_FontHeight(font);
    if (h == height) return pt;
    if (h > height) break;
    best = pt;
  }
  return best;
}

// Average character width per point of size, measured at a large size for precision.
double AverageWidthPerPoint(TTF_Font* font) {
  if (TTF_SetFontSize(font, kMaxPointSize) != 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; kAverageLetters[i] != 0; ++i) {
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font, (Uint32)kAverageLetters[i], &minx, &maxx, &miny, &maxy, &advance) != 0)
      continue;
    sum += (double)advance * kAverageWeights[i];
  }
  return sum / 1000.0 / kMaxPointSize;
}

struct InkBox {
  int32_t x0, y0, x1, y1;  // inclusive; x1 < x0 when empty
};

InkBox FindInk(const SDL_Surface* s) {
  InkBox box = {s->w, s->h, -1, -1};
  for (int32_t y = 0; y < s->h; ++y) {
    const Uint32* row = (const Uint32*)((const uint8_t*)s->pixels + (size_t)y * s->pitch);
    for (int32_t x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      if (x < box.x0) box.x0 = x;
      if (x > box.x1) box.x1 = x;
      if (y < box.y0) box.y0 = y;
      if (y > box.y1) box.y1 = y;
    }
  }
  return box;
}

// Renders every glyph, packs the inked parts into shelves and copies them into the
// atlas. The surfaces live only for this call.
int32_t Rasterise(TTF_Font* font, FontAtlas* out) {
  SDL_Surface* surfaces[kFontCharCount] = {};
  InkBox ink[kFontCharCount] = {};
  const SDL_Color white = {255, 255, 255, 255};
  int32_t shelfX = kGlyphPadding, shelfY = kGlyphPadding, shelfHeight = 0;
  for (int32_t i = 0; i < kFontCharCount; ++i) {
    int32_t code = kFontFirstChar + i;
    FontGlyph* g = &out->glyphs[i];
    memset(g, 0, sizeof *g);
    if (!HasGlyphSlot(code) || !TTF_GlyphIsProvided32(font, (Uint32)code)) continue;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font, (Uint32)code, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    g->advance = (int16_t)advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, (Uint32)code, white);
    if (rendered == nullptr) continue;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (s == nullptr) continue;
    surfaces[i] = s;
    ink[i] = FindInk(s);
    if (ink[i].x1 < ink[i].x0) continue;
    int32_t w = ink[i].x1 - ink[i].x0 + 1, h = ink[i].y1 - ink[i].y0 + 1;
    if (w + 2 * kGlyphPadding > kAtlasWidth) continue;
    if (shelfX + w + kGlyphPadding > kAtlasWidth) {
      shelfX = kGlyphPadding;
      shelfY += shelfHeight + kGlyphPadding;
      shelfHeight = 0;
    }
    // The rendered glyph's left edge is the pen, or left of it by the glyph's overhang;
    // its top edge is the line's top.
    g->x = (int16_t)shelfX;
    g->y = (int16_t)shelfY;
    g->w = (int16_t)w;
    g->h = (int16_t)h;
    g->offsetX = (int16_t)((minx < 0 ? minx : 0) + ink[i].x0);
    g->offsetY = (int16_t)ink[i].y0;
    shelfX += w + kGlyphPadding;
    if (h > shelfHeight) shelfHeight = h;
  }
  out->atlasWidth = kAtlasWidth;
  out->atlasHeight = (shelfY + shelfHeight + kGlyphPadding + 3) & ~3;
  out->rgba = (uint8_t*)malloc((size_t)out->atlasWidth * out->atlasHeight * 4);
  if (out->rgba != nullptr) {
    for (size_t p = 0; p < (size_t)out->atlasWidth * out->atlasHeight; ++p) {
      out->rgba[p * 4 + 0] = out->rgba[p * 4 + 1] = out->rgba[p * 4 + 2] = 255;
      out->rgba[p * 4 + 3] = 0;
    }
    for (int32_t i = 0; i < kFontCharCount; ++i) {
      const FontGlyph* g = &out->glyphs[i];
      if (surfaces[i] == nullptr || g->w == 0) continue;
      for (int32_t y = 0; y < g->h; ++y) {
        const Uint32* row = (const Uint32*)((const uint8_t*)surfaces[i]->pixels +
                                            (size_t)(ink[i].y0 + y) * surfaces[i]->pitch);
        uint8_t* dst = out->rgba + ((size_t)(g->y + y) * out->atlasWidth + g->x) * 4;
        for (int32_t x = 0; x < g->w; ++x) dst[x * 4 + 3] = (uint8_t)(row[ink[i].x0 + x] >> 24);
      }
    }
  }
  for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
  return out->rgba != nullptr;
}

const FontGlyph* GlyphOf(const FontAtlas* atlas, unsigned char c) {
  if (!HasGlyphSlot(c)) return nullptr;
  return &atlas->glyphs[c - kFontFirstChar];
}

}  // namespace

namespace {
// SDL2_ttf's library is shared by every font: it is started and stopped, and faces are
// opened and closed, under this lock; rasterising a face of one's own needs none.
std::mutex g_ttfLock;

// What fontconfig answered, per face and weight: every font of the game asks for the same
// face, and each answer costs a reading of the configuration and the font cache.
struct ResolvedFace {
  char face[64];
  int32_t weight;
  int32_t found;
  char path[kFontPathChars];
};
constexpr int32_t kResolvedFaces = 8;
ResolvedFace g_resolved[kResolvedFaces];
int32_t g_resolvedCount = 0;
std::mutex g_resolveLock;

int32_t AskFontconfig(const char* family, int32_t weight, char* path, size_t pathSize) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return 0;
  FcPattern* pattern = FcPatternCreate();
  int32_t found = 0;
  if (pattern != nullptr) {
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        file != nullptr) {
      found = (size_t)snprintf(path, pathSize, "%s", (const char*)file) < pathSize;
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

// Opens the font file once it is known; the library is started for it. Null on failure.
TTF_Font* OpenFontFile(const char* file) {
  std::lock_guard<std::mutex> hold(g_ttfLock);
  if (TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont(file, 12);
  if (font == nullptr) TTF_Quit();
  return font;
}

void CloseFontFile(TTF_Font* font) {
  std::lock_guard<std::mutex> hold(g_ttfLock);
  TTF_CloseFont(font);
  TTF_Quit();
}

// Sizes the open face for the asked height and width and rasterises its glyphs.
int32_t RasteriseAtSize(TTF_Font* font, int32_t height, int32_t width, FontAtlas* out) {
  double perPoint = AverageWidthPerPoint(font);
  int32_t pt = MatchPointSize(font, height);
  // Stretch sideways by opening the face with a horizontal resolution of its own.
  int32_t hdpi = kBaseDpi;
  if (width > 0 && perPoint > 0.0) {
    hdpi = (int32_t)lround(kBaseDpi * width / (perPoint * pt));
    if (hdpi < kBaseDpi / 8) hdpi = kBaseDpi / 8;
    if (hdpi > kBaseDpi * 8) hdpi = kBaseDpi * 8;
  }
  if (TTF_SetFontSizeDPI(font, pt, (unsigned)hdpi, kBaseDpi) != 0) return 0;
  out->pointSize = pt;
  out->horizontalDpi = hdpi;
  out->lineHeight = TTF_FontHeight(font);
  out->ascent = TTF_FontAscent(font);
  return Rasterise(font, out);
}
}  // namespace

int32_t FontResolveFace(const char* face, int32_t weight, char* path, size_t pathSize) {
  if (path == nullptr || pathSize == 0) return 0;
  path[0] = 0;
  const char* family = face != nullptr && face[0] != 0 ? face : "sans-serif";
  std::lock_guard<std::mutex> hold(g_resolveLock);
  const ResolvedFace* known = nullptr;
  for (int32_t i = 0; i < g_resolvedCount && known == nullptr; ++i)
    if (g_resolved[i].weight == weight && strcmp(g_resolved[i].face, family) == 0) known = &g_resolved[i];
  if (known == nullptr && strlen(family) < sizeof g_resolved[0].face) {
    ResolvedFace& next =
        g_resolved[g_resolvedCount < kResolvedFaces ? g_resolvedCount++ : kResolvedFaces - 1];
    snprintf(next.face, sizeof next.face, "%s", family);
    next.weight = weight;
    next.found = AskFontconfig(family, weight, next.path, sizeof next.path);
    known = &next;
  }
  int32_t found = 0;
  if (known != nullptr)
    found = known->found && (size_t)snprintf(path, pathSize, "%s", known->path) < pathSize;
  else
    found = AskFontconfig(family, weight, path, pathSize);  // a face name too long to keep
  if (!found) path[0] = 0;
  return found;
}

// The job of one atlas: its face is open; the thread rasterises it into the atlas.
struct FontAtlasJob {
  TTF_Font* font;
  int32_t height, width;
  FontAtlas atlas;
  int32_t ok;
  std::atomic<bool> done;
  std::thread thread;
};

FontAtlasJob* FontAtlasStart(int32_t height, int32_t width, int32_t weight, const char* face) {
  if (height < 1 || height > 4 * kMaxPointSize) return nullptr;
  FontAtlasJob* job = new (std::nothrow) FontAtlasJob{};
  if (job == nullptr) return nullptr;
  if (!FontResolveFace(face, weight, job->atlas.file, sizeof job->atlas.file) ||
      (job->font = OpenFontFile(job->atlas.file)) == nullptr) {
    delete job;
    return nullptr;
  }
  job->height = height;
  job->width = width;
  auto rasterise = [job] {
    job->ok = RasteriseAtSize(job->font, job->height, job->width, &job->atlas);
    CloseFontFile(job->font);
    job->font = nullptr;
  };
  try {
    job->thread = std::thread([job, rasterise] {
      rasterise();
      SDL_TLSCleanup();  // SDL keeps per-thread data (its error text) for threads it did not make
      job->done = true;
    });
  } catch (const std::system_error&) {
    rasterise();  // no thread to be had (an address-space limit): on this one, at once
    job->done = true;
  }
  return job;
}

bool FontAtlasDone(const FontAtlasJob* job) { return job == nullptr || job->done; }

int32_t FontAtlasFinish(FontAtlasJob* job, FontAtlas* out) {
  if (out == nullptr) return 0;
  memset(out, 0, sizeof *out);
  if (job == nullptr) return 0;
  if (job->thread.joinable()) job->thread.join();  // not when it ran on the caller's thread
  const int32_t ok = job->ok;
  if (ok)
    *out = job->atlas;
  else
    FontAtlasFree(&job->atlas);
  delete job;
  return ok;
}

int32_t FontAtlasBuild(int32_t height, int32_t width, int32_t weight, const char* face, FontAtlas* out) {
  if (out == nullptr) return 0;
  return FontAtlasFinish(FontAtlasStart(height, width, weight, face), out);
}

void FontAtlasFree(FontAtlas* atlas) {
  if (atlas == nullptr) return;
  free(atlas->rgba);
  memset(atlas, 0, sizeof *atlas);
}

int32_t FontLineWidth(const FontAtlas* atlas, const char* line) {
  int32_t width = 0;
  for (const char* p = line; *p != 0 && *p != '\n'; ++p) {
    const FontGlyph* g = GlyphOf(atlas, (unsigned char)*p);
    if (g != nullptr) width += g->advance;
  }
  return width;
}

void FontCursorBegin(FontCursor* cursor, const FontAtlas* atlas, const char* text, int32_t left, int32_t top,
                     int32_t right, uint32_t format) {
  cursor->atlas = atlas;
  cursor->next = text != nullptr ? text : "";
  cursor->left = left;
  cursor->right = right;
  cursor->format = format;
  cursor->penX = left;
  cursor->lineTop = top;
  cursor->lineStartPending = 1;
  cursor->lines = 0;
}

int32_t FontCursorNext(FontCursor* cursor, FontQuad* quads, int32_t maxQuads) {
  int32_t n = 0;
  const FontAtlas* atlas = cursor->atlas;
  assert(atlas != nullptr && "a cursor lays its text out on the atlas it began with");
  while (n < maxQuads && *cursor->next != 0) {
    if (cursor->lineStartPending) {
      cursor->lineStartPending = 0;
      ++cursor->lines;
      cursor->penX = cursor->left;
      if (cursor->format & kTextCenter) {
        cursor->penX += (cursor->right - cursor->left - FontLineWidth(atlas, cursor->next)) / 2;
      }
    }
    unsigned char c = (unsigned char)*cursor->next++;
    if (c == '\n') {
      cursor->lineTop += atlas->lineHeight;
      cursor->lineStartPending = 1;
      continue;
    }
    const FontGlyph* g = GlyphOf(atlas, c);
    if (g == nullptr) continue;
    if (g->w > 0) {
      FontQuad* q = &quads[n++];
      q->x0 = cursor->penX + g->offsetX;
      q->y0 = cursor->lineTop + g->offsetY;
      q->x1 = q->x0 + g->w;
      q->y1 = q->y0 + g->h;
      q->ax = g->x;
      q->ay = g->y;
    }
    cursor->penX += g->advance;
  }
  return n;
}
