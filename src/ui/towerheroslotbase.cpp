/*
 * Draws one hero tower in a slot. setTower looks the tower up in its world's towers table and
 * walks its level digits to the node it reached. It takes that node's rank and hero icons from the
 * perks table, plus a frame loaded from the slots' layout file. render draws the background only
 * while the slot is empty, then drawIcons, which converts each icon's delta through the
 * background's anchor. The icons are held as plain pointers from the perks table; the frame is the
 * only drawable the slot owns.
 */
#include "ui/towerheroslotbase.h"

#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "app/towershierarchy.h"
#include "filemanager.h"
#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
/** The medium rank icon. */
constexpr unsigned kRankIconSize = 1;

/**
 * The node the tower reached: its root, then one branch per level. A digit
 * past the table's two branches, or a path leaving the table, stops at the
 * last node found, so that a damaged record still shows its tower.
 */
const cNode* reachedNode(const cHeroTowerProperties& tower)
{
    const cTowersHierarchy* table = getTowersHierarchy(static_cast<int>(tower.m_world));
    if (table == nullptr)
        return nullptr;
    const cNode* node = table->getTower(static_cast<unsigned>(tower.m_id));
    for (std::int32_t i = 0; node != nullptr && i < tower.m_depth; ++i) {
        // Example: depth 2 with digits 1, 0 goes from the root to its branch 1, then to that
        // node's branch 0; a digit of 2 stops at the node reached so far.
        const int digit = tower.getLevel(static_cast<unsigned>(i));
        if (digit > 1)
            break;
        // Negative digits also take branch 0.
        const cNode* next = node->getChild(digit < 1 ? 0u : 1u);
        if (next == nullptr)
            break;
        node = next;
    }
    return node;
}

} // namespace

cTowerHeroSlotBase::cTowerHeroSlotBase(std::int32_t id, const Engine::cVector2& heroDelta, const Engine::cVector2& rankDelta)
    : guiObject(id), m_rankDelta(rankDelta), m_heroDelta(heroDelta)
{
}

cTowerHeroSlotBase::~cTowerHeroSlotBase() = default;

void cTowerHeroSlotBase::setBackground(gfxSprite* background) { m_background = background; }

void cTowerHeroSlotBase::setAnchor(std::int32_t anchor)
{
    m_anchor = anchor;
    if (m_background != nullptr)
        m_background->setAnchor(anchor);
}

void cTowerHeroSlotBase::setTower(cHeroTowerProperties* tower)
{
    if (tower == nullptr)
        return;
    m_tower = tower;
    // The old icons are dropped before any early return, so an empty or unknown tower shows none.
    m_rankIcon = m_heroIcon = nullptr;
    if (tower->m_id == -1)
        return;
    // A tower missing from its table shows no icons.
    const cNode* node = reachedNode(*tower);
    if (node == nullptr)
        return;
    // Without a perks table the icons stay null, but the frame still loads.
    if (g_perks != nullptr) {
        m_rankIcon = g_perks->getRankIcon(node->icon_name.c_str(), tower->m_world, kRankIconSize);
        m_heroIcon = g_perks->getHeroIcon(node->icon_name.c_str(), tower->m_world);
    }
    // Each setTower that reaches a node loads a new frame, replacing the previous one.
    m_frame = loadFrame();
}

std::unique_ptr<gfxAnimation2> cTowerHeroSlotBase::loadFrame()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // Without either manager or an indexed layout file there is no frame, and the hero icon is
    // drawn bare.
    if (files == nullptr || resources == nullptr || !files->isIndexed(kFileName))
        return nullptr;
    const Engine::iXML* document = resources->getXML(kFileName);
    if (document == nullptr)
        return nullptr;
    auto frame = std::make_unique<gfxAnimation2>(document, "icon_game_frame");
    // The animation is built before the document is released, since its constructor reads the
    // document.
    resources->releaseResource(kFileName);
    return frame;
}

Engine::cVector2 cTowerHeroSlotBase::anchored(const Engine::cVector2& point) const
{
    Engine::cVector2 q = point;
    if (m_background != nullptr)
        m_background->applyAnchorToPoint(q);
    return q;
}

void cTowerHeroSlotBase::render()
{
    const Engine::cVector2 p = m_position + m_offset;
    // A slot holding a tower shows its icons without the background.
    if ((m_tower == nullptr || m_tower->m_id == -1) && m_background != nullptr)
        m_background->drawAt(p.x, p.y);
    drawIcons(p);
}

void cTowerHeroSlotBase::drawIcons(const Engine::cVector2& p)
{
    if (m_rankIcon != nullptr) {
        const Engine::cVector2 q = anchored(m_rankDelta + p);
        if (m_tower != nullptr)
            m_rankIcon->setFrame(m_tower->m_subLevel);
        // The icon is drawn fully opaque, whatever color it last had.
        m_rankIcon->setColor(kOpaqueWhite);
        // The point is already converted: the icon's own anchor must not convert it again.
        const std::int32_t saved = m_rankIcon->getAnchor();
        m_rankIcon->setAnchor(0);
        m_rankIcon->drawAt(q.x, q.y);
        m_rankIcon->setAnchor(saved);
    }
    // The hero icon and its frame appear only once the tower's depth is above 0, and both are
    // drawn at the same point.
    if (m_tower != nullptr && m_tower->m_depth > 0 && m_heroIcon != nullptr) {
        const Engine::cVector2 q = anchored(m_heroDelta + p);
        m_heroIcon->drawAt(q.x, q.y);
        if (m_frame)
            m_frame->drawAt(q.x, q.y);
    }
}
