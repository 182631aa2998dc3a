// "atlases.xml" with its atlas maps, and the resource log with its replay.
#include "resource/resourcemanager.h"

#include <cwctype>
#include <memory>

#include "file.h"
#include "filemanager.h"
#include "narrowstring.h"
#include "textconv.h"
#include "textutil.h"
#include "trace.h"
#include "xml.h"

namespace Engine {

namespace {

// Lower-cased, forward slashes, as the atlas files are matched by name.
std::string atlasFileName(const std::wstring& text)
{
    // Example: L"Data\\UI\\Main.PNG" becomes "data/ui/main.png"; the text is lower-cased again
    // after narrowing.
    std::wstring wide = text;
    for (wchar_t& c : wide)
        c = c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    std::string narrow = toString(wide);
    return stringToLower(narrow);
}

// A decimal kind number; false for empty or other text.
bool parseKind(const std::wstring& text, int32_t& kind)
{
    // At most nine characters, so even nine digits stay below the int32 limit.
    if (text.empty() || text.size() > 9)
        return false;
    size_t i = text[0] == L'-' ? 1 : 0;
    // A lone minus sign has no digits and is rejected.
    if (i == text.size())
        return false;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    // Example: "-12" accumulates 12 and is negated to -12.
    kind = text[0] == L'-' ? -value : value;
    return true;
}

} // namespace

void cResourceManager::loadAtlases()
{
    iFileManager* files = iFileManager::s_instance;
    // Without a file manager, or without atlases.xml in its index, no atlas is known.
    if (files == nullptr || !files->isIndexed("atlases.xml"))
        return;
    const iXML* atlases = getXML("atlases.xml");
    if (atlases == nullptr)
        return;
    for (size_t i = 0, n = atlases->getNamedCount(); i < n; ++i) {
        iXML* entry = nullptr;
        if (!atlases->getChildAt(i, entry))
            continue;
        const std::string path = atlasFileName(entry->getAttribute(L"Path"));
        if (path.empty()) {
            trace("(WW) atlases.xml: entry %d has no Path", static_cast<int>(i));
            continue;
        }
        // The map's sub-textures store this atlas's position in m_atlas_names, so the name is
        // pushed before the map loads.
        m_atlas_names.push_back(path);
        const std::string map = toString(entry->getAttribute(L"Map"));
        if (!map.empty())
            loadAtlasMap(map, static_cast<int32_t>(m_atlas_names.size() - 1));
    }
    // A sub-texture named like an atlas image would stand for itself.
    for (const std::string& atlas : m_atlas_names) {
        if (m_subTextures.erase(atlas) != 0)
            trace("(EE) atlas sub-texture names an atlas image: %s", atlas.c_str());
    }
}

void cResourceManager::loadAtlasMap(const std::string& mapName, int32_t atlasIndex)
{
    const iXML* map = getXML(mapName);
    if (map == nullptr)
        return;
    XmlChildren::const_iterator it;
    map->getNamedBegin(it);
    // The iterator and the counter advance together; the count bounds the walk.
    for (size_t i = 0, n = map->getNamedCount(); i < n; ++i, ++it) {
        const iXML* entry = it->second;
        const std::string name = atlasFileName(entry->getAttribute(L"Name"));
        if (name.empty())
            continue;
        const cVector2 pos = xmlValueVector2(entry->getAttribute(L"Pos"));
        const cVector2 size = xmlValueVector2(entry->getAttribute(L"Size"));
        // The sub-texture keeps the atlas's index rather than its name; getTextureResource turns
        // it back into the atlas file.
        m_subTextures.emplace(name, SubTextureInfo{atlasIndex, pos.x, pos.y, size.x, size.y});
    }
}

bool cResourceManager::saveResourceLog(const std::string& fileName)
{
    // The declaration names UTF-16, and the text is converted to UTF-16 units before writing.
    std::wstring log = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
    for (const auto& entry : m_names) {
        log += L"<Tag Path=\"";
        log += xmlEscape(toWString(entry.first));
        log += L"\" Type=\"" + std::to_wstring(entry.second->getType()) + L"\" />\n";
    }
    log += L"</ResourceLog>";
    iFileManager* files = iFileManager::s_instance;
    std::unique_ptr<iFile> file(files != nullptr ? files->openForWrite(fileName, true) : nullptr);
    if (!file) {
        trace("(EE) Cannot write the resource log %s", fileName.c_str());
        return false;
    }
    const std::u16string units = toUtf16(log);
    // The count is compared with two bytes per UTF-16 unit.
    const bool written = writeWideCharsToFile(*file, units.data(), static_cast<uint32_t>(units.size())) ==
                         units.size() * 2;
    // commit runs even after a short write; either failure gives false.
    return file->commit() && written;
}

// Replays a saved log. Entries from first up to end are loaded by kind, and the reference each
// load returns is released at once, so the resource is registered without being held.
void cResourceManager::loadResourceList(const iXML* list, uint32_t first, uint32_t end)
{
    if (list == nullptr)
        return;
    for (uint32_t i = first; i < end; ++i) {
        iXML* entry = nullptr;
        if (!list->getChildAt(i, entry))
            continue;
        int32_t kind = 0;
        // Non-numeric types, negative kinds and kinds above kResourceAnimation are skipped.
        if (!parseKind(entry->getAttribute(L"Type"), kind) || kind < 0 || kind > kResourceAnimation)
            continue;
        iResource* resource = getByKind(toString(entry->getAttribute(L"Path")), kind);
        if (resource != nullptr)
            resource->release();
    }
}

} // namespace Engine
