// The board-set slots' files.
#include "content/boardset_files.h"

#include <cstdio>
#include <cstring>

#include "content/world.h"
#include "core/engine.h"
#include "platform/files.h"

uint64_t HashDataFile(const char* path, int32_t* found) {
  *found = 0;
  FILE* file = OpenDataFile(path, "rb");
  if (!file) return 0;
  // FNV-1a carried over the chunks.
  uint64_t h = 14695981039346656037ull;
  char chunk[16 * 1024];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(chunk[i]);
      h *= 1099511628211ull;
    }
  *found = std::ferror(file) ? 0 : 1;
  std::fclose(file);
  return *found ? h : 0;
}

void NoteBoardsetFile(Engine& e, int32_t setIndex, const char* path) {
  if (setIndex < 0 || setIndex >= kMaxBoardsets) return;
  BoardsetFile& f = e.run.boardsetFiles[setIndex];
  CopyField(f.path, path);
  int32_t found = 0;
  f.hash = HashDataFile(path, &found);
}

const BoardsetFile* BoardsetFileOf(const Engine& e, int32_t setIndex) {
  if (setIndex < 0 || setIndex >= kMaxBoardsets) return nullptr;
  return &e.run.boardsetFiles[setIndex];
}

void ClearBoardsetFiles(Engine& e) { std::memset(e.run.boardsetFiles, 0, sizeof(e.run.boardsetFiles)); }

namespace {
uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // The analyzer takes the bytes of a board's float fields for unset; every store is
  // zeroed at start and written whole by the reader.
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}
template <size_t N>
uint64_t MixText(uint64_t h, const char (&field)[N]) {
  return Mix(h, field, strnlen(field, N)) * 1099511628211ull;  // the text and its end
}
}  // namespace

uint64_t HashBoardsetContent(const Boardset& set) {
  uint64_t h = MixText(14695981039346656037ull, set.name);
  for (const Board& board : set.boards) {
    if (!board.used) continue;
    h = MixText(MixText(h, board.name), board.desc);
    for (const Object& o : board.objects) {
      if (o.used != 1) break;  // a board is a packed list
      h = MixText(MixText(h, o.name), o.origact);
      const float place[3] = {o.x, o.y, o.z};
      h = Mix(h, place, sizeof(place));
    }
  }
  return h;
}
