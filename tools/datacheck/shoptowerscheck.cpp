/*
 * Validates the shop's tower pages for each world of a layout column against other data files, and
 * gathers one text line per problem. checkShopTowersColumn loads the game configuration, the
 * towers hierarchy and the worlds list, and checks every hierarchy price and world number. It then
 * hands each column world that has "page_towers" to checkWorld, together with that world's
 * hierarchy table, its units file and the effect names read once from the particles list.
 * checkWorld pairs pages with tower roots by position and walks each root's branch tree through
 * checkIcons, and checkPrices walks the same trees. All helpers append to one sProblems, whose
 * lines keep the order of discovery.
 */
#include "shoptowerscheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "gfx/xmlvalues.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr int kLastPagedWorld = 2;
constexpr std::size_t kMaxTowers = 4;

// Collects the problem lines; "file" is the layout named in the column's own reports, while
// hierarchy problems name their file directly.
struct sProblems {
    std::string file;
    std::vector<std::string> lines;
    void add(const std::string& in, const std::string& element, const std::string& fault)
    {
        // An empty element drops its "name: " part, so add("a.xml", "", "x") gives "a.xml: x".
        lines.push_back(in + ": " + (element.empty() ? "" : element + ": ") + fault);
    }
};

int number(const iXML& node)
{
    // Starts at -1, the value returned when gfxReadInt leaves it unchanged; -1 then fails every
    // index and range test below.
    std::int32_t n = -1;
    gfxReadInt(node, L"world_number", n);
    return n;
}

std::vector<const iXML*> children(const iXML* node)
{
    std::vector<const iXML*> out;
    iXML* child = nullptr;
    // Stops at the first index getChildAt refuses, skips null children, and gives an empty list
    // for a null node.
    for (std::size_t i = 0; node != nullptr && node->getChildAt(i, child); ++i)
        if (child != nullptr)
            out.push_back(child);
    return out;
}

std::vector<const iXML*> branches(const iXML& node)
{
    std::vector<const iXML*> out;
    // At most two children, branch_0 before branch_1; a tree node with neither is a leaf for the
    // recursions below.
    for (const char* name : {"branch_0", "branch_1"})
        if (const iXML* child = xmlChild(&node, name))
            out.push_back(child);
    return out;
}

void checkPrices(sProblems& p, const iXML& node)
{
    std::string name;
    gfxReadString(node, L"tower_name", name);
    std::string prices;
    gfxReadString(node, L"price_shop", prices);
    std::stringstream values(prices);
    // The count of three is the towers tables' own rule.
    std::string item;
    // Every comma-separated item holding a minus is reported, so "100,-5,-7" gives two lines for
    // one tower.
    while (std::getline(values, item, ','))
        if (item.find('-') != std::string::npos)
            p.add("game/towers_hierarchy.xml", name, "a negative \"price_shop\" would pay the player");
    for (const iXML* child : branches(node))
        checkPrices(p, *child);
}

void checkIcons(sProblems& p, const iXML& node, const iXML* towers, const std::string& where)
{
    std::string icon;
    gfxReadString(node, L"icon_name", icon);
    // Also reported when the page has no "towers" child or the node has no icon_name, once for
    // each node of the tree, since the recursion carries on.
    if (towers == nullptr || icon.empty() || xmlChild(towers, icon) == nullptr)
        p.add(p.file, where, "no icon child '" + icon + "': its level would draw nothing");
    for (const iXML* child : branches(node))
        checkIcons(p, *child, towers, where);
}

std::set<std::string> effectNames()
{
    std::set<std::string> names;
    const Engine::cXML doc("particles/particles.xml");
    for (const iXML* group : children(&doc))
        for (const iXML* effect : children(group)) {
            std::string name;
            if (gfxReadString(*effect, L"name", name))
                names.insert(name);
        }
    return names;
}

std::set<std::string> unitNames(const std::string& unitsFile)
{
    std::set<std::string> names;
    if (unitsFile.empty())
        return names;
    const Engine::cXML doc(unitsFile);
    iXML* unit = nullptr;
    std::string name;
    const iXML* units = xmlChild(&doc, "units");
    // The third argument receives each child's element name; those names, not any attribute, are
    // the unit ids.
    for (std::size_t i = 0; units != nullptr && units->getChildAt(i, unit, &name); ++i)
        names.insert(name);
    return names;
}

