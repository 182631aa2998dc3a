#include "game/game.h"

#include "safeguards.h"

cGame* g_game = nullptr;
float g_playStepScale = 1.0f;
