// The switch over the lookup caches.
#include "core/lookup_caches.h"

bool g_lookupCachesEnabled = true;  // set by tests only; never reset

void SetLookupCachesEnabled(bool enabled) { g_lookupCachesEnabled = enabled; }
