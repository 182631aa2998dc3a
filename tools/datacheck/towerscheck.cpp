/*
 * Runs the game's own readers for the towers hierarchy and the perks, then turns their warnings
 * and this file's own rules into one "element path: reason" line per problem. Each check holds its
 * document in cHeldDocument, so the warnings' element pointers stay valid while describe turns
 * them into paths. describe searches the tree from the root and names each step with stepName.
 * cTowersRules walks each world's first four towers and, recursively, their first two branches.
 * checkPerkIcons matches each perk element to the loaded perk and checks its six icons; in both
 * passes a repeated world number is reported and that world is skipped.
 */
#include "towerscheck.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/array.h"
#include "app/perks.h"
#include "app/tableload.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "decodedtextures.h"
#include "gfx/animation2.h"
#include "gfx/renderer.h"
#include "graphics.h"
#include "image.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// ---- Element names ---------------------------------------------------------

// "name" or, among several children of that name, "name[i]" (document order).
std::string stepName(const iXML& parent, size_t index)
{
    // Makes the index by counting earlier siblings with the same name. For children a, b, a, the
    // third child gets "a[1]" and the first "a[0]", while the lone b stays "b".
    std::string name;
    iXML* child = nullptr;
    parent.getChildAt(index, child, &name);
    if (parent.countNamed(name) < 2)
        return name;
    size_t position = 0;
    iXML* sibling = nullptr;
    std::string siblingName;
    // The count also stops at the first index getChildAt rejects, so it never reads past the last
    // child.
    for (size_t i = 0; i < index && parent.getChildAt(i, sibling, &siblingName); ++i)
        if (siblingName == name)
            ++position;
    return name + "[" + std::to_string(position) + "]";
}

// Depth-first search for target, compared by address. On success, path holds the steps below node;
// it is empty when node is the target itself. Each lookup may visit the whole tree.
bool findPath(const iXML& node, const iXML* target, std::string& path)
{
    if (&node == target)
        return true;
    iXML* child = nullptr;
    for (size_t i = 0; node.getChildAt(i, child); ++i) {
        std::string below;
        if (child != nullptr && findPath(*child, target, below)) {
            // Joins this step to the deeper steps, leaving no trailing slash when the child is the
            // target.
            path = stepName(node, i) + (below.empty() ? "" : "/" + below);
            return true;
        }
    }
    return false;
}

// The element as a path from the document's root, e.g. "worlds/world[1]/towers/tower_a".
std::string describe(const iXML& document, const iXML* element)
{
    std::string path;
    // A null element, or one that is not in this document, gives a placeholder instead of an empty
    // path.
    if (element == nullptr || !findPath(document, element, path))
        return "(unknown element)";
    return path.empty() ? "(root)" : path;
}

// Collects non-null children in document order, stopping at limit or at the first index getChildAt
// rejects. A null node gives an empty list. The limit counts indexes, not collected items, so a
// null child still uses up one of them.
std::vector<iXML*> children(const iXML* node, size_t limit = SIZE_MAX)
{
    std::vector<iXML*> items;
    iXML* child = nullptr;
    for (size_t i = 0; node != nullptr && i < limit && node->getChildAt(i, child); ++i)
        if (child != nullptr)
            items.push_back(child);
    return items;
}

// The document held for the length of a check: the readers' warnings point into it.
class cHeldDocument final {
public:
    // Takes the document from getTableDocument by name. The destructor releases it through the
    // resource manager under the same name, and only when one was obtained.
    explicit cHeldDocument(const char* name) : m_name(name), m_document(getTableDocument(name)) {}
    ~cHeldDocument()
    {
        if (m_document != nullptr)
            Engine::iResourceManager::s_instance->releaseResource(m_name);
    }
    const iXML* get() const { return m_document; }
    // Copying is deleted so the release happens exactly once.
    cHeldDocument(const cHeldDocument&) = delete;
    cHeldDocument& operator=(const cHeldDocument&) = delete;

private:
    std::string m_name;
    iXML* m_document;
};

// Each reader warning becomes "path: message", with the path found from the warning's element in
// this document.
void addWarnings(std::vector<std::string>& problems, const iXML& document, const cLoadWarnings& warnings)
{
    for (const cLoadWarning& warning : warnings)
        problems.push_back(describe(document, warning.element) + ": " + warning.message);
}

// ---- Towers tables ---------------------------------------------------------

template <class T, unsigned N>
size_t countValues(const std::wstring& text)
{
    // Parses text into a fixed array of N values of type T and returns fromString's result. The
    // rules compare that result with N as the number of values read.
    cArray<T, N> values;
    return values.fromString(text);
}

