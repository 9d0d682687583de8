// The one Engine of the run, its reset to program-start values, and the engine's own
// random numbers.
//
// The Engine (about 75 MB, nearly all of it the world's fixed tables) lives in one
// anonymous mapping of its own, made at first use and kept for the whole run. Its pages
// cost nothing until they are touched, and a reset hands them back to the system instead
// of writing every byte: the mapping then reads as zeroes again. Writing 75 MB of zeroes
// took a good part of start-up and kept all of it resident (and copied into every helper
// process the game starts). The effect-slot table asks for huge pages: every play frame
// visits its 1000 slots of 14 KB each, which with small pages nearly always missed the
// TLB, and a board start writes all of it anyway, so huge pages cost no memory there.
#include "core/engine.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define PELLIX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIX_LEAK_CHECKED 1
#endif
#endif
#ifdef PELLIX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "content/sound_loading.h"
#include "core/support_address.h"
#include "platform/files.h"
#include "render/matrices.h"

namespace {
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kPageBytes = 4096;
constexpr size_t kEngineBytes = (sizeof(Engine) + kPageBytes - 1) / kPageBytes * kPageBytes;

Engine* MapEngine() {
  void* p =
      mmap(nullptr, kEngineBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    // No stand-in in static storage: the program's own zeroed storage is mapped the same
    // way when it starts, so where this mapping fails that would not have started either.
    std::fprintf(stderr, "pellix: no memory for the engine's %zu MB\n", kEngineBytes >> 20);
    std::exit(1);
  }
  Engine* engine = static_cast<Engine*>(p);
#ifdef PELLIX_LEAK_CHECKED
  // The leak checker looks for pointers in static storage and stacks, not in mappings of
  // our own: the engine's buffers, fonts and meshes are reachable through this one.
  __lsan_register_root_region(p, kEngineBytes);
#endif
  // Only a request, and only for the whole huge pages inside the slot table: without
  // them the slots simply use small pages.
  const uintptr_t slots = reinterpret_cast<uintptr_t>(&engine->world.liveSlots[0]);
  const uintptr_t slotsEnd = slots + sizeof(engine->world.liveSlots);
  const uintptr_t first = (slots + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
  const uintptr_t last = slotsEnd & ~(uintptr_t{kHugePageBytes} - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  return engine;
}

Engine& Storage() {
  static Engine* storage = MapEngine();
  return *storage;
}

// Every byte zero again, as at program start.
void ClearEngine(Engine& e) {
  if (madvise(&e, kEngineBytes, MADV_DONTNEED) == 0) return;
  std::memset(static_cast<void*>(&e), 0, sizeof(Engine));
}
}  // namespace

Engine& TheEngine() { return Storage(); }

void ResetEngine() {
  Engine& e = Storage();
  for (MeshstoreEntry& entry : e.world.meshstore) delete[] entry.materials;
  ReleaseSounds(e);
  std::free(e.run.screenshotPixels);
  ClearEngine(e);
  e.timer.Clear();
  e.mousespeed = 50;
  e.showFps = 1;
  e.pannClose = 1;  // every panel has its close zone unless a theme says otherwise
  e.soundVolume = kDefaultSoundVolume;
  e.musicVolume = kDefaultMusicVolume;
  SetDefaultKeyBindings(e);
  e.padDeadZone = 25;
  // Nothing is selected in the editor until a piece is picked.
  e.selectedObject = kNone;
  e.lastHighScore = kNone;
  e.randState = 1;
  e.view = e.projection = MatrixIdentity();
  CopyField(e.supportAddress, kSupportAddress);
  // What the file layer refuses (a FIFO where a content file should be) goes to the log.
  SetFileLog([](const char* line) { TheEngine().Log(line); });
}

int32_t Engine::Rand15() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int32_t>((randState >> 16) & 0x7FFF);
}

float Engine::Random01() { return static_cast<float>(Rand15()) / 32767.0f; }
