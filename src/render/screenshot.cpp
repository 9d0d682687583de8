// Screenshots of presented frames.
#include "render/screenshot.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "content/translation.h"
#include "core/engine.h"
#include "core/message_slots.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/wall_clock.h"
#include "program/shell.h"

namespace {
// Saves the back buffer as PNG, either to the run state's path or under a dated name once the
// player's request flag is set. Both ways read through one kept pixel buffer, so pixels from one
// read last only until the next. The frame renderer calls them between the end of the scene and
// its presentation.
constexpr const char* kFolder = "Screenshots";
constexpr int32_t kMessageSeconds = 3;

// The back buffer of the given size into the kept pixel buffer; null when it cannot be.
const uint8_t* ReadBackBuffer(RunBuffers& run, const GfxDevice* gfx, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (bytes > run.screenshotCapacity) {
    // The picture changes its size seldom (a resized window): this happens once or twice.
    std::free(run.screenshotPixels);
    run.screenshotPixels = static_cast<uint8_t*>(std::malloc(bytes));
    run.screenshotCapacity = run.screenshotPixels ? bytes : 0;
    if (!run.screenshotPixels) return nullptr;
  }
  return gfx->ReadPixels(run.screenshotPixels, width, height) == kGfxOk ? run.screenshotPixels : nullptr;
}

// The PNG's bytes to the file being written; a failed write marks it failed.
struct PngFile {
  int fd;
  bool ok;
};
void WritePngBytes(void* context, void* data, int size) {
  PngFile* file = static_cast<PngFile*>(context);
  const char* bytes = static_cast<const char*>(data);
  for (int done = 0; file->ok && done < size;) {
    const ssize_t n = write(file->fd, bytes + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) file->ok = false;
    if (n > 0) done += static_cast<int>(n);
  }
}

// The first free name of the second (attempt 0 .. 99) in Screenshots/, made new there:
// never a file that exists, nor one through a link (files.h). The descriptor or -1.
int CreateScreenshotFile(const LocalDateTime& now, char* path, size_t pathSize) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    PlayerScreenshotName(now.year, now.month, now.day, now.hour, now.minute, now.second, attempt, path,
                         pathSize);
    const int fd = CreateNewDataFile(path);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
}  // namespace

void SaveScreenshotIfAsked(Engine& e, const GfxDevice* gfx) {
  const char* path = TheRunState().screenshotPath;
  if (!path) return;
  const uint8_t* pixels = ReadBackBuffer(e.run, gfx, e.deviceWidth, e.deviceHeight);
  if (!pixels || !stbi_write_png(path, e.deviceWidth, e.deviceHeight, 4, pixels, e.deviceWidth * 4))
    std::fprintf(stderr, "pellix: cannot write screenshot '%s'\n", path);
}

void RequestPlayerScreenshot(Engine& e) { e.run.playerWantsScreenshot = 1; }

void PlayerScreenshotName(int year, int month, int day, int hour, int minute, int second, int attempt,
                          char* out, size_t outSize) {
  char suffix[16] = "";
  // The first try has no suffix and the second, attempt 1, gets "-2".
  if (attempt > 0) std::snprintf(suffix, sizeof(suffix), "-%d", attempt + 1);
  std::snprintf(out, outSize, "%s/pellix-%04d-%02d-%02d-%02d-%02d-%02d%s.png", kFolder, year, month, day,
                hour, minute, second, suffix);
}

void SavePlayerScreenshotIfAsked(Engine& e, const GfxDevice* gfx) {
  if (!e.run.playerWantsScreenshot) return;
  e.run.playerWantsScreenshot = 0;
  LocalDateTime now;
  ReadLocalDateTime(&now);
  char path[96];
  int32_t width = e.deviceWidth, height = e.deviceHeight;
  if (gfx->PictureSize) gfx->PictureSize(&width, &height);
  MakeFolders(kFolder);  // a link of that name stays a link: the file is then refused
  const uint8_t* pixels = ReadBackBuffer(e.run, gfx, width, height);
  PlayerScreenshotName(now.year, now.month, now.day, now.hour, now.minute, now.second, 0, path, sizeof(path));
  PngFile file{pixels ? CreateScreenshotFile(now, path, sizeof(path)) : -1, true};
  bool saved = false;
  if (file.fd >= 0) {
    saved = stbi_write_png_to_func(WritePngBytes, &file, width, height, 4, pixels, width * 4) && file.ok;
    if (close(file.fd) != 0) saved = false;
    if (!saved) RemoveDataFile(path);  // no half picture is left
  }
  char line[160];
  if (saved) {
    std::snprintf(line, sizeof(line), "Screenshot saved as %s", path);
    e.Log(line);
    std::snprintf(line, sizeof(line), Translate(e, "Screenshot saved as %s"), path);
    CreateMessage(e, kMessageSeconds, line);
  } else {
    std::snprintf(line, sizeof(line), "Screenshot could not be saved as %s", path);
    e.Log(line);
    std::snprintf(line, sizeof(line), Translate(e, "Screenshot could not be saved as %s"), path);
    CreateMessage(e, kMessageSeconds, line);
  }
}