// One per-level list attribute: its name, the number of values it must hold, and the counter for
// its element type. size must equal the counter's N, or the comparison uses the wrong length.
struct cListRule {
    const wchar_t* name;
    unsigned size;
    size_t (*count)(const std::wstring&);
};

// Lists of 3 hold one value per level. Lists of 8 are the enemy-kind lists named in the header.
const cListRule kListRules[] = {
    {L"price", 3, countValues<int, 3>},
    {L"price_shop", 3, countValues<int, 3>},
    {L"experience", 3, countValues<float, 3>},
    {L"attack_speed", 3, countValues<float, 3>},
    {L"attack_radius", 3, countValues<float, 3>},
    {L"health", 3, countValues<float, 3>},
    {L"slow", 3, countValues<float, 3>},
    {L"slow_time", 3, countValues<float, 3>},
    {L"slow_probability", 3, countValues<float, 3>},
    {L"slow_unit_id", 8, countValues<unsigned int, 8>},
    {L"defense", 3, countValues<float, 3>},
    {L"defense_time", 3, countValues<float, 3>},
    {L"defense_probability", 3, countValues<float, 3>},
    {L"hit_coefficient_0", 8, countValues<float, 8>},
    {L"hit_coefficient_1", 8, countValues<float, 8>},
    {L"hit_coefficient_2", 8, countValues<float, 8>},
    {L"dot_dmg", 3, countValues<float, 3>},
    {L"dot_time", 3, countValues<float, 3>},
    {L"explode_damage", 3, countValues<float, 3>},
    {L"explode_chance", 3, countValues<float, 3>},
    {L"explode_on_distance", 3, countValues<int, 3>},
    {L"explode_chance_unit_id", 8, countValues<unsigned int, 8>},
    {L"explosion_coefficient_0", 8, countValues<float, 8>},
    {L"explosion_coefficient_1", 8, countValues<float, 8>},
    {L"explosion_coefficient_2", 8, countValues<float, 8>},
    {L"antitank_chance", 3, countValues<float, 3>},
    {L"antitank_chance_unit_id", 8, countValues<unsigned int, 8>},
    {L"wire_chance", 3, countValues<float, 3>},
    {L"wire_chance_unit_id", 8, countValues<unsigned int, 8>},
    {L"min_attack_radius", 3, countValues<float, 3>},
    {L"kill_chance", 3, countValues<float, 3>},
    {L"crit_chance", 3, countValues<float, 3>},
    {L"planes", 3, countValues<unsigned int, 3>},
};

// Checks the nodes in the order run reaches them. m_names is cleared for each world, so a tower
// name must be unique within its world but may appear again in another world.
class cTowersRules {
public:
    cTowersRules(const iXML& document, std::vector<std::string>& problems) : m_document(document), m_problems(problems) {}

    void run()
    {
        std::set<int> numbers;
        for (const iXML* world : children(xmlChild(&m_document, "worlds"))) {
            int number = 0;
            readTableNumber(*world, L"world_number", number);
            // A repeated number skips the whole world, so none of its towers are checked.
            if (!numbers.insert(number).second) {
                problem(world, "world_number " + std::to_string(number) + " is repeated: only its first table is used");
                continue;
            }
            m_names.clear();
            // The nodes the reader builds: four towers, two branches each.
            for (const iXML* tower : children(xmlChild(world, "towers"), 4))
                checkNode(*tower);
        }
    }

private:
    void problem(const iXML* element, const std::string& reason) { m_problems.push_back(describe(m_document, element) + ": " + reason); }

    // Checks one node's lists, sub_levels and tower_name, then recurses into its first two
    // children as branches. A tower, its branches and their branches therefore all share the
    // world's name set.
    void checkNode(const iXML& node)
    {
        for (const cListRule& rule : kListRules) {
            const std::wstring& text = node.getAttribute(rule.name);
            const size_t count = rule.count(text);
            // An absent attribute reads as empty text and is allowed. Only a present list with too
            // few values is reported; for example, a price with two values gives "holds 2 of 3
            // values".
            if (!text.empty() && count < rule.size)
                problem(&node, std::string("\"").append(toString(rule.name)) + "\" holds " + std::to_string(count) + " of " + std::to_string(rule.size) +
                                   " values");
        }
        checkSubLevels(node);
        const std::string name = toString(node.getAttribute(L"tower_name"));
        if (name.empty())
            problem(&node, "no \"tower_name\"");
        else if (!m_names.insert(name).second)
            problem(&node, "\"tower_name\" \"" + name + "\" is repeated in this world");
        for (const iXML* branch : children(&node, 2))
            checkNode(*branch);
    }

