// The profile readers on arbitrary bytes: a property file and a profile list.
// They may refuse the bytes, never crash; what they store writes back out.
#include <cstddef>
#include <cstdint>

#include "profile.h"
#include "profile/profileio.h"
#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Engine::cXML doc(reinterpret_cast<const char*>(data), size);
    Engine::readProfileValues(doc);
    (void)Engine::composeProfileProperties();
    Engine::cProfile::clearValues();

    Engine::sProfileList list;
    Engine::readProfileList(doc, list);
    (void)Engine::composeProfileList(list);
    return 0;
}
