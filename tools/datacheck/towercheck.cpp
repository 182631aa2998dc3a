// The rules tying the towers table of each world to its tower descriptions,
// the bullets its guns fire and the perks that give its icons.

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
// Tower type i is the i-th root of a world's table and this element of its descriptions.
const char* const kTypeNodes[] = {"tower_a", "tower_b", "tower_c", "tower_d"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

const Engine::iXML* cGameRules::worldEntry(const std::string& file, const Engine::iXML* root, long long world,
                                           std::string* path, bool report)
{
    for (const cChild& entry : childrenOf(childOf(root, "worlds"), "worlds")) {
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
        if (descriptions != nullptr && childOf(descriptions, "burn") == nullptr)
            problem(kTowers, towersPath, "no \"burn\" element");
        const Engine::iXML* worldPerks = worldEntry(kPerks, perks, world, nullptr, true);

        std::string path;
        const Engine::iXML* entry = worldEntry(kHierarchy, hierarchy, world, &path, true);
        if (entry == nullptr)
            continue;
        const Engine::iXML* roots = childOf(entry, "towers");
        const std::string rootsPath = pathOf(path, "towers");
        const std::vector<cChild> nodes = childrenOf(roots, rootsPath);
        if (nodes.size() < 4)
            problem(kHierarchy, roots == nullptr ? path : rootsPath,
                    std::to_string(nodes.size()) + " tower roots, 4 needed");
        const Engine::iXML* types = childOf(descriptions, "towers");
        for (size_t type = 0; type < nodes.size() && type < 4; ++type) {
            const cTowerType kind{world, childOf(types, kTypeNodes[type]), kTypeNodes[type],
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
    const Engine::iXML* description = name.empty() ? nullptr : childOf(type.node, name);
    if (description == nullptr) {
        problem(kHierarchy, path,
                "tower_name " + quoted(name) + " has no node under " + type.name + " of world " + world + " in " + kTowers);
    } else {
        if (childOf(description, "platform") == nullptr)
            problem(kHierarchy, path, "tower_name " + quoted(name) + ": its node in " + kTowers + " has no platform");
        const std::string gunsPath = pathOf(pathOf(type.path, name), "guns");
        for (const cChild& gun : childrenOf(childOf(description, "guns"), gunsPath)) {
            const std::string bullet = attributeOf(gun.node, L"bullet_name");
            if (!bullet.empty() && !isBullet(bullet))
                problem(kTowers, gun.path,
                        "bullet_name " + quoted(bullet) + " is no description with a kind child in " + kBullets);
        }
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

} // namespace DataCheck
