#pragma once

/**
 * @file
 * The first-frame set-up and the staged creation of the game's long-lived
 * objects: one small step per call while the splash shows, so that no frame
 * carries all of them.
 */

/** Prepares the renderer for the window's size, creates the progress bar and the splash, and enters mode 0. */
void initScreens();
/**
 * Runs the next of the sixteen creation steps; true once every object exists
 * (the counter then starts again, and a further call answers true at once).
 * A step that fails leaves its object missing and the next step runs anyway.
 */
bool createScreens();
/** Sizes the renderer to the window; its result. */
bool prepareRenderer();
/** Deletes the renderer and prepares a new one; true. */
bool resetRenderer();
