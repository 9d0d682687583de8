// Pictures decoded ahead of their loading (image_prefetch.h). The workers take the files in
// order, never more than kImagesDecodedAhead past the one the loader waits for; the loader
// takes them in the same order. Start-up only: the lists are allocated once per prefetch.
#include "platform/image_prefetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/image_decode.h"

namespace {

constexpr int32_t kMaxWorkers = 4;

enum class Stage { kWaiting, kDecoding, kDecoded, kLeftToLoader, kTaken };

struct Prefetched {
  std::string path;
  Stage stage = Stage::kWaiting;
  DecodedImage image;
  int32_t decoded = 0;
};

struct Prefetch {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Prefetched> files;
  size_t nextToDecode = 0;
  size_t nextToTake = 0;  // the loader's place: no file this far ahead of it is decoded
  bool stopping = false;
  std::vector<std::thread> workers;
  // What the pictures ahead take: the files being decoded at their decode's most, and the
  // pictures waiting for the loader; and the most it came to in this prefetch.
  int64_t bytes = 0;
  int64_t peakBytes = 0;
  int64_t budget = kImagePrefetchBudgetBytes;
};
Prefetch g_prefetch;

uint32_t Be32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}
uint32_t Le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// What decoding a PNG or DDS file takes at its most, by the sides its header claims: the
// decoder's unpacked rows and the picture (twice the picture, with room), besides the
// file's own bytes. The decoder refuses sides past kMaxImageSide, so they count as that.
int64_t DecodingBytes(const uint8_t* header, size_t size) {
  int64_t width = 0, height = 0;
  if (size >= 24 && memcmp(header, "\x89PNG", 4) == 0) {
    width = Be32(header + 16);
    height = Be32(header + 20);
  } else if (size >= 20 && memcmp(header, "DDS ", 4) == 0) {
    height = Le32(header + 12);
    width = Le32(header + 16);
  }
  width = std::min<int64_t>(width, kMaxImageSide);
  height = std::min<int64_t>(height, kMaxImageSide);
  return 2 * width * height * 4;
}

int64_t PictureBytes(const DecodedImage& image) {
  return image.rgba ? static_cast<int64_t>(image.width) * image.height * 4 : 0;
}

// Waits until the budget has room for `bytes` more, then takes it; false when the
// prefetch ends meanwhile. A file the loader already asks for always goes (it waits for
// that one), and so does a file when nothing else is held.
bool Reserve(size_t index, int64_t bytes) {
  std::unique_lock<std::mutex> hold(g_prefetch.lock);
  g_prefetch.changed.wait(hold, [index, bytes] {
    return g_prefetch.stopping || g_prefetch.bytes == 0 || g_prefetch.bytes + bytes <= g_prefetch.budget ||
           index < g_prefetch.nextToTake;
  });
  g_prefetch.bytes += bytes;
  g_prefetch.peakBytes = std::max(g_prefetch.peakBytes, g_prefetch.bytes);
  return !g_prefetch.stopping;
}

// The whole file, read without waiting on anything that is not a regular file, once the
// budget has room for its decode; false when it is not one or cannot be read (the
// loader's own reading then reports it). What was taken of the budget in *reserved.
bool ReadRegularFile(const char* path, size_t index, std::vector<uint8_t>* data, int64_t* reserved) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  uint8_t header[32];
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            (size_t)info.st_size <= MaxImageFileBytes();
  const ssize_t headerSize = ok ? pread(fd, header, sizeof(header), 0) : -1;
  ok = ok && headerSize > 0;
  if (ok) {
    *reserved = (int64_t)info.st_size + DecodingBytes(header, (size_t)headerSize);
    ok = Reserve(index, *reserved);
    if (ok) data->resize((size_t)info.st_size);
    size_t got = 0;
    while (ok && got < data->size()) {
      const ssize_t n = read(fd, data->data() + got, data->size() - got);
      ok = n > 0;
      if (ok) got += (size_t)n;
    }
  }
  close(fd);
  return ok;
}

void Decode(Prefetched* file, size_t index, const std::string& path) {
  std::vector<uint8_t> data;
  DecodedImage image;
  int32_t decoded = 0;
  int64_t reserved = 0;
  bool ours = false;
  try {
    ours = ReadRegularFile(path.c_str(), index, &data, &reserved) &&
           ImageDecodesOnAnyThread(data.data(), data.size());
  } catch (const std::bad_alloc&) {
    ours = false;  // no room for the file's bytes here: the loader tries it itself
  }
  if (ours) decoded = DecodeImageData(data.data(), data.size(), &image);
  std::lock_guard<std::mutex> hold(g_prefetch.lock);
  g_prefetch.bytes -= reserved;  // the decode is over; what waits is the picture alone
  if (ours) {
    file->image = image;
    file->decoded = decoded;
    file->stage = Stage::kDecoded;
    g_prefetch.bytes += PictureBytes(image);
  } else {
    file->stage = Stage::kLeftToLoader;
  }
  g_prefetch.changed.notify_all();
}

