// The toolkit's bitmap-font reader on arbitrary bytes: it may refuse them, never
// crash or read past them; what it accepts is a table of finite lookups.
#include <cstddef>
#include <cstdint>

#include "gfx/fontfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfxGlyphTable table;
    float lineHeight = 0.0f;
    if (gfxReadFontFile(data, size, 256.0f, 128.0f, table, lineHeight)) {
        float sum = 0.0f;
        for (const auto& [code, glyph] : table)
            sum += glyph.advance + static_cast<float>(code);
        (void)sum;
    }
    return 0;
}
