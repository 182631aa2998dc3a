#pragma once

class gfxSprite;

/**
 * @file
 * The screen fade: one full-screen sprite drawn black with an alpha that
 * follows a fade level. The level runs from 0 (nothing drawn) to 1 (fully
 * covered); outside [0, 1] the fade is done. The sprite comes from
 * "common/fadeeffect.xml" at the first fade; without that file fades keep
 * their timing but draw nothing.
 */

extern float g_fadeLevel;
/** Level change per second: positive while fading out, negative while fading in. */
extern float g_fadeRate;
/** Alpha at full cover, set by fadeOut. */
extern float g_fadeMaxAlpha;
/** Loaded once and kept until exit. */
extern gfxSprite* g_fadeSprite;

/** Uncovers the screen over the duration; a fade-out in progress reverses from where it stands. */
void fadeIn(float duration);
/** Covers the screen up to the alpha over the duration; a fade-in in progress reverses from where it stands. */
void fadeOut(float duration, float maxAlpha);
/** Advances the level (no clamping). */
void updateFade(float dt);
/** The level has left [0, 1]. */
bool isFadeDone();
/** Rising fast and settling gently when fading out; falling gently at first when fading in. */
void renderFade();
/** Loads the sprite when there is none and the file exists. */
void loadFade();
/** Deletes the sprite (exit). */
void unloadFade();
