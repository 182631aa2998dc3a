// The atlas list and its atlas maps from outside data. The input holds
// "atlases.xml", then, after a line "#--", the map "map.xml" that its entries
// may name. Every listed name answers, whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/xml/memfiles.h"
#include "parts.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "xmldocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzzparts::split(data, size, 2);
    test::cMemFileManager files;
    files.add("atlases.xml", parts[0]);
    files.add("map.xml", parts[1]);
    Engine::cResourceManager resources;

    const auto& atlases = resources.getAtlasNames();
    for (const std::string& atlas : atlases) {
        (void)resources.isAtlasName(atlas);
        (void)resources.isAtlasTexture(atlas);
    }
    // Every sub-texture the map names points at an atlas of the list.
    const Engine::cXML map(parts[1].data(), parts[1].size());
    Engine::XmlChildren::const_iterator entry;
    map.getNamedBegin(entry);
    for (size_t i = 0, n = map.getNamedCount(); i < n; ++i, ++entry) {
        const std::string name = toString(entry->second->getAttribute(L"Name"));
        if (!resources.isAtlasTexture(name))
            continue;
        const Engine::SubTextureInfo& info = resources.getAtlasTextureInfo(name);
        if (info.atlasIndex < 0 || static_cast<size_t>(info.atlasIndex) >= atlases.size())
            std::abort();
    }
    return 0;
}
