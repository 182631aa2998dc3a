// The towers' part of the mid-mission save: any bytes load or are refused
// whole, and what loads steps, saves and clears without crashing.
//
// Input: the towers manager's record (counts, then each tower's type, hero
// record, depth and own record, a control tower's interceptors after its own)
// over a towers table of two levels of depth; the radar's interceptors are
// configured, so their records are read into interceptors that then fly.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "engine/xml/memfiles.h"
#include "file.h"
#include "game/gameconfig.h"
#include "game/game.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "resource/resourcemanager.h"

namespace {

// The towers table that load reads tower types against: nest carries three-valued lists for price,
// experience and health plus two branch children, twin and sniper, giving the table its two levels
// of depth; radar, gun and mortar are single entries.
const char* const kHierarchy = R"(<h><worlds><world world_number="0"><towers>
  <tower_a tower_name="nest" sub_levels="3" price="60,20,20" experience="10,20,30" health="100,150,200">
    <branch_0 tower_name="twin" health="200"/><branch_1 tower_name="sniper" health="0"/></tower_a>
  <tower_b tower_name="radar" health="100"/><tower_c tower_name="gun" health="100"/><tower_d tower_name="mortar" health="100"/>
</towers></world></worlds></h>)";

// The towers' own description, keyed by the same names as the hierarchy; every tower has a 40 by
// 40 platform rect, and the sniper alone carries a tag.
const char* const kTowers = R"(<t><worlds><world world_number="0"><burn><s threshold="0.5" effect="fire"/></burn><towers>
  <tower_a><nest><platform rect="0,0,40,40"/></nest><twin><platform rect="0,0,40,40"/></twin>
    <sniper tag="engineer"><platform rect="0,0,40,40"/></sniper></tower_a>
  <tower_b><radar><platform rect="0,0,40,40"/></radar></tower_b>
  <tower_c><gun><platform rect="0,0,40,40"/></gun></tower_c><tower_d><mortar><platform rect="0,0,40,40"/></mortar></tower_d>
</towers></world></worlds></t>)";

// The radar's interceptor settings, registered under the interceptors manager's file name, so
// interceptor records read from the input have values to fly with.
const char* const kInterceptors = R"(<i><worlds><world world_number="0"><radar explode_on_distance="50,50,50">
  <interceptor rect="0,0,20,20" health="100,100,100" falling_speed="90,90,90" acceleration_falling_speed="30,30,30"
    rotation_to_target_speed_deg="90,90,90" acceleration_to_target_speed_deg="60,60,60" scale_min="0.5" scale_max="1"/>
</radar></world></worlds></i>)";

// Read-only stream over the fuzz input: a read near the end returns a short count rather than
// failing, seek is refused with -1, and writes are swallowed while reporting success, so the same
// class also serves as the save's sink.
class cBytes final : public Engine::iFile {
public:
    cBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int32_t getSize() override { return static_cast<int32_t>(m_size); }
    int32_t seek(int32_t, uint32_t) override { return -1; }
    int32_t read(void* buffer, uint32_t count) override
    {
        // The lesser of the request and what remains, so m_at never passes m_size and the
        // subtraction cannot wrap; with size 10, m_at 8 and count 4, n is 2 and every later read
        // gives 0.
        const size_t n = count < m_size - m_at ? count : m_size - m_at;
        // With n of 0 nothing is copied, so the sink's null data pointer is never read.
        if (n > 0)
            std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }
    // Reports every byte as written and keeps none, so a save never sees a write failure.
    int32_t write(const void*, uint32_t count) override { return static_cast<int32_t>(count); }
    void close() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Built once and kept across inputs; its members are constructed in declared order, so the memory
// files and resource manager exist before the constructor body adds files and runs the loaders
// that read them.
struct cSetup {
    test::cMemFileManager files;
    Engine::cResourceManager resources;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cWorld> world;
    cGame game;

    cSetup()
    {
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0"/></worlds></w>)");
        files.add(kTowersHierarchyFile, kHierarchy);
        files.add(cTowersManager::kFileName, kTowers);
        files.add(cInterceptorsManager::kFileName, kInterceptors);
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        state = std::make_unique<cGameState>();
        loadTowersHierarchies();
        world = std::make_unique<cWorld>();
        // The long-lived game whose manager pointers each input fills and then nulls again.
        g_game = &game;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so files and hierarchy are read on the first input only; the managers below are
    // locals that are created anew for each input.
    static cSetup setup;
    // Attached to the game before load, so a control tower's interceptor records have a manager to
    // be read into.
    cInterceptorsManager interceptors;
    setup.game.m_interceptorsManager = &interceptors;
    cTowersManager towers(setup.world.get(), nullptr);
    setup.game.m_towersManager = &towers;
    cBytes stream(data, size);
    // The result is not checked: the steps below run over whatever towers the manager holds
    // afterwards.
    towers.load(&stream);
    // 120 steps of 1/60 s, two seconds of flight for any interceptors that were loaded.
    for (int i = 0; i < 120; ++i)
        interceptors.update(1.0f / 60.0f);
    // Each loaded tower is stepped, given experience and asked for its prices and stats, paths
    // that read per-level values from the hierarchy.
    for (const auto& tower : towers.getTowers()) {
        tower->update(1.0f / 60.0f, false);
        tower->addExperience(5.0f);
        bool inStars = false;
        tower->getUpgradePrice(1, inStars);
        tower->getRepairPrice();
        tower->getSellPrice();
        tower->refreshStats();
    }
    // Zero-length sink: its writes report success, so save runs through the whole record without
    // keeping bytes.
    cBytes sink(nullptr, 0);
    towers.save(&sink);
    towers.clear();
    interceptors.clear();
    // Nulled before the local managers are destroyed at return, so the static game never points at
    // a previous input's managers.
    setup.game.m_towersManager = nullptr;
    setup.game.m_interceptorsManager = nullptr;
    return 0;
}
