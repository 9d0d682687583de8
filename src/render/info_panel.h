// The info panel (info_panel.cpp): the engine's diagnostic and settings screen.
#pragma once
#include <cstdint>

struct Engine;

// Queues the panel for this frame while infoPanelShown is set.
int32_t QueueInfoPanel(Engine& e);
