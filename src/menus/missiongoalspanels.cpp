/*
 * Builds the icon-and-count panels and the award texts of the mission start view from a mission
 * record. Each type panel reads its orders, layouts and icon and text descriptions once in load.
 * setMission then clears its icon and text lists and creates an icon button and a count text for
 * each kind with a non-zero count. It does so only where both descriptions exist, and then shifts
 * those widgets by one chosen layout. The two concrete panels differ only in their sKinds and in
 * which count list of the record countOf reads.
 */
#include "menus/missiongoalspanels.h"

#include <algorithm>
#include <array>

#include "gfx/xmlvalues.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/missiongoals.h"
#include "textutil.h"
#include "xml.h"

namespace {

// Null when the node has no child of that name.
const Engine::iXML* childOf(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

std::wstring decimal(std::uint32_t value) { return std::to_wstring(value); }

} // namespace

cMissionTypesPanel::cMissionTypesPanel(const sKinds& kinds)
    : guiUnion(0)
    , m_kinds(kinds)
{
}

cMissionTypesPanel::~cMissionTypesPanel() = default;

void cMissionTypesPanel::load(const Engine::iXML* node)
{
    guiUnion::load(node);
    if (node == nullptr)
        return;
    const Engine::iXML* orders = childOf(*node, m_kinds.ordersChild);
    if (orders == nullptr)
        return;
    const std::size_t n = orders->getChildCount();
    Engine::iXML* entry = nullptr;
    // Each order maps a display position i to a kind. The loop stops at the first index getChildAt
    // refuses, even below the count, and a null entry keeps type 0, so it names kind 0.
    for (std::size_t i = 0; i < n && orders->getChildAt(i, entry); ++i) {
        std::uint32_t type = 0;
        if (entry != nullptr)
            gfxReadUInt(*entry, L"type", type);
        // A type past the int range stays outside every panel's kinds, so it never matches.
        m_orders[static_cast<std::int32_t>(i)] = type > 0x7FFFFFFFu ? -1 : static_cast<std::int32_t>(type);
    }
    // Returning here, or at the missing orders above, also leaves the icon and text descriptions
    // unset, so setMission later shows no kind at all.
    const Engine::iXML* positions = childOf(*node, "positions");
    if (positions == nullptr)
        return;
    // Each child of "positions" is one layout holding n offsets read from "pos_0" to "pos_{n-1}".
    // Offsets that are not read keep their default value, and a null entry still adds a layout of
    // defaults.
    for (std::size_t j = 0; positions->getChildAt(j, entry); ++j) {
        std::vector<Engine::cVector2> layout(n);
        for (std::size_t k = 0; k < n && entry != nullptr; ++k)
            gfxReadVector(*entry, (L"pos_" + std::to_wstring(k)).c_str(), layout[k]);
        m_layouts.push_back(std::move(layout));
    }
    m_iconsNode = childOf(*node, "icons");
    m_textNode = childOf(*node, m_kinds.textChild);
}

void cMissionTypesPanel::addWidget(guiObject* widget)
{
    // The widget joins the panel's manager, is anchored relative to the panel, and its anchor is
    // resolved against the panel's half size and size.
    m_manager->addObject(widget);
    widget->setAnchorRelativeParent(m_allChildrenRelative);
    resolveAnchor(widget, getHalfSize(), m_size);
}

void cMissionTypesPanel::setMission(const cMissionGoals* goals)
{
    m_icons.clear();
    m_texts.clear();
    if (goals == nullptr)
        return;
    // Kinds are pushed here in the same step as their icon and text, so index i of shownKinds
    // matches m_icons[i] and m_texts[i]; placeShown relies on this.
    std::vector<std::int32_t> shownKinds;
    for (std::int32_t kind = 0; kind < m_kinds.kindCount; ++kind) {
        const std::uint32_t count = countOf(*goals, kind);
        if (count == 0)
            continue;
        // A description without this kind's icon or without the count text shows nothing for the kind.
        const std::string iconName = m_kinds.iconPrefix + std::to_string(kind);
        const Engine::iXML* iconNode = m_iconsNode != nullptr ? childOf(*m_iconsNode, iconName.c_str()) : nullptr;
        if (iconNode == nullptr || m_textNode == nullptr)
            continue;
        shownKinds.push_back(kind);
        // The icon is named by prefix and kind, for example "enemy_type2" for kind 2 of the enemy
        // panel.
        auto* icon = new guiButton(0, m_iconsNode, iconName);
        m_icons.push_back(icon);
        addWidget(icon);
        auto* text = new guiText(0, *m_textNode);
        m_texts.push_back(text);
        addWidget(text);
        text->setText(decimal(count));
    }
    placeShown(shownKinds);
    updateLayout();
}

// Example with 3 kinds shown and 2 layouts: the last index is 2, so clamping gives min(2, 1) = 1
// and wrapping gives 2 % 2 = 0.
std::int32_t cMissionTypesPanel::chooseLayout(std::size_t shown) const
{
    const auto layouts = static_cast<std::int32_t>(m_layouts.size());
    if (shown == 0 || layouts == 0)
        return -1;
    const auto last = static_cast<std::int32_t>(std::min<std::size_t>(shown - 1, 0x7FFFFFFF));
    return m_kinds.clampLayout ? std::min(last, layouts - 1) : last % layouts;
}

void cMissionTypesPanel::placeShown(const std::vector<std::int32_t>& shownKinds)
{
    const std::int32_t chosen = chooseLayout(shownKinds.size());
    if (chosen < 0)
        return;
    const std::vector<Engine::cVector2>& layout = m_layouts[static_cast<std::size_t>(chosen)];
    std::size_t next = 0;
    // The map is sorted by position, so offsets are handed out in position order. A shown kind
    // that no order names keeps the position from its description.
    for (const auto& [position, kind] : m_orders) {
        const auto found = std::find(shownKinds.begin(), shownKinds.end(), kind);
        if (found == shownKinds.end() || next >= layout.size())
            continue;
        const auto index = static_cast<std::size_t>(found - shownKinds.begin());
        const Engine::cVector2 offset = layout[next];
        // Supplies use a limit of 4: the first four placed kinds stay visible, and a fifth or
        // sixth one is still moved but hidden.
        const bool hidden = m_kinds.visibleLimit >= 0 && next >= static_cast<std::size_t>(m_kinds.visibleLimit);
        for (guiObject* widget : {static_cast<guiObject*>(m_icons[index]), static_cast<guiObject*>(m_texts[index])}) {
            // The layout entry is added to the position the widget got from its description, so
            // layouts hold offsets, not absolute places.
            const Engine::cVector2 p = widget->getPosition() + offset;
            widget->setPosition(p.x, p.y);
            if (hidden)
                widget->setVisibleFlag(false);
        }
        ++next;
    }
}

cMissionEnemiesTypes::cMissionEnemiesTypes()
    : cMissionTypesPanel({"enemies_types_orders", "enemy_type", "text", 4, -1, false})
{
}

cMissionEnemiesTypes::~cMissionEnemiesTypes() = default;

std::uint32_t cMissionEnemiesTypes::countOf(const cMissionGoals& goals, std::int32_t kind) const
{
    // The kind comes from the loop over kindCount, so it is 0 to 3 here.
    return goals.m_enemiesCountByType[static_cast<unsigned>(kind)];
}

cMissionSupplies::cMissionSupplies()
    : cMissionTypesPanel({"supply_types_orders", "supply_type", "text_proto", 6, 4, true})
{
}

cMissionSupplies::~cMissionSupplies() = default;

std::uint32_t cMissionSupplies::countOf(const cMissionGoals& goals, std::int32_t kind) const
{
    // The kind is 0 to 5 here, matching the six start supply counts.
    return goals.m_suppliesStart[static_cast<unsigned>(kind)];
}

cMissionAwards::cMissionAwards()
    : guiUnion(0)
{
}

cMissionAwards::~cMissionAwards() = default;

void cMissionAwards::load(const Engine::iXML* node) { guiUnion::load(node); }

void cMissionAwards::setMission(const cMissionGoals* goals)
{
    // Name i shows m_moneyFinish[i]: "gold" shows value 0 and "woody" shows value 3.
    static const std::array<std::string, 4> kNames{"gold", "silver", "bronze", "woody"};
    if (goals == nullptr)
        return;
    // A name with no child, or with a child that is not a text, is skipped.
    for (unsigned i = 0; i < kNames.size(); ++i)
        if (auto* text = dynamic_cast<guiText*>(getChild(kNames[i])))
            text->setText(decimal(goals->m_moneyFinish[i]));
}
