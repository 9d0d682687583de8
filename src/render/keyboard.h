// The keyboard poll (keyboard.cpp), once per rendered frame after it is presented.
#pragma once

struct Engine;

void PollKeyboard(Engine& e);
