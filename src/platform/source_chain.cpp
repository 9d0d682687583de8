// The chain of input and clock sources over the platform table.
#include "platform/source_chain.h"

#include "platform/backend.h"

namespace {
// One entry of the table: walked from the bottom up, each place sees what the places under
// it give, and the table gets the highest.
template <typename Function>
void Bind(PlatformBackend* backend, Function InputSource::*entry, Function PlatformBackend::*tableEntry) {
  SourceChain& chain = backend->sources;
  Function given = nullptr;
  for (int32_t stage = 0; stage < kSourceStages; ++stage) {
    chain.below[stage].*entry = given;
    if (chain.installed[stage] && chain.placed[stage].*entry) given = chain.placed[stage].*entry;
  }
  backend->*tableEntry = given;
}

void BindTable(PlatformBackend* backend) {
  Bind(backend, &InputSource::MouseCreate, &PlatformBackend::MouseCreate);
  Bind(backend, &InputSource::MouseAcquire, &PlatformBackend::MouseAcquire);
  Bind(backend, &InputSource::MouseRead, &PlatformBackend::MouseRead);
  Bind(backend, &InputSource::MouseRelease, &PlatformBackend::MouseRelease);
  Bind(backend, &InputSource::GetKeyboardState, &PlatformBackend::GetKeyboardState);
  Bind(backend, &InputSource::CounterFrequency, &PlatformBackend::CounterFrequency);
  Bind(backend, &InputSource::CounterRead, &PlatformBackend::CounterRead);
  Bind(backend, &InputSource::ReadLocalTime, &PlatformBackend::ReadLocalTime);
  Bind(backend, &InputSource::PostQuit, &PlatformBackend::PostQuit);
}

// The backend's own devices, as its table gives them before any source is over them.
void PlaceDevices(PlatformBackend* backend) {
  SourceChain& chain = backend->sources;
  if (chain.installed[kSourceDevice]) return;
  const PlatformBackend& b = *backend;
  chain.placed[kSourceDevice] =
      InputSource{b.MouseCreate,      b.MouseAcquire, b.MouseRead,     b.MouseRelease, b.GetKeyboardState,
                  b.CounterFrequency, b.CounterRead,  b.ReadLocalTime, b.PostQuit};
  chain.installed[kSourceDevice] = 1;
}

bool InPlace(int32_t stage) { return stage > kSourceDevice && stage < kSourceStages; }
}  // namespace

void InstallSource(PlatformBackend* backend, int32_t stage, const InputSource& source) {
  if (!InPlace(stage)) return;
  PlaceDevices(backend);
  backend->sources.placed[stage] = source;
  backend->sources.installed[stage] = 1;
  BindTable(backend);
}

void RemoveSource(PlatformBackend* backend, int32_t stage) {
  if (!InPlace(stage) || !backend->sources.installed[stage]) return;
  backend->sources.placed[stage] = InputSource{};
  backend->sources.installed[stage] = 0;
  BindTable(backend);
}

int32_t SourceInstalled(const PlatformBackend& backend, int32_t stage) {
  return InPlace(stage) && backend.sources.installed[stage] ? 1 : 0;
}

const InputSource& SourcesBelow(const PlatformBackend& backend, int32_t stage) {
  return backend.sources.below[InPlace(stage) ? stage : kSourceDevice];
}