void checkWorld(sProblems& p, const iXML& entry, const iXML* table, const std::string& unitsFile, const std::set<std::string>& effects)
{
    const std::string where = "world " + std::to_string(number(entry));
    const iXML* panel = xmlChild(&entry, "page_towers");
    const std::vector<const iXML*> pages = children(xmlChild(panel, "pages"));
    const std::vector<const iXML*> roots = children(xmlChild(table, "towers"));
    // Pages may exceed neither the roots nor kMaxTowers: with 3 roots and 4 pages, or 6 roots and
    // 5 pages, the line is added.
    if (pages.size() > std::min(roots.size(), kMaxTowers))
        p.add(p.file, where, "more tower pages than towers");
    // Page i goes with root i; pages or roots beyond the shorter list go unchecked.
    for (std::size_t i = 0; i < pages.size() && i < roots.size(); ++i) {
        checkIcons(p, *roots[i], xmlChild(pages[i], "towers"), where + " page " + std::to_string(i));
        const iXML* particles = xmlChild(pages[i], "particles");
        for (const wchar_t* key : {L"stars", L"icons"}) {
            std::string name;
            // A page without "particles", or without one of the keys, is passed over.
            if (particles != nullptr && gfxReadString(*particles, key, name) && !effects.count(name))
                p.add(p.file, where, "the effect '" + name + "' is not in particles/particles.xml");
        }
    }
    // Rebuilt for each world; an empty units path gives an empty set, so every enemy_id of that
    // world is reported.
    const std::set<std::string> units = unitNames(unitsFile);
    for (const iXML* icon : children(xmlChild(panel, "effective_target_icons"))) {
        std::string id;
        gfxReadString(*icon, L"enemy_id", id);
        if (!units.count(id))
            p.add(p.file, where, "\"enemy_id\" '" + id + "' is no unit of the world");
    }
}

} // namespace

std::vector<std::string> checkShopTowersColumn(const std::string& file, const iXML& column)
{
    sProblems p{file, {}};
    const Engine::cXML configs("game/game_configs.xml");
    const std::vector<const iXML*> configured = children(xmlChild(&configs, "worlds"));
    const Engine::cXML towers("game/towers_hierarchy.xml");
    // emplace keeps the first world of a repeated number.
    std::map<int, const iXML*> tables;
    for (const iXML* world : children(xmlChild(&towers, "worlds"))) {
        tables.emplace(number(*world), world);
        for (const iXML* root : children(xmlChild(world, "towers")))
            checkPrices(p, *root);
    }
    const Engine::cXML worldsFile("game/worlds.xml");
    std::map<int, std::string> unitFiles;
    for (const iXML* world : children(xmlChild(&worldsFile, "worlds"))) {
        std::string path;
        gfxReadString(*world, L"units_path", path);
        // operator[] keeps the last path of a repeated number.
        unitFiles[number(*world)] = path;
    }
    auto numberedByIndex = [&](int n) {
        // True when configured[n] exists and carries number n: with configured worlds numbered 0,
        // 1, 3, world 1 passes and world 3 fails because index 3 is out of range.
        return n >= 0 && static_cast<std::size_t>(n) < configured.size() && number(*configured[static_cast<std::size_t>(n)]) == n;
    };
    for (const auto& [n, table] : tables)
        if (!numberedByIndex(n))
            p.add("game/towers_hierarchy.xml", "world " + std::to_string(n), "\"world_number\" must be the world's index");
    const std::set<std::string> effects = effectNames();
    for (const iXML* entry : children(xmlChild(&column, "worlds"))) {
        const int n = number(*entry);
        const std::string where = "world " + std::to_string(n);
        // A world without tower pages has nothing of the shop to check.
        if (xmlChild(entry, "page_towers") == nullptr)
            continue;
        if (n < 0 || n > kLastPagedWorld)
            p.add(file, where, "tower pages only for worlds 0 to 2: their achievement would be another's");
        if (!numberedByIndex(n))
            p.add(file, where, "\"world_number\" must be the world's index");
        const auto table = tables.find(n);
        // unitFiles[n] inserts an empty path for a world that worlds.xml lacks, which makes every
        // enemy_id of that world a problem; a world missing from the hierarchy gets a null table.
        checkWorld(p, *entry, table != tables.end() ? table->second : nullptr, unitFiles[n], effects);
    }
    return p.lines;
}

} // namespace DataCheck
