#pragma once

// Assembler of vertex-shader text (versions 1.0 and 1.1) into the token stream of ".vsh" files.

#include <cstdint>
#include <string>
#include <vector>

namespace vsasm {

/**
 * Assembles text such as
 *   vs.1.1
 *   m4x4 oPos, v0, c0     ; comments after ';' or '//'
 *   mov oD0, v5
 *   mov oT0.xy, v7
 * into tokens ending with the end token. False with "line N: reason" on an error.
 */
bool assemble(const std::string& text, std::vector<std::uint32_t>& tokens, std::string& error);

/** The tokens as little-endian bytes (the file's contents). */
std::vector<std::uint8_t> toBytes(const std::vector<std::uint32_t>& tokens);

} // namespace vsasm
