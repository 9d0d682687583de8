// The loading screen: a background, two logos, an animated gear and one status line,
// queued like any GUI frame and rendered by the caller. Between loading steps it is drawn
// at most every 8 hundredths of a second, unless forceDraw asks for every call.
#include "render/loading_screen.h"

#include "core/engine.h"
#include "gui/gui_frame.h"
#include "gui/widgets.h"
#include "render/render_frame.h"
#include "render/texture_lookup.h"

namespace {
constexpr int32_t kRedrawHundredths = 8;

struct LoadingImage {
  const char* texture;
  RectF rect;
  bool animated;  // shows the frame of the loading counter
};
constexpr LoadingImage kImages[] = {
    {"loadpan", {0.0f, 0.0f, 800.0f, 600.0f}, false},
    {"dxlogo", {0.0f, 450.0f, 200.0f, 600.0f}, false},
    {"tblogo", {500.0f, 400.0f, 800.0f, 600.0f}, false},
    {"gear", {350.0f, 500.0f, 450.0f, 600.0f}, true},
};
}  // namespace

int32_t DrawLoadingScreen(Engine& e) {
  if (e.timer.PastDeadline() <= 0 && !e.forceDraw) return 0;
  BeginGuiFrame(e);
  if (!e.forceDraw) e.timer.SetDeadline(kRedrawHundredths);
  e.loadingCounter += 1;
  // A missing image is simply left out: the textures are still being loaded.
  for (const LoadingImage& image : kImages) {
    int32_t texture = FindTextureQuietly(e, image.texture);
    if (texture < 0) continue;
    if (image.animated) {
      int32_t frames = TextureFrames(e, texture);
      int32_t frame =
          static_cast<int32_t>(static_cast<uint32_t>(e.loadingCounter) % static_cast<uint32_t>(frames));
      Image(e, image.rect, texture, frame, frames);
    } else {
      Image(e, image.rect, texture, 0, 1);
    }
  }
  // Text item 0 is the status line; the previous frame left the text list empty.
  if (e.queues.textCount < kMaxTextItems) e.queues.textCount += 1;
  return 1;
}

void ShowLoadingScreen(Engine& e, const char* status) {
  if (status) CopyField(e.queues.texts[0].text, status);
  if (DrawLoadingScreen(e) == 1) RenderFrame(e);
}
