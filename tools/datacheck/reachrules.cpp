// What a player can meet: the units the waves of the configured missions send
// (and the troops those units carry), the towers of each configured world's
// upgrade trees with their guns, and the interceptors of its control towers.
// Every unit class, tower kind and shell the data describes must be among
// them: one that no game ever shows is untested in play and usually a slip.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gamerules.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kGameConfigs = "game/game_configs.xml";
const char* const kWorlds = "game/worlds.xml";
const char* const kHierarchy = "game/towers_hierarchy.xml";
const char* const kTowers = "game/towers.xml";
const char* const kInterceptors = "game/interceptors.xml";
const char* const kBullets = "game/bullets.xml";
const char* const kTowerRoots[] = {"tower_a", "tower_b", "tower_c", "tower_d"};

/** The entry of a world under "worlds" of the root (the first one with that number), or null. */
const Engine::iXML* worldNode(const Engine::iXML* root, long long world, std::string* path = nullptr)
{
    for (const cChild& entry : childrenOf(Engine::xmlChild(root, "worlds"), "worlds")) {
        long long number = -1;
        if (readInteger(attributeOf(entry.node, L"world_number"), number) && number == world) {
            if (path != nullptr)
                *path = entry.path;
            return entry.node;
        }
    }
    return nullptr;
}

/** The tower names of an upgrade tree: the root and its two branches, all the way down. */
void collectTreeNames(const Engine::iXML* node, std::set<std::string>& names)
{
    if (node == nullptr)
        return;
    names.insert(attributeOf(node, L"tower_name"));
    for (const char* branch : {"branch_0", "branch_1"})
        collectTreeNames(Engine::xmlChild(node, branch), names);
}

/** The shells a node's guns or cannons fire ("guns"/"gun" or "cannons"/"cannon"). */
void collectShells(const Engine::iXML* holder, std::set<std::string>& shells)
{
    for (const cChild& weapon : childrenOf(holder, ""))
        if (const std::string bullet = attributeOf(weapon.node, L"bullet_name"); !bullet.empty())
            shells.insert(bullet);
}

} // namespace

void cGameRules::checkReachable(const std::vector<long long>& worlds)
{
    const Engine::iXML* configs = document(kGameConfigs);
    const Engine::iXML* worldsRoot = document(kWorlds);
    const Engine::iXML* hierarchy = document(kHierarchy);
    const Engine::iXML* towers = document(kTowers);
    const Engine::iXML* interceptors = document(kInterceptors);
    if (configs == nullptr || worldsRoot == nullptr)
        return; // their own rules report them
    std::set<std::string> shells;
    // Per units file, the units some world sends; a file may serve several worlds.
    std::map<std::string, std::set<std::string>> sent;
    std::map<std::string, std::string> unitsFileWorlds;
    for (const long long world : worlds) {
        const std::string number = std::to_string(world);
        const Engine::iXML* entry = worldNode(worldsRoot, world);
        const std::string unitsFile = attributeOf(entry, L"units_path");
        const Engine::iXML* level = document(attributeOf(entry, L"path"));
        const Engine::iXML* units = Engine::xmlChild(document(unitsFile), "units");
        long long missionCount = -1;
        readInteger(attributeOf(worldNode(configs, world), L"mission_count"), missionCount);
        std::set<std::string>& names = sent[unitsFile];
        unitsFileWorlds[unitsFile] += (unitsFileWorlds[unitsFile].empty() ? "" : ", ") + number;
        const std::vector<cChild> missions = childrenOf(level, "root");
        for (size_t m = 0; m < missions.size() && (missionCount < 0 || m < static_cast<size_t>(missionCount)); ++m)
            for (const cChild& wave : childrenOf(Engine::xmlChild(missions[m].node, "waves"), ""))
                for (const cChild& enemy : childrenOf(Engine::xmlChild(wave.node, "enemies"), ""))
                    names.insert(attributeOf(enemy.node, L"enemy_id"));
        // Troop carriers bring their troops along.
        for (const cChild& unit : childrenOf(units, "units"))
            if (names.count(unit.name) != 0)
                if (const std::string troops = attributeOf(Engine::xmlChild(unit.node, "troop_carrier"), L"contain_id"); !troops.empty())
                    names.insert(troops);
        for (const cChild& unit : childrenOf(units, "units"))
            if (names.count(unit.name) != 0)
                collectShells(Engine::xmlChild(unit.node, "cannons"), shells);

        std::set<std::string> built;
        const Engine::iXML* roots = Engine::xmlChild(worldNode(hierarchy, world), "towers");
        for (const char* root : kTowerRoots)
            collectTreeNames(Engine::xmlChild(roots, root), built);
        std::set<std::string> controlTowers;
        collectTreeNames(Engine::xmlChild(roots, "tower_b"), controlTowers);
        std::string towersPath;
        const Engine::iXML* descriptions = Engine::xmlChild(worldNode(towers, world, &towersPath), "towers");
        for (const char* root : kTowerRoots) {
            const std::string rootPath = pathOf(pathOf(towersPath, "towers"), root);
            for (const cChild& kind : childrenOf(Engine::xmlChild(descriptions, root), rootPath)) {
                if (built.count(kind.name) == 0) {
                    problem(kTowers, kind.path, "no upgrade tree of world " + number + " holds it: no player can build it");
                    continue;
                }
                collectShells(Engine::xmlChild(kind.node, "guns"), shells);
            }
        }
        const Engine::iXML* planes = worldNode(interceptors, world);
        for (const std::string& control : controlTowers)
            if (const Engine::iXML* plane = control.empty() ? nullptr : Engine::xmlChild(planes, control.c_str()))
                collectShells(Engine::xmlChild(plane, "cannons"), shells);
    }
    for (const auto& [unitsFile, names] : sent)
        for (const cChild& unit : childrenOf(Engine::xmlChild(document(unitsFile), "units"), "units"))
            if (names.count(unit.name) == 0)
                problem(unitsFile, unit.path,
                        "no mission of world " + unitsFileWorlds[unitsFile] + " sends it, nor does a unit carry it: no player meets it");
    for (const cChild& shell : childrenOf(document(kBullets), "root"))
        if (shells.count(shell.name) == 0)
            problem(kBullets, shell.path, "no unit, tower or interceptor a player meets fires it");
}

} // namespace DataCheck
