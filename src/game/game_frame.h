// One frame of the whole game, by game mode.
#pragma once

void GameFrame();
