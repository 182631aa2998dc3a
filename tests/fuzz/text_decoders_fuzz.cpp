// Feeds arbitrary bytes to the text decoders and length-prefixed readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "textutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    const std::wstring text = Engine::decodeUtf8(chars, static_cast<int32_t>(size > 0x7FFFFFFF ? 0 : size));
    // What the decoder produces is always valid: it survives UTF-16 both ways.
    const std::u16string units = Engine::toUtf16(text);
    if (Engine::fromUtf16(units.data(), units.size()) != text)
        std::abort();
    Engine::encodeUtf8(text.data(), text.size());

    std::string narrow;
    std::wstring wide;
    size_t at = 0;
    while (at < size) {
        const size_t used = Engine::readStringFromMemory(data + at, size - at, narrow);
        const size_t usedWide = Engine::readWideStringFromMemory(data + at, size - at, wide);
        if (used > size - at || usedWide > size - at)
            std::abort();
        at += used > 0 ? used : 1;
    }
    Engine::xmlUnescape(narrow);
    return 0;
}
