// The backend chosen at start-up.
#include "platform/backend.h"

PlatformBackend* g_platform = nullptr;
PlatformBackends g_backends = {};
