#include "app/gamestate.h"

cGameState* g_gameState = nullptr;
