// One rendered frame (render_frame.cpp): the queues drawn, emptied, presented.
#pragma once
#include <cstdint>

struct Engine;

int32_t RenderFrame(Engine& e);
