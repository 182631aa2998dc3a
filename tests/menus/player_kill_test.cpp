// The program killed while it writes several player files in a row: when it
// creates a player (the list, the values, the event store) and when its start
// rewrites the list. After every kill the next start reads every player
// whole, each player's values and events are its own, and no file is left of
// a player the list does not name (a creation killed before the list named
// its player leaves such files).
//
// A creation is also killed before each of its file operations in turn (every
// rename that puts a written file in place and every deletion), and once all
// of them are done: the players who existed stay whole, the current player is
// a listed one, and the player being created is either absent, the previous
// player still current, or there whole with the difficulty chosen (current,
// or taken back from its own files by the next start). Killed during the
// very first creation, the next start finds that player or no file at all.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/kill_writer.h"
#include "app/profilekeys.h"
#include "common/whole_players.h"
#include "events_fixture.h"
#include "menus/eventkinds.h"
#include "menus/profileswitch.h"

using namespace eventstest;
using Engine::cProfile;

namespace fileops {

/**
 * Counts the calls that replace or delete a file while armed (in a forked
 * child only); the call of index `stopAt` waits for the kill instead of
 * running, after telling the parent through `signal`.
 */
int g_stopAt = -1;
int g_count = 0;
int g_signal = -1;

/** Tells the parent where the child stands (2: at an operation, 3: done), then waits for the kill. */
[[noreturn]] void waitForKill(char where)
{
    (void)!::write(g_signal, &where, 1);
    for (;;)
        ::pause();
}

void beforeOperation()
{
    if (g_stopAt >= 0 && g_count++ == g_stopAt)
        waitForKill(2);
}

template <class Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace fileops

// Every file the program puts in place is renamed over its target, and every
// file it deletes is removed: these two calls are where the disk changes.
extern "C" int rename(const char* from, const char* to)
{
    static const auto next = fileops::real<int (*)(const char*, const char*)>("rename");
    fileops::beforeOperation();
    return next(from, to);
}

extern "C" int remove(const char* path)
{
    static const auto next = fileops::real<int (*)(const char*)>("remove");
    fileops::beforeOperation();
    return next(path);
}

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
            ASSERT_EQ(::createPlayer(name, i % 2), ePlayerCreation::Created);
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
        expectEveryPlayerOwnsItsFiles(testing_io::expectEveryPlayerWhole(*m_files, cProfile::getProfilesFolder()));
    }

    void expectEveryPlayerOwnsItsFiles(const std::map<std::string, std::uint32_t>& players)
    {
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

    /** One creation as the create-profile dialog makes it, then the frame that writes its events. */
    void createHardPlayer(const std::string& name)
    {
        ::createPlayer(name, 1);
        events().flushEventChanges();
    }

    /**
     * Kills a creation before each of its file operations in turn, then once
     * all of them are done; after each kill the next start finds every player
     * whole, the current player listed, and the player being created either
     * absent, the previous player still current, or there whole with the
     * difficulty chosen: current, or taken back from its own files by the
     * start while the previous player stays current. Before each round
     * `beforeRound` runs; when it answers true, the players of the rounds
     * before are gone. Returns the number of file operations.
     */
    int killBeforeEachFileOperation(const std::function<bool()>& beforeRound)
    {
        std::set<std::string> created;
        bool finished = false;
        int at = 0;
        // Round `at` kills the creation before its file operation of that index;
        // the first round whose creation runs out of operations kills it done.
        for (; !finished && at < 200; ++at) {
            SCOPED_TRACE("killed before file operation " + std::to_string(at));
            if (beforeRound())
                created.clear();
            const std::string previous = currentUser();
            const std::string name = "made at " + std::to_string(at);
            const char where = killCreationAt(name, at);
            if (where == 0)
                break;
            finished = where == 3;

            ++m_kills;
            startAfterKill();
            const auto players = listedAfterStart();
            for (const std::string& before : created)
                EXPECT_EQ(players.count(before), 1u) << before << ", created before, is listed";
            const std::string current = currentUser();
            EXPECT_EQ(players.count(current), current.empty() ? 0u : 1u) << "the current player '" << current << "' is listed";
            EXPECT_EQ(isProfilesFileMissing(), players.empty()) << "the game asks for a first player only when there is none";
            if (players.count(name) != 0) {
                EXPECT_TRUE(current == name || current == previous) << current;
                EXPECT_FALSE(current.empty());
                created.insert(name);
                EXPECT_TRUE(replaceCurrentProfile(name));
                state().load();
                EXPECT_EQ(state().m_complexity, 1) << name << " has the difficulty chosen";
            } else {
                EXPECT_EQ(current, previous) << "without the new player, the one who was playing still is";
            }
            EXPECT_TRUE(!finished || players.count(name) != 0) << "a creation left to end creates the player";
            expectEveryPlayerOwnsItsFiles(players);
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_TRUE(finished) << "a creation of " << at << " file operations or more";
        EXPECT_GT(at, 1) << "a creation changes files";
        return at - 1;
    }

    static std::string currentUser()
    {
        return cProfile::s_instance != nullptr ? cProfile::s_instance->getCurrentUser() : std::string();
    }

    /**
     * The players of the list the start wrote, each whole; with no list on
     * disk, no file of any player either: no trace of a creation.
     */
    std::map<std::string, std::uint32_t> listedAfterStart()
    {
        if (!cProfile::profilesFileExists()) {
            EXPECT_TRUE(Engine::profileIdsOnDisk(*m_files, "profiles/").empty()) << "files of a player no list names";
            return {};
        }
        return testing_io::expectEveryPlayerWhole(*m_files, cProfile::getProfilesFolder());
    }

    /** Runs a creation in a child killed before its file operation of that index: 2 when it got there, 3 when it ended first, 0 when neither. */
    char killCreationAt(const std::string& name, int at)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return 0;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return 0;
        if (child == 0) {
            try {
                ::close(ready[0]);
                fileops::g_signal = ready[1];
                fileops::g_stopAt = at;
                createHardPlayer(name);
                fileops::waitForKill(3);
            } catch (...) {
            }
            std::_Exit(1);
        }
        ::close(ready[1]);
        pollfd stopped{ready[0], POLLIN, 0};
        char where = 0;
        const bool reached = poll(&stopped, 1, 120000) == 1 && ::read(ready[0], &where, 1) == 1 && (where == 2 || where == 3);
        ::close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(reached) << "the creation neither reached the operation nor ended";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        return reached ? where : 0;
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

TEST_F(PlayerKill, AKillBeforeAnyFileOperationOfACreationLosesNoPlayerAndSwitchesToNoOther)
{
    const int operations = killBeforeEachFileOperation([] { return false; });
    std::printf("a creation killed before each of its %d file operations and after the last\n", operations);
}

// The very first player: without a list yet, the next start finds either
// that player, ready to play and current, or no file at all, and asks for a
// first player only then: never a second first player beside the first.
class FirstPlayerKill : public PlayerKill {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        startProgram();
    }
    void startAnew()
    {
        stopProgram();
        std::filesystem::remove_all(userPath("profiles"));
        stopEvents();
        startEvents();
        startProgram();
        EXPECT_TRUE(isProfilesFileMissing());
    }
};

TEST_F(FirstPlayerKill, AKillBeforeAnyFileOperationOfTheFirstCreationLeavesThePlayerOrNoTrace)
{
    const int operations = killBeforeEachFileOperation([this] {
        startAnew();
        return true;
    });
    std::printf("a first creation killed before each of its %d file operations and after the last\n", operations);
}

TEST_F(PlayerKill, AKillWhileTheStartRewritesTheListLosesNoPlayer)
{
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(200), userPath("profiles"), [this](std::uint32_t) { startAfterKill(); },
        [this] { expectEveryPlayerAfterKill(); });
}

} // namespace
