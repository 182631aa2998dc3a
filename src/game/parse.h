#pragma once

#include <cstdint>
#include <string>

#include "vector2.h"

/**
 * @file
 * Reading the values of unit, tower and effect descriptions from an
 * attribute's wide text. Numbers are in the classic "C" form. An empty text,
 * or one that does not start with a readable value, leaves the target as it
 * was, so a caller sets the default first; each returns whether it wrote.
 */

bool parseInt(std::int32_t& target, const std::wstring& text);
bool parseUInt(std::uint32_t& target, const std::wstring& text);
bool parseFloat(float& target, const std::wstring& text);
/** Two floats with exactly one separator character between them; a missing second one leaves y. */
bool parseVector(Engine::cVector2& target, const std::wstring& text);
/** The first blank-separated word, as UTF-8. */
bool parseWord(std::string& target, const std::wstring& text);
/**
 * Hexadecimal colour into a packed ARGB value: fewer than 7 characters are
 * RRGGBB and keep the target's alpha byte, longer ones are AARRGGBB.
 */
bool parseColor(std::uint32_t& target, const std::wstring& text);
