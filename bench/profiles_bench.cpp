// Opening a player when the player list names a great many players among
// its removals (a damaged or hand-made list) beside a list that removes
// nobody: the open reads the list and its backup, looks at the players'
// folder, writes the list again and removes what the removals name. The two
// should take about as long as each other, whatever the number of removals.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/cconstants.h"
#include "file/cfilemanager.h"
#include "profile.h"
#include "profile/profileio.h"
#include "textconv.h"

namespace {

namespace fs = std::filesystem;

/** A data folder whose constants name the per-user and profiles folders,
    and a per-user folder with two players, in a temporary folder. */
class cPlayersFolder {
public:
    cPlayersFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "brax-bench-profiles-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern;
        setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
        fs::create_directories(m_root / "base/data/sys");
        std::ofstream(m_root / "base/data/sys/constants.xml")
            << R"(<c><game app_directory="BraxBench" profiles="Profiles"/></c>)";
        restart();
        for (const char* name : {"Anna", "Bob"}) {
            Engine::cProfile profile(name);
            Engine::cProfile::setInt("coins", 10);
        }
    }
    ~cPlayersFolder()
    {
        m_constants.reset();
        m_files.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    /** As after a new start of the program: the folders are scanned again. */
    void restart()
    {
        m_constants.reset();
        m_files.reset();
        m_files = std::make_unique<Engine::cFileManager>(toWString((m_root / "base").string()), "pack");
        m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    }

    /** Writes the list and its backup, naming `removals` ids among the removals. */
    void writeList(uint32_t removals)
    {
        Engine::sProfileList list;
        list.nextId = 3;
        list.currentUser = "Bob";
        list.headers = {{"Anna", 1}, {"Bob", 2}};
        for (uint32_t id = 3; id < 3 + removals; ++id)
            list.removing.insert(id);
        const std::string text = Engine::composeProfileList(list);
        for (const char* file : {"Profiles/profiles.xml", "Profiles/profiles.xml.backup"})
            Engine::writeProfileFile(*m_files, file, text);
    }

private:
    fs::path m_root;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cConstants> m_constants;
};

void BM_OpenPlayer(benchmark::State& state)
{
    cPlayersFolder folder;
    const auto removals = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        folder.writeList(removals);
        folder.restart();
        state.ResumeTiming();
        Engine::cProfile profile("Bob");
        benchmark::DoNotOptimize(Engine::cProfile::getInt("coins", 0));
    }
}
BENCHMARK(BM_OpenPlayer)->Arg(0)->Arg(20000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
