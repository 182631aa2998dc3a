// The constants reader on an arbitrary "sys/constants.xml": every typed getter
// answers for every key the file holds and for keys it lacks, never crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/cconstants.h"
#include "engine/xml/memfiles.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "xmldocument.h"

namespace {

void readEveryType(Engine::cConstants& constants, const std::string& group, const std::string& key)
{
    std::wstring w;
    std::string s;
    Engine::cVector3 vector;
    Engine::cColor colour;
    float f = 0;
    uint32_t u = 0;
    int32_t i = 0;
    bool b = false;
    constants.getWString(group, key, w);
    constants.getString(group, key, s);
    constants.getVector3(group, key, vector);
    constants.getColor(group, key, colour);
    constants.getFloat(group, key, f, 1.5f);
    constants.getULong(group, key, u, 7);
    constants.getLong(group, key, i, -7);
    constants.getUInt(group, key, u, 3);
    constants.getInt(group, key, i, -3);
    constants.getBool(group, key, b, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::cMemFileManager files;
    files.add("sys/constants.xml", std::string(reinterpret_cast<const char*>(data), size));
    Engine::cResourceManager resources;
    Engine::cConstants constants("sys/constants.xml");

    // The same bytes parsed once more name the groups and keys to ask for.
    const Engine::cXML document(reinterpret_cast<const char*>(data), size);
    Engine::XmlChildren::const_iterator child;
    document.getNamedBegin(child);
    for (size_t n = 0, count = document.getNamedCount(); n < count; ++n, ++child)
        for (const auto& attribute : child->second->getAttributes())
            readEveryType(constants, child->first, toString(attribute.first));
    readEveryType(constants, "game", "no such key");
    return 0;
}
