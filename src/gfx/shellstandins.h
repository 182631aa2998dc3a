#pragma once

#include "vector2.h"

namespace PfxParticles {
class IPfxParticleLibrary;
}

/**
 * @file
 * Stand-ins for the application shell's services that the toolkit uses and
 * that the shell does not offer yet: pointer input as the game sees it and
 * the particle library of the effects manager. The shell replaces this file.
 */

/** True while the pointer is down (only index 0, the left button, ever is); its virtual position into pos. */
bool isPointerDown(int index, Engine::cVector2* pos = nullptr);
/** Flags the pointer as consumed for the rest of the frame (indexes 9 and above share one flag). */
void consumePointer(int index);
/** isPointerDown and not consumed this frame. */
bool isPointerDownUnconsumed(int index, Engine::cVector2* pos = nullptr);
/** Whether the down-and-unconsumed state changed since the previous frame; the first query records and answers false. */
bool isPointerPressedOnce(int index);

/** Feeds the stand-in: the pointer's state as the window reports it. */
void standinSetPointer(bool down, const Engine::cVector2& pos);
/** Starts a frame: clears the consumed flags and refreshes the per-pointer records. */
void standinBeginPointerFrame();
/** Switches pointer input off (every query answers false) or on. */
void standinEnablePointer(bool enabled);

/** The particle library whose queued quads the renderer flushes first; null while there is no effects manager. */
PfxParticles::IPfxParticleLibrary* getEffectsParticleLibrary();
void standinSetEffectsParticleLibrary(PfxParticles::IPfxParticleLibrary* library);
