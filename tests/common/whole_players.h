#pragma once
// The players' files as the program's start finds them, checked file by
// file: for tests that kill the program while it writes several of them in a
// row.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filemanager.h"
#include "profile.h"
#include "profile/profileio.h"
#include "profile/profilelist.h"
#include "xmldocument.h"

namespace testing_io {

inline std::string lowerAscii(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

/**
 * The player list read as the program's start reads it, from the list
 * itself (never its backup); every listed player's values and their backup,
 * when there, whole and naming that player, so that no player's files are
 * another's; every event store of a listed player whole; nothing set aside
 * as damaged; no file of a player the list on disk does not name (a
 * half-made one the start did not take back into the list).
 * Returns the list.
 */
inline std::map<std::string, std::uint32_t> expectEveryPlayerWhole(Engine::iFileManager& files, const std::string& folder)
{
    Engine::sProfileList list;
    EXPECT_EQ(Engine::readProfileListOf(files, folder, list, false), Engine::eProfileListSource::File)
        << "the list reads whole by itself";
    const std::string disk = lowerAscii(folder);
    for (const auto& [name, id] : list.headers) {
        SCOPED_TRACE(name);
        const std::string idText = Engine::cProfile::formatProfileId(id);
        for (const std::string& path : {disk + idText + ".xml", disk + idText + ".xml.backup"}) {
            std::string bytes;
            if (!files.isIndexed(path))
                continue;
            EXPECT_TRUE(Engine::readProfileFileBytes(files, path, bytes)) << path;
            const Engine::cXML values(bytes.data(), bytes.size());
            EXPECT_TRUE(values.lastError().empty()) << path << ": " << values.lastError();
            EXPECT_EQ(Engine::readProfileOwner(values), name) << path;
        }
        const std::string store = disk + idText + "_event_storage.xml";
        std::string bytes;
        if (files.isIndexed(store) && Engine::readProfileFileBytes(files, store, bytes)) {
            const Engine::cXML events(bytes.data(), bytes.size());
            EXPECT_TRUE(events.lastError().empty()) << store << ": " << events.lastError();
        }
    }
    std::set<std::uint32_t> listed;
    for (const auto& entry : list.headers)
        listed.insert(entry.second);
    std::vector<std::string> names;
    files.listUserFolder(disk, names);
    for (const std::string& name : names) {
        EXPECT_EQ(name.find(".damaged"), std::string::npos) << name << " was set aside";
        const std::uint32_t id = Engine::profileIdOfFile(name);
        EXPECT_TRUE(id == 0 || listed.count(id) != 0) << name << " is a file of a player the list does not name";
    }
    return list.headers;
}

} // namespace testing_io
