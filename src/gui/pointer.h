#pragma once

#include <cstdint>

#include "vector2.h"

/**
 * @file
 * The pointer as the game sees it: a per-frame snapshot over the engine's
 * input with one "consumed" flag per pointer index, so that the first widget
 * that takes a press hides it from the ones after it for the rest of the frame.
 * Indexes 9 and above share the last flag.
 */

/** Marks the pointer as taken for the rest of the frame. */
void consumePointer(std::uint32_t index);
bool isPointerConsumed(std::uint32_t index);
/** Whether the pointer is down; its virtual position into pos. False while pointer input is off. */
bool isPointerDown(std::uint32_t index, Engine::cVector2* pos = nullptr);
/** isPointerDown and not consumed this frame. */
bool isPointerDownUnconsumed(std::uint32_t index, Engine::cVector2* pos = nullptr);
/**
 * True in the first frame after the pointer's down-and-unconsumed state
 * changed (a press or a release). The first query of an index starts tracking
 * it and answers false.
 */
bool isPointerPressedOnce(std::uint32_t index);
/** The left button is held. False while pointer input is off. */
bool getPointerState();
/** Pointer input on or off; the program starts with it on. */
void setPointerInputEnabled(bool enabled);

/** Start of a frame's update: clears the consumed flags and refreshes the tracked indexes. */
void updatePointerSnapshot();
/** Forgets every tracked index (the window lost the focus). */
void clearPointerCache();
