// The font reader on arbitrary bytes: it may refuse them, never crash; what it
// accepts answers every character without reading past its glyph table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resource/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Engine::cFont font("fuzz.fnt", data, size);
        Engine::GlyphRecord glyph;
        for (uint32_t c = 0; c < 0x10000; c += 7)
            (void)font.getGlyph(static_cast<uint16_t>(c), glyph);
    } catch (const std::string&) {
    }
    return 0;
}
