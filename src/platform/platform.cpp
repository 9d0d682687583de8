// The backend chosen at start-up, and the platform layer's own state for the run.
#include "platform/backend.h"
#include "platform/platform_state.h"

PlatformBackend* g_platform = nullptr;
PlatformBackends g_backends = {};
// Zero and constant-initialized: ready before any constructor of static storage runs.
constinit PlatformState g_platformState{};
