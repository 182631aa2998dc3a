#include "game/game.h"

#include "safeguards.h"

cGame* g_game = nullptr;
