// A program killed at any moment of a profile save: the player list, its
// backup, the property file and its backup are each the old or the new file,
// whole; the profile opens with all its players and its values.
#include <string>

#include "common/kill_writer.h"
#include "filemanager.h"
#include "profile/profileio.h"
#include "profile_fixture.h"
#include "xmldocument.h"

using Engine::cProfile;
using namespace profiletest;

namespace {

constexpr size_t kPayload = 100000;
constexpr size_t kPlayers = 400;

std::string payload(std::uint32_t round) { return std::string(kPayload, static_cast<char>('a' + round % 26)); }

bool wholePayload(const std::string& text)
{
    return text.size() == kPayload && text.find_first_not_of(text.front()) == std::string::npos;
}

class ProfileKill : public ProfileFiles {
protected:
    /** A file as the program reads it, which must be a whole XML document; "<missing>" when it is not there. */
    std::string wholeDocument(const std::string& name, size_t& children)
    {
        children = 0;
        const std::string text = readUser(name);
        if (text == "<missing>")
            return text;
        const Engine::cXML doc(text.data(), text.size());
        EXPECT_TRUE(doc.lastError().empty()) << name << ": " << doc.lastError();
        Engine::iXML* child = nullptr;
        while (doc.getChildAt(children, child))
            ++children;
        return text;
    }
};

} // namespace

TEST_F(ProfileKill, AKillAtAnyMomentOfASaveLeavesEveryFileWhole)
{
    // A long list, written as the program writes it, and a profile with a large value.
    Engine::sProfileList list;
    list.currentUser = "Player";
    for (size_t i = 0; i < kPlayers; ++i)
        list.headers.emplace("player number " + std::to_string(i) + std::string(60, 'x'), static_cast<uint32_t>(i + 2));
    list.headers.emplace("Player", 1);
    list.nextId = static_cast<uint32_t>(kPlayers + 2);
    Engine::writeProfileFile(*m_files, "Profiles/profiles.xml", Engine::composeProfileList(list));
    {
        cProfile profile("Player");
        cProfile::setString("payload", payload(0));
    }
    restartFiles();

    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(200), userPath("profiles"),
        [](std::uint32_t round) {
            static cProfile* profile = new cProfile("Player");
            cProfile::setString("payload", payload(round));
            profile->save();
        },
        [&] {
            startFiles();
            size_t entries = 0;
            for (const char* name : {"profiles/profiles.xml", "profiles/profiles.xml.backup"}) {
                const std::string text = wholeDocument(name, entries);
                if (text != "<missing>") {
                    EXPECT_EQ(entries, kPlayers + 1) << name;
                }
            }
            EXPECT_NE(readUser("profiles/profiles.xml"), "<missing>");
            for (const char* name : {"profiles/00000001.xml", "profiles/00000001.xml.backup"}) {
                if (wholeDocument(name, entries) == "<missing>")
                    continue;
                cProfile::clearValues();
                const std::string text = readUser(name);
                Engine::readProfileValues(Engine::cXML(text.data(), text.size()));
                EXPECT_TRUE(wholePayload(cProfile::getString("payload", ""))) << name;
            }
            cProfile::clearValues();
            cProfile profile("Player");
            profile.setSaveSuppressed(true);
            std::vector<std::string> names;
            profile.getProfileNames(names);
            EXPECT_EQ(names.size(), kPlayers + 1);
            EXPECT_TRUE(wholePayload(cProfile::getString("payload", "")));
            EXPECT_TRUE(cProfile::getDamagedPlayer().empty());
        });
}
