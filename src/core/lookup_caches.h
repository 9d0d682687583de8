// The switch over the engine's lookup caches and indexes: the memo of the fragments found
// in an action string, the per-slot summaries of mesh parts, the texture names looked up
// while a frame is drawn, and the other shortcuts that stand in for a literal loop. None
// of them changes anything observable; the switch exists so that a test can run the same
// scenario with them and without them (every loop taken literally) and compare the
// results byte for byte. On unless turned off.
#pragma once

extern bool g_lookupCachesEnabled;  // read through LookupCachesEnabled

inline bool LookupCachesEnabled() { return g_lookupCachesEnabled; }
void SetLookupCachesEnabled(bool enabled);
