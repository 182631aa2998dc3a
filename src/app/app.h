#pragma once

#include <cstdint>

/** The game's init callback: registers the frame handlers with the logic. Returns true. */
bool appInit(void* context);
/** The game's shutdown callback: suspends the logic and releases the game. Returns true. */
bool appShutdown(void* context);

/** Draws one frame of the game (the logic presents it afterwards). */
void onRender();
/** Advances the game by one frame step in seconds; runs on paused frames too. */
void onUpdate(float step);
/** The logic was paused or resumed. */
void onPause(bool paused);
/** The character handler: units 14 and 27 raise the back request, any other clears it. */
bool onKey(uint16_t unit, void* instance);
/** True while a back request is raised. */
bool isBackRequested();

/** Asks the player whether to leave; until the exit dialog exists, leaves at once. */
void showExitConfirmation();