void Work() {
  std::unique_lock<std::mutex> hold(g_prefetch.lock);
  for (;;) {
    g_prefetch.changed.wait(hold, [] {
      return g_prefetch.stopping || g_prefetch.nextToDecode >= g_prefetch.files.size() ||
             g_prefetch.nextToDecode < g_prefetch.nextToTake + kImagesDecodedAhead;
    });
    if (g_prefetch.stopping || g_prefetch.nextToDecode >= g_prefetch.files.size()) return;
    const size_t index = g_prefetch.nextToDecode++;
    Prefetched* file = &g_prefetch.files[index];
    if (file->stage != Stage::kWaiting) continue;  // skipped by the loader
    file->stage = Stage::kDecoding;
    const std::string path = file->path;
    hold.unlock();
    Decode(file, index, path);
    hold.lock();
  }
}

}  // namespace

void PrefetchImages(const char* const* hostPaths, int32_t count) {
  EndImagePrefetch();
  if (hostPaths == nullptr || count <= 0) return;
  {
    std::lock_guard<std::mutex> hold(g_prefetch.lock);
    g_prefetch.files.resize((size_t)count);
    for (int32_t i = 0; i < count; ++i) g_prefetch.files[(size_t)i].path = hostPaths[i] ? hostPaths[i] : "";
    g_prefetch.nextToDecode = g_prefetch.nextToTake = 0;
    g_prefetch.stopping = false;
    g_prefetch.bytes = g_prefetch.peakBytes = 0;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  const int32_t workers = std::min<int32_t>({kMaxWorkers, count, cores > 1 ? (int32_t)cores - 1 : 1});
  // A thread that cannot be had (an address-space or process limit) is done without; with
  // none at all the loader decodes every picture itself, on its own thread.
  try {
    for (int32_t i = 0; i < workers; ++i) g_prefetch.workers.emplace_back(Work);
  } catch (const std::system_error&) {
  }
  if (g_prefetch.workers.empty()) {
    std::lock_guard<std::mutex> hold(g_prefetch.lock);
    g_prefetch.files.clear();
  }
}

int32_t TakePrefetchedImage(const char* hostPath, DecodedImage* out, int32_t* decoded) {
  *out = DecodedImage{};
  *decoded = 0;
  if (hostPath == nullptr) return 0;
  std::unique_lock<std::mutex> hold(g_prefetch.lock);
  std::vector<Prefetched>& files = g_prefetch.files;
  size_t i = g_prefetch.nextToTake;
  while (i < files.size() && files[i].path != hostPath) ++i;
  if (i == files.size()) return 0;  // not in this prefetch, or asked for out of order
  Prefetched& file = files[i];
  if (file.stage == Stage::kTaken) return 0;
  // Taking this one moves the window of pictures decoded ahead; those skipped go.
  for (size_t skipped = g_prefetch.nextToTake; skipped < i; ++skipped) {
    Prefetched& passed = files[skipped];
    if (passed.stage == Stage::kDecoding) continue;  // its worker keeps it until the end
    if (passed.stage == Stage::kDecoded) {
      g_prefetch.bytes -= PictureBytes(passed.image);
      FreeDecodedImage(&passed.image);
    }
    passed.stage = Stage::kTaken;
  }
  g_prefetch.nextToTake = i + 1;
  g_prefetch.changed.notify_all();
  g_prefetch.changed.wait(
      hold, [&file] { return file.stage != Stage::kWaiting && file.stage != Stage::kDecoding; });
  const bool ours = file.stage == Stage::kDecoded;
  if (ours) {
    g_prefetch.bytes -= PictureBytes(file.image);  // the loader's own now
    *out = file.image;
    *decoded = file.decoded;
    file.image = DecodedImage{};
    g_prefetch.changed.notify_all();
  }
  file.stage = Stage::kTaken;
  return ours ? 1 : 0;
}

void EndImagePrefetch() {
  {
    std::lock_guard<std::mutex> hold(g_prefetch.lock);
    g_prefetch.stopping = true;
    g_prefetch.changed.notify_all();
  }
  for (std::thread& worker : g_prefetch.workers) worker.join();
  g_prefetch.workers.clear();
  std::lock_guard<std::mutex> hold(g_prefetch.lock);
  for (Prefetched& file : g_prefetch.files)
    if (file.stage == Stage::kDecoded) FreeDecodedImage(&file.image);
  g_prefetch.files.clear();
  g_prefetch.nextToDecode = g_prefetch.nextToTake = 0;
  g_prefetch.bytes = 0;
  g_prefetch.stopping = false;
}

void SetImagePrefetchBudget(int64_t bytes) {
  std::lock_guard<std::mutex> hold(g_prefetch.lock);
  g_prefetch.budget = bytes;
}

int64_t ImagePrefetchPeakBytes() {
  std::lock_guard<std::mutex> hold(g_prefetch.lock);
  return g_prefetch.peakBytes;
}
