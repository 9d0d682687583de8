// The switch over the lookup caches.
#include "core/lookup_caches.h"

namespace {
bool s_enabled = true;  // set by tests only; never reset
}  // namespace

bool LookupCachesEnabled() { return s_enabled; }
void SetLookupCachesEnabled(bool enabled) { s_enabled = enabled; }
