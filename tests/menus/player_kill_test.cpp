// The program killed while it writes several player files in a row: when it
// creates a player (the list, the values, the event store) and when its start
// rewrites the list. After every kill the next start reads every player
// whole, and each player's values and events are its own.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/kill_writer.h"
#include "common/whole_players.h"
#include "events_fixture.h"
#include "menus/eventkinds.h"
#include "menus/profileswitch.h"

using namespace eventstest;
using Engine::cProfile;

namespace {

/** A value each earlier player keeps under its own name. */
constexpr const char* kOwnerKey = "kill_test_owner";
const std::string kOwnerEvent = "owner:";

class PlayerKill : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        startProgram();
        for (int i = 0; i < 6; ++i) {
            const std::string name = "earlier player " + std::to_string(i);
            ASSERT_TRUE(::createPlayer(name, i % 2));
            cProfile::setString(kOwnerKey, name);
            events().queueEventChange(new cSimpleMessageEventInfo(kOwnerEvent + name), cEventManager::kChangeAdded);
            events().flushEventChanges();
            state().saveGame();
            m_earlier.push_back(name);
        }
    }

    /** A start after a kill: nothing is saved on the way out; the start, then its first frame. */
    void startAfterKill()
    {
        m_gameState.reset();
        if (cProfile* profile = cProfile::s_instance)
            profile->setSaveSuppressed(true);
        stopProgram();
        stopEvents();
        startEvents();
        startProgram();
        events().flushEventChanges();
    }

    /**
     * The start after a kill; every player whole on disk, the earlier ones
     * all listed; then each earlier player and each new one opened as the
     * profiles dialog opens one, with its own values and events only.
     */
    void expectEveryPlayerAfterKill()
    {
        ++m_kills;
        startAfterKill();
        const auto players = testing_io::expectEveryPlayerWhole(*m_files, cProfile::getProfilesFolder());
        for (const std::string& name : m_earlier)
            EXPECT_EQ(players.count(name), 1u) << name << " is listed";
        for (const auto& entry : players) {
            const std::string& name = entry.first;
            SCOPED_TRACE(name);
            const bool earlier = std::find(m_earlier.begin(), m_earlier.end(), name) != m_earlier.end();
            // A player made before an earlier kill was opened then; its files are checked above.
            if (!earlier && !m_opened.insert(name).second)
                continue;
            ASSERT_TRUE(replaceCurrentProfile(name));
            state().load();
            events().flushEventChanges();
            EXPECT_TRUE(cProfile::getDamagedPlayer().empty());
            EXPECT_EQ(cProfile::getString(kOwnerKey, ""), earlier ? name : "");
            std::vector<std::string> owners;
            for (const auto& event : events().getEvents()) {
                const std::string& eventName = event.second->getUniqueName();
                if (eventName.compare(0, kOwnerEvent.size(), kOwnerEvent) == 0)
                    owners.push_back(eventName.substr(kOwnerEvent.size()));
            }
            EXPECT_EQ(owners, earlier ? std::vector<std::string>{name} : std::vector<std::string>{});
        }
    }

    std::vector<std::string> m_earlier;
    std::set<std::string> m_opened;
    /** Kills so far: players created after different kills have different names. */
    int m_kills = 0;
};

TEST_F(PlayerKill, AKillWhileAPlayerIsCreatedLosesNoPlayer)
{
    testing_io::killWhileWriting(
        24, std::chrono::milliseconds(300), userPath("profiles"),
        [this](std::uint32_t n) {
            ::createPlayer("new player " + std::to_string(m_kills) + "." + std::to_string(n), static_cast<std::int32_t>(n % 2));
            // The next frame writes the new player's events.
            events().flushEventChanges();
        },
        [this] { expectEveryPlayerAfterKill(); });
}

TEST_F(PlayerKill, AKillWhileTheStartRewritesTheListLosesNoPlayer)
{
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(200), userPath("profiles"), [this](std::uint32_t) { startAfterKill(); },
        [this] { expectEveryPlayerAfterKill(); });
}

} // namespace
