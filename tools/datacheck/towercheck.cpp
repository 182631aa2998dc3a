// The rules tying the towers table of each world to its tower descriptions,
// the bullets its guns fire and the perks that give its icons; the fire
// stages of the descriptions and the effects and sounds towers start.

#include <set>
#include <string>
#include <vector>

#include "gamerules.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kHierarchy = "game/towers_hierarchy.xml";
const char* const kTowers = "game/towers.xml";
const char* const kPerks = "common/perks.xml";
const char* const kBullets = "game/bullets.xml";
const char* const kSounds = "sounds/soundmanager.xml";
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
// Started with createEffect when a tower is hit, destroyed or repaired: the effects manager keeps them until they end.
const char* const kTowerEffects[] = {"hit_tower", "explode_tower", "autorepair_tower"};
const char* const kTowerSounds[] = {"ready_to_upgrade", "build_tower", "ras_autorepear", "autorepair_tower", "explode_tower"};
// Tower type i is the i-th root of a world's table and this element of its descriptions.
const char* const kTypeNodes[] = {"tower_a", "tower_b", "tower_c", "tower_d"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

const Engine::iXML* cGameRules::worldEntry(const std::string& file, const Engine::iXML* root, long long world,
                                           std::string* path, bool report)
{
    for (const cChild& entry : childrenOf(Engine::xmlChild(root, "worlds"), "worlds")) {
        long long number = 0;
        if (readInteger(attributeOf(entry.node, L"world_number"), number) && number == world) {
            if (path != nullptr)
                *path = entry.path;
            return entry.node;
        }
    }
    if (report && root != nullptr)
        problem(file, "worlds", "no entry for configured world " + std::to_string(world));
    return nullptr;
}

void cGameRules::checkTowers(const std::vector<long long>& worlds)
{
    const Engine::iXML* hierarchy = required(kHierarchy);
    const Engine::iXML* towers = required(kTowers);
    const Engine::iXML* perks = required(kPerks);
    required(kBullets);
    for (const char* file : {kHierarchy, kTowers, kPerks, kBullets})
        if (const Engine::iXML* root = document(file))
            checkTextures(file, root, "root");

    for (long long world : worlds) {
        std::string towersPath;
        const Engine::iXML* descriptions = worldEntry(kTowers, towers, world, &towersPath, true);
        if (descriptions != nullptr)
            checkTowerBurn(Engine::xmlChild(descriptions, "burn"), pathOf(towersPath, "burn"));
        const Engine::iXML* worldPerks = worldEntry(kPerks, perks, world, nullptr, true);

        std::string path;
        const Engine::iXML* entry = worldEntry(kHierarchy, hierarchy, world, &path, true);
        if (entry == nullptr)
            continue;
        const Engine::iXML* roots = Engine::xmlChild(entry, "towers");
        const std::string rootsPath = pathOf(path, "towers");
        const std::vector<cChild> nodes = childrenOf(roots, rootsPath);
        if (nodes.size() < 4)
            problem(kHierarchy, roots == nullptr ? path : rootsPath,
                    std::to_string(nodes.size()) + " tower roots, 4 needed");
        const Engine::iXML* types = Engine::xmlChild(descriptions, "towers");
        for (size_t type = 0; type < nodes.size() && type < 4; ++type) {
            const cTowerType kind{world, Engine::xmlChild(types, kTypeNodes[type]), kTypeNodes[type],
                                  pathOf(pathOf(towersPath, "towers"), kTypeNodes[type]), worldPerks};
            checkTowerNode(kind, nodes[type].node, nodes[type].path);
        }
    }
}

// A node's tower is built from the description named by its "tower_name"
// under its root's type node; its icon is the perk named by "icon_name".
void cGameRules::checkTowerNode(const cTowerType& type, const Engine::iXML* node, const std::string& path)
{
    const std::string world = std::to_string(type.world);
    const std::string name = attributeOf(node, L"tower_name");
    const Engine::iXML* description = name.empty() ? nullptr : Engine::xmlChild(type.node, name);
    if (description == nullptr) {
        problem(kHierarchy, path,
                "tower_name " + quoted(name) + " has no node under " + type.name + " of world " + world + " in " + kTowers);
    } else {
        const Engine::iXML* platform = Engine::xmlChild(description, "platform");
        if (platform == nullptr)
            problem(kHierarchy, path, "tower_name " + quoted(name) + ": its node in " + kTowers + " has no platform");
        const std::string size = attributeOf(platform, L"platform_size");
        long long value = 0;
        if (platform != nullptr && (!readInteger(size, value) || value < 1 || value > 2))
            problem(kTowers, pathOf(pathOf(type.path, name), "platform"),
                    "platform_size " + quoted(size) + " is not 1 or 2: no cell of the build mask would take the tower");
        const std::string gunsPath = pathOf(pathOf(type.path, name), "guns");
        for (const cChild& gun : childrenOf(Engine::xmlChild(description, "guns"), gunsPath)) {
            const std::string bullet = attributeOf(gun.node, L"bullet_name");
            if (!bullet.empty() && !isBullet(bullet))
                problem(kTowers, gun.path,
                        "bullet_name " + quoted(bullet) + " is no description with a kind child in " + kBullets);
        }
        checkGunTower(description, pathOf(type.path, name), node, path);
        // Only a tower of type 0 becomes an engineer by its tag.
        if (type.name == "tower_a" && attributeOf(description, L"tag") == "engineer")
            checkEngineer(type.world, description, pathOf(type.path, name));
    }
    const std::string icon = attributeOf(node, L"icon_name");
    if (type.perks != nullptr) {
        bool found = false;
        for (const cChild& perk : childrenOf(type.perks, ""))
            found = found || attributeOf(perk.node, L"name") == icon;
        if (!found)
            problem(kHierarchy, path, "icon_name " + quoted(icon) + " is no perk of world " + world + " in " + kPerks);
    }
    // The table takes at most two branches of a node.
    const std::vector<cChild> branches = childrenOf(node, path);
    for (size_t i = 0; i < branches.size() && i < 2; ++i)
        checkTowerNode(type, branches[i].node, branches[i].path);
}

// Every stage's effect is in both effect lists; a tower's description
// without fire stages cannot be built.
void cGameRules::checkTowerBurn(const Engine::iXML* burn, const std::string& path)
{
    const std::vector<cChild> stages = childrenOf(burn, path);
    if (stages.empty()) {
        problem(kTowers, path, "no \"burn\" element with fire stages");
        return;
    }
    for (const char* list : kEffectLists) {
        std::set<std::string> names;
        for (const cChild& entry : childrenOf(Engine::xmlChild(document(list), "particles"), "particles"))
            names.insert(attributeOf(entry.node, L"name"));
        for (const cChild& stage : stages) {
            const std::string effect = attributeOf(stage.node, L"effect");
            if (names.count(effect) == 0)
                problem(kTowers, stage.path, "effect " + quoted(effect) + " is not in " + list);
        }
    }
}

void cGameRules::checkTowerEffectsAndSounds()
{
    for (const char* list : kEffectLists) {
        const Engine::iXML* root = document(list);
        if (root == nullptr)
            continue; // the effect lists' own check reports a missing or broken list
        std::set<std::string> names;
        for (const cChild& entry : childrenOf(Engine::xmlChild(root, "particles"), "particles")) {
            const std::string name = attributeOf(entry.node, L"name");
            names.insert(name);
            for (const char* ending : kTowerEffects)
                if (name == ending && attributeOf(entry.node, L"loop") == "-1")
                    problem(list, "particles", "effect " + quoted(name) + " plays for ever, but it is started as an effect that must end");
        }
        for (const char* name : kTowerEffects)
            if (names.count(name) == 0)
                problem(list, "particles", std::string("no effect \"") + name + "\", which the towers start");
    }
    const Engine::iXML* sounds = document(kSounds);
    if (sounds == nullptr)
        return; // the units' sounds check reports it
    std::set<std::string> names;
    for (const cChild& sound : childrenOf(Engine::xmlChild(sounds, "sounds"), "sounds"))
        names.insert(attributeOf(sound.node, L"name"));
    for (const char* name : kTowerSounds)
        if (names.count(name) == 0)
            problem(kSounds, "sounds", std::string("no sound \"") + name + "\", which the towers play");
}

} // namespace DataCheck
