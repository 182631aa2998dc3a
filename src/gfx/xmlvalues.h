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
 * The text forms of drawable and widget XML: pairs are two numbers with
 * exactly one separator character between them, booleans are integer text,
 * colours hexadecimal. Every reader leaves its output alone when the
 * attribute is absent or empty and returns whether it read one.
 */

/** The attribute's text, empty when absent. */
const std::wstring& gfxAttribute(const Engine::iXML& node, const wchar_t* name);
bool gfxReadFloat(const Engine::iXML& node, const wchar_t* name, float& out);
bool gfxReadInt(const Engine::iXML& node, const wchar_t* name, std::int32_t& out);
bool gfxReadUInt(const Engine::iXML& node, const wchar_t* name, std::uint32_t& out);
/** Integer text, non-zero meaning true. */
bool gfxReadBool(const Engine::iXML& node, const wchar_t* name, bool& out);
bool gfxReadVector(const Engine::iXML& node, const wchar_t* name, Engine::cVector2& out);
bool gfxReadIntPair(const Engine::iXML& node, const wchar_t* name, gfxIntPair& out);
/** Four numbers (x, y, width, height), each followed by one separator; the rectangle stops being empty. */
bool gfxReadRect(const Engine::iXML& node, const wchar_t* name, gfxRect& out);
/** The narrow (UTF-8) text of the attribute. */
bool gfxReadString(const Engine::iXML& node, const wchar_t* name, std::string& out);

/**
 * A hexadecimal colour: fewer than 7 characters are RRGGBB with the given
 * alpha (0..1), more are AARRGGBB. Packed A8R8G8B8 from float components
 * (1 or more gives 255, 0 or less gives 0, else x 255 + 0.5 truncated).
 */
std::uint32_t gfxParseColor(const std::wstring& text, float alpha);
