#pragma once

/**
 * @file
 * The first-frame set-up and the staged creation of the game's long-lived
 * objects: one small step per call while the splash shows, so that no frame
 * carries all of them.
 */

/** Prepares the renderer for the window's size, creates the progress bar and the splash, and enters mode 0. */
void initScreens();
/** Runs the next creation step; true once every object exists (the counter then starts again). */
bool createScreens();

namespace Engine {
class iXML;
}

/**
 * The entry under the node's "worlds" whose "world_number" is the number;
 * null for a null node, without a game state, without "worlds" or a match.
 */
Engine::iXML* getWorldInfo(const Engine::iXML* node, const int& worldNumber);
/** getWorldInfo for the number of the game state's current world; null without a game state. */
Engine::iXML* getCurrentWorldInfo(const Engine::iXML* node);