    void checkSubLevels(const iXML& node)
    {
        const std::wstring& text = node.getAttribute(L"sub_levels");
        int subLevels = 0;
        // A present sub_levels that does not read as a number, or that lies outside 1 to 3 (such
        // as "0" or "4"), is reported with its raw text.
        if (!text.empty() && (!readTableNumber(node, L"sub_levels", subLevels) || subLevels < 1 || subLevels > 3))
            problem(&node, "\"sub_levels\" is \"" + toString(text) + "\": a node has 1 to 3 sub-levels");
    }

    const iXML& m_document;
    std::vector<std::string>& m_problems;
    std::set<std::string> m_names;
};

// ---- Perk icons ------------------------------------------------------------

const char* const kIconNames[] = {"icon_game", "icon_hero", "icon_shop", "icon_rank", "icon_rank_medium", "icon_rank_big"};

// Index i picks the loaded icon in the same order as kIconNames, so the two arrays must stay
// aligned and i must be below six.
const gfxAnimation2* iconOf(const cPerks::PerkInfo& perk, size_t index)
{
    const std::unique_ptr<gfxAnimation2>* icons[] = {&perk.gameIcon, &perk.heroIcon,       &perk.shopIcon,
                                                     &perk.rankIcon, &perk.mediumRankIcon, &perk.bigRankIcon};
    return icons[index]->get();
}

// Walks the document's worlds alongside the loaded cPerks table. Each perk element is looked up by
// its "name" in the world with the same number, and its six icon children are compared with the
// icons the reader built.
void checkPerkIcons(const iXML& document, const cPerks& perks, std::vector<std::string>& problems)
{
    auto problem = [&](const iXML* element, const std::string& reason) { problems.push_back(describe(document, element) + ": " + reason); };
    std::set<std::uint32_t> numbers;
    for (const iXML* world : children(xmlChild(&document, "worlds"))) {
        std::uint32_t number = 0;
        readTableNumber(*world, L"world_number", number);
        if (!numbers.insert(number).second) {
            problem(world, "world_number " + std::to_string(number) + " is repeated: only its first perks are used");
            continue;
        }
        // Only the first element with a given name is checked; repeats are left to the reader's
        // warnings. Names the table lacks are skipped.
        std::set<std::string> seen;
        for (const iXML* element : children(world)) {
            const std::string name = toString(element->getAttribute(L"name"));
            const auto found = perks.findWorld(number).find(name);
            if (!seen.insert(name).second || found == perks.findWorld(number).end())
                continue;
            for (size_t i = 0; i < std::size(kIconNames); ++i) {
                const iXML* iconElement = xmlChild(element, kIconNames[i]);
                const gfxAnimation2* icon = iconOf(found->second, i);
                // A missing icon element is reported on the perk. A present one whose built icon
                // is null or has no texture is reported on the icon element, with its texture
                // name.
                if (iconElement == nullptr)
                    problem(element, std::string("no \"") + kIconNames[i] + "\"");
                else if (icon == nullptr || !icon->hasTexture())
                    problem(iconElement, "texture \"" + toString(iconElement->getAttribute(L"texture")) + "\" does not load");
            }
        }
    }
}

} // namespace

std::vector<std::string> checkTowersHierarchy()
{
    std::vector<std::string> problems;
    // The document is held before loading, so the elements the warnings point to still exist when
    // they are described.
    const cHeldDocument document(kTowersHierarchyFile);
    if (document.get() == nullptr)
        return problems; // the XML pass reports a file that does not parse
    cLoadWarnings warnings;
    // Fills the global towers tables with the game's reader and collects its warnings.
    loadTowersHierarchies(&warnings);
    // The tables are emptied straight away; the rules below read only the held document.
    g_towersHierarchies.clear();
    addWarnings(problems, *document.get(), warnings);
    cTowersRules(*document.get(), problems).run();
    return problems;
}

std::vector<std::string> checkPerks()
{
    std::vector<std::string> problems;
    const cHeldDocument document(kPerksFile);
    if (document.get() == nullptr)
        return problems;
    // Constructed before the perks and alive until return, so it spans both building the icons and
    // checking their textures.
    const cDecodedTextures textures;
    cLoadWarnings warnings;
    const cPerks perks(&warnings);
    addWarnings(problems, *document.get(), warnings);
    checkPerkIcons(*document.get(), perks, problems);
    return problems;
}

} // namespace DataCheck
