// The one Engine of the run, its reset to program-start values, and the engine's own
// random numbers.
#include "core/engine.h"

#include <cstring>

#include "core/support_address.h"

namespace {
// Static storage: the big zeroed tables cost no memory until they are touched.
Engine s_engine;
}  // namespace

Engine& TheEngine() { return s_engine; }

void ResetEngine() {
  for (MeshstoreEntry& entry : s_engine.world.meshstore) delete[] entry.materials;
  std::memset(static_cast<void*>(&s_engine), 0, sizeof(Engine));
  s_engine.timer.Clear();
  s_engine.mousespeed = 50;
  // Nothing is selected in the editor until a piece is picked.
  s_engine.selectedObject = kNone;
  s_engine.randState = 1;
  CopyField(s_engine.supportAddress, kSupportAddress);
}

int32_t Engine::Rand15() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int32_t>((randState >> 16) & 0x7FFF);
}

float Engine::Random01() { return static_cast<float>(Rand15()) / 32767.0f; }
