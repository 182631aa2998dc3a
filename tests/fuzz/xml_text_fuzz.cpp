// The XML text reader on arbitrary bytes: it may refuse them, never crash.
#include <cstddef>
#include <cstdint>

#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A leading '>' selects the binary reader, which has its own target.
    if (size > 0 && data[0] == '>')
        return 0;
    Engine::cXML doc(reinterpret_cast<const char*>(data), size);
    (void)doc.toXmlText();
    return 0;
}
