/*
 * Checks the mission start view's layout and the count lists of each level's missions. kPanels
 * lists the two panels, each with its orders, icon prefix, count text and number of kinds.
 * checkPanel checks one panel. tagOf and taggedChild find children by tag, the way a container
 * registers them. checkMissionGoalsView loads the layout through the resource manager, runs
 * checkMissionGoalsLayout on it and releases it.
 */
#include "missiongoalscheck.h"

#include "app/array.h"
#include "menus/missiongoals.h"
#include "resource/resourcemanager.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

struct sPanel {
    const char* name;
    const char* orders;
    const char* iconPrefix;
    const char* text;
    // The number of kinds. Valid order types are 0 to kinds - 1.
    unsigned kinds;
};

// The enemies panel has 4 kinds and the supplies panel has 6.
constexpr sPanel kPanels[] = {
    {"enemies_types", "enemies_types_orders", "enemy_type", "text", 4},
    {"supplies", "supply_types_orders", "supply_type", "text_proto", 6},
};

/** The tag a container registers a child under: the first word of "tag", else the element name. */
std::string tagOf(const iXML& child, const std::string& elementName)
{
    std::string tag;
    // The tag ends at the first space. Example: "accept btn" gives "accept". An empty or missing
    // tag falls back to the element name.
    for (const wchar_t c : child.getAttribute(L"tag")) {
        if (c == L' ')
            break;
        // Each wide character is narrowed by a plain cast.
        tag.push_back(static_cast<char>(c));
    }
    return tag.empty() ? elementName : tag;
}

/** The first child registered under the tag; null when none. */
const iXML* taggedChild(const iXML& node, const std::string& tag)
{
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i)
        if (child != nullptr && tagOf(*child, name) == tag)
            return child;
    return nullptr;
}

void checkPanel(const iXML& view, const sPanel& panel, std::vector<std::string>& problems)
{
    const std::string where = panel.name;
    const iXML* node = xmlChild(&view, panel.name);
    if (node == nullptr) {
        problems.push_back(where + ": missing");
        return;
    }
    const iXML* orders = xmlChild(node, panel.orders);
    if (orders == nullptr || orders->getChildCount() == 0) {
        problems.push_back(where + "/" + panel.orders + ": missing or empty");
        // Without orders, icons and positions have nothing to match, so the panel check stops
        // here.
        return;
    }
    // The number of order entries. Each positions entry must hold this many "pos_k" keys.
    const size_t n = orders->getChildCount();
    const iXML* icons = xmlChild(node, "icons");
    if (icons == nullptr)
        problems.push_back(where + "/icons: missing");
    iXML* entry = nullptr;
    for (size_t i = 0; orders->getChildAt(i, entry); ++i) {
        cArray<unsigned int, 1> type;
        // The type is prefilled with panel.kinds, one past the valid range, so an unread value can
        // never pass as a kind.
        type.fill(panel.kinds);
        if (entry == nullptr || type.fromString(entry->getAttribute(L"type")) != 1 || type[0] >= panel.kinds) {
            problems.push_back(where + "/" + panel.orders + ": entry " + std::to_string(i) + " names no kind 0 .. " +
                               std::to_string(panel.kinds - 1));
            continue;
        }
        // For example, type 2 of the enemies panel needs the icon "enemy_type2".
        const std::string icon = panel.iconPrefix + std::to_string(type[0]);
        if (icons != nullptr && xmlChild(icons, icon) == nullptr)
            problems.push_back(where + "/icons: no \"" + icon + "\"");
    }
    const iXML* positions = xmlChild(node, "positions");
    if (positions == nullptr || positions->getChildCount() == 0)
        problems.push_back(where + "/positions: missing or empty");
    // Example: with 3 orders, every positions entry needs "pos_0", "pos_1" and "pos_2", each with
    // two numbers.
    for (size_t j = 0; positions != nullptr && positions->getChildAt(j, entry); ++j)
        for (size_t k = 0; k < n && entry != nullptr; ++k) {
            const std::wstring key = L"pos_" + std::to_wstring(k);
            cArray<float, 2> offset;
            if (offset.fromString(entry->getAttribute(key)) != 2)
                problems.push_back(where + "/positions: entry " + std::to_string(j) + " has no \"pos_" + std::to_string(k) + "\"");
        }
    // The count text's element is "text" for enemies and "text_proto" for supplies.
    if (xmlChild(node, panel.text) == nullptr)
        problems.push_back(where + "/" + panel.text + ": missing");
}

} // namespace

std::vector<std::string> checkMissionGoalsLayout(const iXML& view)
{
    std::vector<std::string> problems;
    for (const char* tag : {"accept", "close", "prompt_1", "prompt_2", "prompt_3", "caption1", "caption2"})
        if (taggedChild(view, tag) == nullptr)
            problems.push_back(std::string("no child \"") + tag + "\"");
    if (const iXML* accept = taggedChild(view, "accept")) {
        const iXML* caption = xmlChild(accept, "caption");
        // The caption must have exactly one child, neither zero nor several.
        if (caption == nullptr || caption->getChildCount() != 1)
            problems.push_back("accept: its caption needs exactly one entry, the label after the hero prompt");
    }
    for (const sPanel& panel : kPanels)
        checkPanel(view, panel, problems);
    return problems;
}

std::vector<std::string> checkMissionGoalsView()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const iXML* root = resources->getXML(cMissionGoalsView::kFileName);
    if (root == nullptr)
        return {"the file does not load"};
    std::vector<std::string> problems = checkMissionGoalsLayout(*root);
    // The resource is released after its problems have been copied out.
    resources->releaseResource(cMissionGoalsView::kFileName);
    return problems;
}

std::vector<std::string> checkMissionGoalsLists(const iXML& level)
{
    std::vector<std::string> problems;
    iXML* mission = nullptr;
    // Every child of the level is treated as a mission, numbered from 0 in the messages. Null
    // children are skipped.
    for (size_t i = 0; level.getChildAt(i, mission); ++i) {
        if (mission == nullptr)
            continue;
        const std::string where = "mission " + std::to_string(i) + ": ";
        cArray<unsigned int, 4> four;
        cArray<unsigned int, 6> six;
        // fromString returns how many numbers it read, so too few numbers fail the exact-count
        // test.
        if (four.fromString(mission->getAttribute(L"money_finish")) != 4)
            problems.push_back(where + "\"money_finish\" holds fewer than 4 numbers");
        if (six.fromString(mission->getAttribute(L"supplies_start")) != 6)
            problems.push_back(where + "\"supplies_start\" holds fewer than 6 numbers");
        if (four.fromString(mission->getAttribute(L"enemies_count_by_type")) != 4)
            problems.push_back(where + "\"enemies_count_by_type\" holds fewer than 4 numbers");
    }
    return problems;
}

} // namespace DataCheck
