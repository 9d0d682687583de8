// One frame of the whole game, by game mode.
#pragma once
#include <cstdint>

struct Engine;

void GameFrame(Engine& e);

// The quality follows the frame rate when AQuality is on; 0 while the info panel shows.
// StepCamera glides the camera by its pending moves and keeps it within its limits.
int32_t AdjustQuality(Engine& e);
int32_t StepCamera(Engine& e);
