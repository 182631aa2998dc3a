#include "game/game.h"

float g_playStepScale = 1.0f;
