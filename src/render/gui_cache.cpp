// The GUI kept between frames (gui_cache.h): the quads of the frame compared with those
// the kept picture was drawn from.
#include "render/gui_cache.h"

#include <algorithm>
#include <cstring>

#include "core/engine.h"

namespace {

GfxTexture* QuadTexture(const Engine& e, int32_t quad) {
  // Each quad has four entries and its last one decides: quad 2 reads entry 11. An index out of
  // range means no texture.
  const int32_t index = e.queues.quadTexture[quad * 4 + 3];
  return index >= 0 && index < kMaxTextures ? e.world.textures[index] : nullptr;
}

int32_t QueuedQuadVertices(const Engine& e) {
  // Whole quads only, so 10 vertices count as 8; the clamp keeps copies within the cache's arrays.
  return std::clamp(e.queues.quadCount, 0, kMaxQuadVertices) / 4 * 4;
}

bool SameAsStored(const Engine& e, uint32_t clearColour) {
  const GuiCache& c = e.guiCache;
  const int32_t count = QueuedQuadVertices(e);
  // The counts must match before the memcmp, which reads that many vertices from both sides.
  if (!c.stored || c.clearColour != clearColour || c.deviceWidth != e.deviceWidth ||
      c.deviceHeight != e.deviceHeight || c.quadCount != count)
    return false;
  if (std::memcmp(c.quads, e.queues.quads, static_cast<size_t>(count) * sizeof(ScreenVertex)) != 0)
    return false;
  for (int32_t q = 0; q < count / 4; ++q)
    if (c.textures[q] != QuadTexture(e, q)) return false;
  return true;
}

}  // namespace

bool GuiKeepable(const Engine& e, const GfxDevice* gfx) {
  const bool worldDrawn = e.gamemode > 0 && !e.infoPanelShown;
  return !worldDrawn && gfx->KeepPicture && gfx->RestorePicture;
}

bool GuiUnchanged(Engine& e, uint32_t clearColour) {
  GuiCache& c = e.guiCache;
  // Recorded even when no picture is kept, because KeepGui reads it later in the same frame.
  c.sameAsLast = SameAsStored(e, clearColour) ? 1 : 0;
  return c.sameAsLast && c.kept;
}

bool RestoreGui(Engine& e, const GfxDevice* gfx) {
  if (gfx->RestorePicture() != kGfxOk) {
    // The stored quads stay valid, so once they are redrawn KeepGui can take the picture again.
    e.guiCache.kept = 0;
    return false;
  }
  // The cursor may draw with the texture the last quad left set, as it would have.
  const int32_t count = QueuedQuadVertices(e);
  if (count > 0) gfx->SetTexture(QuadTexture(e, count / 4 - 1));
  return true;
}

void KeepGui(Engine& e, const GfxDevice* gfx, uint32_t clearColour) {
  GuiCache& c = e.guiCache;
  // With unchanged quads, the first frame stores them, the second keeps the picture and the third
  // can restore it.
  if (c.sameAsLast) {
    c.kept = gfx->KeepPicture() == kGfxOk ? 1 : 0;
    return;
  }
  const int32_t count = QueuedQuadVertices(e);
  std::memcpy(c.quads, e.queues.quads, static_cast<size_t>(count) * sizeof(ScreenVertex));
  for (int32_t q = 0; q < count / 4; ++q) c.textures[q] = QuadTexture(e, q);
  c.quadCount = count;
  c.clearColour = clearColour;
  c.deviceWidth = e.deviceWidth;
  c.deviceHeight = e.deviceHeight;
  c.stored = 1;
  // Any picture still on the device belongs to the earlier quads.
  c.kept = 0;
}
