// What the data set harnesses share: the repository's data set under a
// per-user folder of its own, as the game reads it, where the input stands
// for files of the data set that a player's own folder shadows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/pointer.h"
#include "app/towershierarchy.h"
#include "common/fake_input.h"
#include "common/source_dir.h"
#include "fuzz/dataset_inputs.h"
#include "fuzz/parts.h"
#include "game/savefile_fixture.h"
#include "game/towers/towerbase.h"

namespace fuzz {

/**
 * The data set, the engine services, a profile and a game state, made once
 * for the whole run. The source folder comes from BRAX_SOURCE_DIR, else it is
 * the current folder.
 */
class cDataSet final : public savetest::SaveData {
public:
    cDataSet()
    {
        // The fixtures below read the folder from the environment.
        setenv("BRAX_SOURCE_DIR", testpaths::sourceDir().c_str(), 1);
        // Sounds play on OpenAL's null output, whatever the machine has.
        setenv("ALSOFT_DRIVERS", "null", 0);
        SetUp();
        m_userFolder = toString(m_files->getUserDir());
        m_userFiles = userFiles();
    }
    ~cDataSet() override { TearDown(); }
    void TestBody() override {}

    /**
     * Writes each text as the user's own copy of the file of its name
     * (writeUserCopies). The services read their files at start (run renews
     * what it needs); they start anew now and then, which also frees the
     * documents still held when their inputs ended.
     */
    void shadow(const tInputFiles& files)
    {
        if (++m_inputs % kRestartEvery == 0) {
            stopServices();
            startServices();
        }
        writeUserCopies(*m_files, *m_resources, files);
        for (const auto& file : files)
            m_shadowed.push_back(file.first);
    }
    /**
     * The data set's own files answer again, and files the run wrote go. A
     * document the input's text made goes at once when nothing holds it any
     * more, so that an input gives back what it took (libFuzzer runs an
     * input again, looking for leaks, whenever it does not); one still held
     * is kept aside until the services start anew.
     */
    void unshadow()
    {
        for (const std::string& name : m_shadowed) {
            m_files->deleteUserFile(name);
            if (Engine::iResource* read = m_resources->findResource(name); read != nullptr && !read->isUsed())
                delete read;
            else
                m_resources->forgetResource(name);
        }
        m_shadowed.clear();
        for (const std::string& name : userFiles())
            if (m_userFiles.count(name) == 0)
                m_files->deleteUserFile(name);
    }

    /** A new game state in place of the old one: it reads the difficulty rows, the score ranges and the lessons anew. */
    void renewState()
    {
        m_state.reset();
        m_state = std::make_unique<cGameState>();
    }

    /** A new profile object of the same player in place of the old one: it reads the player's files. */
    void reopenProfile()
    {
        m_profile.reset();
        m_profile = std::make_unique<Engine::cProfile>("Player");
    }

    /**
     * One frame of the pointer: down on even frames, up on odd ones, at the
     * point of frame / 2 (cycling through the points).
     */
    void pointerFrame(int frame, std::initializer_list<Engine::cVector2> points)
    {
        m_input.position = points.begin()[static_cast<std::size_t>(frame / 2) % points.size()];
        m_input.down = frame % 2 == 0;
        updatePointerSnapshot();
    }

    /** The pointer at the point, down or up, for the next frame. */
    void pointerAt(Engine::cVector2 at, bool down)
    {
        m_input.position = at;
        m_input.down = down;
        updatePointerSnapshot();
    }

    using SaveData::writeSaveBytes;

    Engine::cFileManager& files() { return *m_files; }
    Engine::cResourceManager& resources() { return *m_resources; }
    cGameState& state() { return *m_state; }
    Platform::gpu::iRecordingDevice& device() { return *m_device; }

private:
    /** The per-user folder's files, relative to it. */
    std::set<std::string> userFiles() const
    {
        std::set<std::string> names;
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(m_userFolder, ignored); it != std::filesystem::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_regular_file(ignored))
                names.insert(std::filesystem::relative(it->path(), m_userFolder, ignored).generic_string());
        return names;
    }

    /** Inputs between two starts of the services. */
    static constexpr unsigned kRestartEvery = 64;

    cFakeInput m_input;
    unsigned m_inputs = 0;
    std::vector<std::string> m_shadowed;
    std::string m_userFolder;
    std::set<std::string> m_userFiles;
};

/** The branch lists that reach every node of the tree below the root (the root's own list is empty), depth first. */
inline std::vector<std::vector<int>> everyBranch(const cNode& root)
{
    std::vector<std::vector<int>> reached;
    std::vector<int> path;
    const auto walk = [&](const auto& self, const cNode& node) -> void {
        reached.push_back(path);
        for (unsigned i = 0; i < 3 && path.size() < 4; ++i)
            if (const cNode* child = node.getChild(i)) {
                path.push_back(static_cast<int>(i));
                self(self, *child);
                path.pop_back();
            }
    };
    walk(walk, root);
    return reached;
}

/**
 * A tower of every node of the current world's towers table, in a row from
 * `from` to the right (one step apart); `made` sees each tower made.
 */
template <class Made>
void buildEveryTower(savetest::sMission& mission, Engine::cVector2 from, float step, Made&& made)
{
    const cTowersHierarchy* table = getTowersHierarchy(mission.world.getWorldNumberSelected());
    if (table == nullptr)
        return;
    for (std::int32_t type = 0; type < cTowerBase::kTypeCount; ++type)
        if (const cNode* root = table->getTower(static_cast<unsigned>(type)))
            for (const std::vector<int>& branches : everyBranch(*root)) {
                if (cTowerBase* tower = mission.addTower(type, branches, from))
                    made(*tower);
                from.x += step;
            }
}

/**
 * What a target's run shows of what its readers made, while it still holds
 * it: the seed tests set the probe of a kind to look at it (the fuzzer sets
 * none), so that a target whose input stops reaching its readers fails them.
 */
template <class Made>
std::function<void(Made&)>& probeOf()
{
    static std::function<void(Made&)> probe;
    return probe;
}

template <class Made>
void show(Made& made)
{
    if (const std::function<void(Made&)>& probe = probeOf<Made>())
        probe(made);
}

/** One data set for every target run in a program (the seed tests run several). */
inline cDataSet& dataSet()
{
    static cDataSet shared;
    return shared;
}

/**
 * One input as the texts of the named files, split at lines "#--" (one part
 * per entry of names, each standing for every name of its entry); inputs over
 * 64 KiB only slow the run down and are skipped. The data set's own copies
 * answer again after run.
 */
template <class Run>
int fuzzDataSet(const std::uint8_t* data, std::size_t size, const tInputParts& names, Run&& run)
{
    if (size > (1u << 16))
        return 0;
    cDataSet& shared = dataSet();
    shared.shadow(inputFiles(data, size, names));
    run(shared);
    shared.unshadow();
    shared.device().clearCalls();
    return 0;
}

} // namespace fuzz
