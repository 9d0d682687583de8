// A lost device (device_check.cpp): nothing is drawn while it is lost; once it can be
// reset it gets the present parameters of start-up again.
#pragma once
#include <cstdint>

struct Engine;

int32_t CheckDevice(Engine& e);
