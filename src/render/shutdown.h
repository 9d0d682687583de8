// Shut-down (shutdown.cpp): every device resource goes back, each group logged.
#pragma once
#include <cstdint>

struct Engine;

int32_t ShutDown(Engine& e);
