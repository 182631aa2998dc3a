// The binary XML reader on arbitrary bytes: every count is checked against
// the data, so it may refuse them, never crash or over-allocate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(1, '>');
    bytes.append(reinterpret_cast<const char*>(data), size);
    Engine::cXML doc(bytes.data(), bytes.size());
    (void)doc.toBinary();
    return 0;
}
