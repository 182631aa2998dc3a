#pragma once

#include <cstdint>
#include <string>

#include "gfx/types.h"
#include "vector2.h"

namespace Engine {
class iXML;
}

/**
 * @file
 * Text and number conversions, the anchor conversion against a box, and the
 * hours:minutes:seconds text of a time span. None of them keeps state.
 */

/** The number in decimal: a minus sign for negatives, no leading zeros. */
std::wstring intToWString(std::int32_t value);
/** The UTF-8 text as wide text, whatever its length; null gives an empty text. */
std::wstring charsToWString(const char* text);

/**
 * Converts (x, y), measured as the anchor mode says, into a point of the box
 * with that centre and size (halves of the size are taken as floats):
 * 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre, 5 top
 * middle, 6 right middle, 7 bottom middle, 8 left middle; distances from a
 * right or bottom edge grow towards the inside. Modes outside 0..8 leave the
 * point. The renderer's view offset is then added in every mode, so that
 * anchored points stay put on screen while the camera moves.
 */
void applyAnchor(const std::int32_t& mode, const Engine::cVector2& centre, const gfxIntPair& size, float& x, float& y);
/** applyAnchor against the current virtual screen. */
void applyScreenAnchor(const std::int32_t& mode, float& x, float& y);

/** The world node's "path" attribute as UTF-8; empty for a null node. */
std::string getWorldFilePath(const Engine::iXML* world);

/**
 * "HH:MM:SS" for a number of seconds (truncated to whole seconds); each part
 * is written with at least two digits, hours with as many as they need.
 */
std::string formatTimeHMS(float seconds);
std::wstring formatTimeHMSWide(float seconds);
