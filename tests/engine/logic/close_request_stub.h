#pragma once

/** How often the engine asked the game to close since the last reset. */
int closeRequests();
void resetCloseRequests();
