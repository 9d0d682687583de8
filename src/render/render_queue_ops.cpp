// Appending to the render queues, bounded by their capacities.
#include "render/render_queue_ops.h"

#include "content/world.h"

// Each append first refuses a negative count or one without enough room left, then writes its
// records at the count and raises it, so a refused call leaves its queue unchanged. The renderer
// later reads the records up to that count.
int32_t QueueTextItem(RenderQueues& queues, RectF rect, int32_t font, int32_t leftAligned, uint32_t colour,
                      const char* text) {
  if (queues.textCount < 0 || queues.textCount >= kMaxTextItems) return -1;
  int32_t index = queues.textCount++;
  TextItem& item = queues.texts[index];
  item.left = rect.left;
  item.top = rect.top;
  item.right = rect.right;
  item.bottom = rect.bottom;
  item.font = font;
  item.leftAligned = leftAligned;
  item.colour = colour;
  CopyField(item.text, text);
  return index;
}

int32_t QueueScreenQuad(RenderQueues& queues, float left, float top, float right, float bottom, float u0,
                        float u1, int32_t texture) {
  // The last quad fits at a count of 396 and fills vertices 396 to 399; at 397 it is refused.
  if (queues.quadCount < 0 || queues.quadCount > kMaxQuadVertices - 4) return -1;
  int32_t first = queues.quadCount;
  ScreenVertex* v = &queues.quads[first];
  const float xs[4] = {left, left, right, right};
  const float ys[4] = {bottom, top, bottom, top};
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {1.0f, 0.0f, 1.0f, 0.0f};
  for (int32_t i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
    v[i].u = us[i];
    v[i].v = vs[i];
  }
  queues.quadTexture[first + 3] = texture;
  queues.quadCount += 4;
  return first;
}

int32_t QueueWorldVertices(RenderQueues& queues, const WorldVertex* vertices, const StripMark* marks,
                           int32_t count) {
  // Subtracting the positive run length from the capacity cannot overflow, as adding it to
  // worldCount could.
  if (count <= 0 || queues.worldCount < 0 || queues.worldCount > kMaxWorldVertices - count) return -1;
  int32_t first = queues.worldCount;
  for (int32_t i = 0; i < count; ++i) {
    queues.world[first + i] = vertices[i];
    queues.marks[first + i] = marks[i];
  }
  queues.worldCount += count;
  return first;
}

// The slot is counted at once but not cleared, so the caller must set every field the renderer
// reads.
MeshInstance* QueueMeshInstance(RenderQueues& queues) {
  if (queues.meshCount < 0 || queues.meshCount >= kMaxMeshInstances) return nullptr;
  return &queues.meshes[queues.meshCount++];
}
