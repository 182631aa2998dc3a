// Reading and writing the profile files' bytes and "profiles.xml".
#include "profile/profileio.h"

#include <charconv>
#include <memory>
#include <set>

#include "file.h"
#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "textutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace Engine {

namespace {

// Starts null, so writeProfileFile uses writeTextFile until setProfileWriter installs another
// writer.
tProfileWriter g_writer = nullptr;

// A uint32_t needs at most ten digits, so the 16-character buffer always holds the result and
// to_chars cannot fail here; for example, 4294967295 becomes "4294967295".
std::string decimal(uint32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

// Fields are overwritten, but headers and removing are only added to and are never cleared here.
// The caller empties them first if it wants the file's entries alone.
void readProfileList(const iXML& root, sProfileList& list, const std::set<uint32_t>* removable)
{
    list.nextId = xmlValueULong(root.getAttribute(L"NextID"));
    list.currentUser = toString(root.getAttribute(L"CurrentUser"));
    const std::wstring& playing = root.getAttribute(L"NowPlaying");
    if (!playing.empty())
        list.nowPlaying = xmlValueInt(playing) != 0;
    // Ids in decimal separated by spaces; anything else in the text is skipped.
    const std::string removing = toString(root.getAttribute(L"Removing"));
    // Each pass parses the digits at `at`, then moves past the next space. "12 x 7" gives 12 and
    // 7. "12x 7" also gives 12, because from_chars stops at the x. A double space costs one empty
    // pass.
    for (size_t at = 0; at < removing.size();) {
        uint32_t id = 0;
        const auto result = std::from_chars(removing.data() + at, removing.data() + removing.size(), id);
        if (result.ec == std::errc() && id != 0 && (removable == nullptr || removable->count(id) != 0))
            list.removing.insert(list.removing.end(), id);
        const size_t next = removing.find(' ', at);
        at = next == std::string::npos ? removing.size() : next + 1;
    }
    iXML* child = nullptr;
    // getChildAt returns false past the last child. emplace leaves an earlier entry of the same
    // name untouched.
    for (size_t i = 0; root.getChildAt(i, child); ++i)
        list.headers.emplace(toString(child->getAttribute(L"Name")), xmlValueULong(child->getAttribute(L"ID")));
}

// Attributes come out in a fixed order. Removing is written only when non-empty, and entries
// follow the map's name order.
std::string composeProfileList(const sProfileList& list)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles ";
    text += "NextID=\"" + decimal(list.nextId) + "\" ";
    text += "CurrentUser=\"" + xmlEscape(list.currentUser) + "\" ";
    text += std::string("NowPlaying=\"") + (list.nowPlaying ? "1" : "0") + "\" ";
    if (!list.removing.empty()) {
        std::string ids;
        for (const uint32_t id : list.removing)
            ids += (ids.empty() ? "" : " ") + decimal(id);
        text += "Removing=\"" + ids + "\" ";
    }
    text += ">\n";
    for (const auto& [name, id] : list.headers)
        text += "<Profile Name=\"" + xmlEscape(name) + "\" ID=\"" + decimal(id) + "\" />\n";
    text += "</Profiles>";
    // The round trip through wide text makes any stray byte a valid UTF-8 character.
    return toString(toWString(text));
}

// Fails at the first child with an empty name, an id of 0, or a name or id already seen. A root
// with no children passes.
bool isSoundProfileList(const iXML& root)
{
    std::set<std::string> names;
    std::set<uint32_t> ids;
    iXML* child = nullptr;
    for (size_t i = 0; root.getChildAt(i, child); ++i) {
        const std::wstring& name = child->getAttribute(L"Name");
        const uint32_t id = xmlValueULong(child->getAttribute(L"ID"));
        if (name.empty() || id == 0 || !names.insert(toString(name)).second || !ids.insert(id).second)
            return false;
    }
    return true;
}

void forgetProfileFile(const std::string& path)
{
    // With no resource manager instance this does nothing.
    if (iResourceManager* resources = iResourceManager::instance())
        resources->forgetResource(path);
}

bool readProfileFileBytes(iFileManager& files, const std::string& name, std::string& out)
{
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> file;
    // A file that vanished since the folder was scanned makes the stream throw.
    try {
        file.reset(files.open(name, access));
    } catch (...) {
        trace("(EE) Profile file '%s' could not be opened.", name.c_str());
        return false;
    }
    if (!file)
        return false;
    // A negative size or one above kMaxProfileFileSize (16 MiB) is refused before any allocation.
    const int32_t size = file->getSize();
    if (size < 0 || static_cast<uint32_t>(size) > kMaxProfileFileSize)
        return false;
    // out is resized before the read. On a failed or short read, out keeps the zero-filled or
    // partly read bytes while the function returns false.
    out.assign(static_cast<size_t>(size), '\0');
    file->seek(0, 0);
    // An empty file skips the read; got is 0, which matches size 0, so the result is true with an
    // empty out.
    const int32_t got = size > 0 ? file->read(out.data(), static_cast<uint32_t>(size)) : 0;
    if (got != size)
        return false;
    return true;
}

// Passing null sends later writes back to writeTextFile.
void setProfileWriter(tProfileWriter writer)
{
    g_writer = writer;
}

bool writeProfileFile(iFileManager& files, const std::string& name, const std::string& text)
{
    // Saves run from destructors too: a refused write is reported, never thrown on.
    try {
        // Either writer reports the bytes written. Anything short of the whole text counts as a
        // failure and is traced.
        const uint32_t written = g_writer != nullptr ? g_writer(files, name, text) : writeTextFile(files, name, text);
        if (written == text.size())
            return true;
        trace("(EE) Profile file '%s' could not be written.", name.c_str());
    } catch (...) {
        trace("(EE) Profile file '%s' could not be opened for writing.", name.c_str());
    }
    return false;
}

} // namespace Engine
