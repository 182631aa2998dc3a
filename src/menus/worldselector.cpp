/*
 * Builds a paged row of world icons from the worlds document and turns a tap on an open or partly
 * open world into a choice. load reads the layout, then creates one cWorldIcon per world entry and
 * sizes the cSlidePage from the icon count; update and draw do nothing until load has made the
 * slide page. Each drawIcons call repositions every icon, which also sets its scale, so a tap is
 * tested against the sizes of the last draw. The chosen page and world go to the profile and the
 * game state.
 */
#include "menus/worldselector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "gui/union.h"
#include "mathutil.h"
#include "menus/selectiontext.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/pagemarker.h"
#include "ui/slidepage.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Null for a null node or a missing child, so lookups can be chained without checks.
const Engine::iXML* childOf(const Engine::iXML* node, const char* name)
{
    Engine::iXML* child = nullptr;
    if (node != nullptr && node->getChild(name, child))
        return child;
    return nullptr;
}

// Stars are stored under the world's number, not its index; 0 when nothing is stored.
std::int32_t worldStars(std::int32_t worldIndex)
{
    return Engine::cProfile::getInt(formatProfileKey1(kKeyWorldStars, cWorld::getWorldNumber(worldIndex)), 0);
}

} // namespace

// ---------------------------------------------------------------- the icon

cWorldIcon::cWorldIcon(const Engine::iXML& worldNode, float zeroScale, const Engine::iXML* selectorNode, std::int32_t worldIndex,
                       std::int32_t maxStars)
    : m_zeroScale(zeroScale),
      m_icon(std::make_unique<gfxSprite>(&worldNode, "icon")),
      m_title(std::make_unique<gfxFont>(&worldNode, "title")),
      m_starsText(std::make_unique<gfxFont>(selectorNode, "info_stars")),
      m_particles(std::make_unique<guiUnion>(0))
{
    m_titleBaseScale = m_title->getMultiplier();
    // The stars text starts from the title's multiplier, so render scales both texts from the same
    // base.
    m_starsBaseScale = m_titleBaseScale;
    m_particles->load(childOf(&worldNode, "particles"));
    // The font holds its format already translated; the filled text is not translated again.
    const std::wstring format = m_starsText->getString();
    m_starsText->setLocalized(false);
    m_starsText->setString(fillCounts(format, {worldStars(worldIndex), maxStars}));
}

cWorldIcon::~cWorldIcon() = default;

void cWorldIcon::setPosition(float x, float y)
{
    m_position = {x, y};
    if (m_zeroScale != 0.0f) {
        // The half width is taken in integers before the cast: a width of 801 gives 400.
        const auto half = static_cast<float>(g_screenWidth / 2);
        const float divisor = half + m_zeroScale;
        // A zero scale that cancels the half width would divide by zero or flip the icon.
        m_scale = divisor > 0.0f ? 1.0f - std::sin(std::fabs(half - x) / divisor) : 1.0f;
    }
    m_icon->setPosition(m_position);
    m_particles->setPosition(x, y);
}

void cWorldIcon::render()
{
    // Every state other than open, including the ones with overlays, draws the picture grey.
    m_icon->setColor(m_state == kOpen ? kOpenColor : kGreyColor);
    m_icon->draw(m_position.x, m_position.y, 0.0f, m_scale, 0.0f);
    const Engine::cVector2 titleAt = m_title->getPosition();
    m_title->setMultiplier(m_titleBaseScale * m_scale);
    // The horizontal offset stays unscaled while the vertical one shrinks with the icon, so the
    // text keeps its height relative to the shrunken picture.
    m_title->drawAt({m_position.x + titleAt.x, m_position.y + titleAt.y * m_scale});
    const Engine::cVector2 starsAt = m_starsText->getPosition();
    m_starsText->setMultiplier(m_starsBaseScale * m_scale);
    m_starsText->drawAt({m_position.x + starsAt.x, m_position.y + starsAt.y * m_scale});
    m_particles->render();
}

// Uses the scale from the last setPosition, so taps match what was drawn.
bool cWorldIcon::hitTest(const Engine::cVector2& point) const { return m_icon->hitTestScaled(point, m_scale, 0.0f); }

// ---------------------------------------------------------------- the selector

cWorldSelector::cWorldSelector(const Engine::iXML* screenNode) : m_screenNode(screenNode)
{
    // A damaged profile may hold a negative page: the first page stands in.
    m_page = static_cast<std::uint32_t>(std::max(0, Engine::cProfile::getInt(kPageKey, 0)));
    // Without a game state the first world is preselected.
    m_selectedWorld = g_gameState != nullptr ? g_gameState->m_currentWorld : 0;
}

cWorldSelector::~cWorldSelector()
{
    unload();
    // Mission icons are cleared as well as the selector's own resources.
    cWorld::clearMissionIcons();
}

void cWorldSelector::readLayout(const Engine::iXML& node)
{
    m_lockSprite = std::make_unique<gfxSprite>(&node, "lock");
    m_comingSoonSprite = std::make_unique<gfxSprite>(&node, "comming_soon");
    m_notAllLevelsSprite = std::make_unique<gfxSprite>(&node, "not_all_levels");
    // Each read leaves the current value in place when the key is absent.
    gfxReadFloat(node, L"icon_zero_scale", m_zeroScale);
    std::int32_t perPage = m_iconsPerPage;
    // Only a value that was read and is below 1 is corrected; the page count divides by this, so
    // it must stay at least 1.
    if (gfxReadInt(node, L"icons_per_page", perPage) && perPage < 1) {
        Engine::trace("(EE) cWorldSelector: icons_per_page %d is below 1; one icon a page is shown.", perPage);
        perPage = 1;
    }
    m_iconsPerPage = perPage;
    gfxReadFloat(node, L"slider_speed", m_slidePage->m_speed);
    gfxReadFloat(node, L"icons_delta", m_iconsDelta);
    gfxReadFloat(node, L"slider_threshold", m_slidePage->m_threshold);
    // Page width follows the values just read, e.g. 3 icons at 200 gives 600.
    m_slidePage->m_pageWidth = Engine::truncateToInt(static_cast<float>(m_iconsPerPage) * m_iconsDelta);
}

void cWorldSelector::load()
{
    m_slidePage = std::make_unique<cSlidePage>();
    // Defaults for a document without a selector node; readLayout may overwrite them.
    m_slidePage->m_speed = 3000.0f;
    m_slidePage->m_threshold = 100.0f;
    m_slidePage->m_pageWidth = Engine::truncateToInt(static_cast<float>(m_iconsPerPage) * m_iconsDelta);
    m_widgets = std::make_unique<guiManager>();
    m_icons.clear();
    const Engine::iXML* selectorNode = childOf(m_screenNode, "world_selector");
    if (selectorNode != nullptr)
        readLayout(*selectorNode);

    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* worlds = nullptr;
    if (resources != nullptr) {
        try {
            worlds = resources->getXML(cWorld::kWorldsFile);
        } catch (const char* error) {
            Engine::trace("(EE) %s: %s", cWorld::kWorldsFile, error != nullptr ? error : "");
        }
    }
    if (worlds != nullptr) {
        buildIcons(*worlds, selectorNode);
        // Released only after the icons have been built from its entries.
        resources->releaseResource(cWorld::kWorldsFile);
    }
    if (m_icons.empty())
        m_page = 0;

    // Rounds up: 7 icons at 3 per page give (7 + 2) / 3 = 3 pages; no icons give 0 pages, and only
    // more than one page gets a marker.
    const std::int32_t pages = static_cast<std::int32_t>((m_icons.size() + static_cast<std::size_t>(m_iconsPerPage) - 1) /
                                                         static_cast<std::size_t>(m_iconsPerPage));
    m_slidePage->m_pageCount = pages;
    if (pages > 1) {
        m_hasPageMarker = true;
        m_pageMarker = std::make_unique<cPageMarker>(selectorNode);
        m_pageMarker->setPageCount(pages);
    }
    // The page has already been clamped by buildIcons, so it lies within the page count.
    m_slidePage->m_currentPage = static_cast<std::int32_t>(m_page);
}

void cWorldSelector::buildIcons(const Engine::iXML& worldsDocument, const Engine::iXML* selectorNode)
{
    const Engine::iXML* list = childOf(&worldsDocument, "worlds");
    if (list == nullptr)
        return;
    // The entry count is capped at 100000 before the cast so it fits an int, then limited to the
    // game's world count.
    const std::int32_t n = std::min(static_cast<std::int32_t>(std::min<std::size_t>(list->getChildCount(), 100000)), cGameState::getWorldsCount());
    // No worlds at all would make (n - 1) / per page negative: the first page stands in.
    if (n < 1) {
        m_page = 0;
        return;
    }
    // Clamps a remembered page to the last one holding a world: 7 worlds at 3 per page allow pages
    // 0 to 2.
    m_page = std::min(m_page, static_cast<std::uint32_t>((n - 1) / m_iconsPerPage));
    for (std::int32_t i = 0; i < n; ++i) {
        const Engine::iXML* entry = cWorld::findWorldNode(&worldsDocument, i);
        // A missing entry makes no icon, so later icons sit one index below their world.
        if (entry == nullptr)
            continue;
        const sWorldTotals totals = readWorldTotals(entry);
        std::int32_t available = totals.missions;
        if (g_gameState != nullptr)
            g_gameState->limitByWorldMissionsCount(cWorld::getWorldNumber(i), available);
        auto icon = std::make_unique<cWorldIcon>(*entry, m_zeroScale, selectorNode, i, totals.maxStars);
        // Coming soon wins over the mission count; otherwise fewer available missions than the
        // world has marks it as not all levels.
        if (g_gameState != nullptr && g_gameState->isWorldComingSoon(static_cast<unsigned>(i)))
            icon->setState(cWorldIcon::kComingSoon);
        else
            icon->setState(available != totals.missions ? cWorldIcon::kNotAllLevels : cWorldIcon::kOpen);
        m_icons.push_back(std::move(icon));
    }
}

void cWorldSelector::unload()
{
    m_icons.clear();
    m_lockSprite.reset();
    m_widgets.reset();
    m_slidePage.reset();
}

std::int32_t cWorldSelector::update(float dt)
{
    // Nothing to do before load.
    if (!m_slidePage)
        return 0;
    if (m_widgets) {
        bool handled = false;
        // Widgets take the input first; input they handle is not read as a tap.
        m_widgets->update(dt, &handled);
        if (handled)
            return 0;
    }
    // A frame where the slide page reports true reads no tap.
    if (m_slidePage->update(dt))
        return 0;
    Engine::cVector2 tap;
    if (!m_slidePage->getTap(&tap))
        return 0;
    // The first selectable icon under the tap wins; locked and coming soon icons ignore taps.
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        const cWorldIcon& icon = *m_icons[i];
        const bool selectable = icon.getState() == cWorldIcon::kOpen || icon.getState() == cWorldIcon::kNotAllLevels;
        if (!selectable || !icon.hitTest(tap))
            continue;
        m_page = static_cast<std::uint32_t>(std::max(0, m_slidePage->m_currentPage));
        // The page is saved so the next visit opens on it.
        Engine::cProfile::setInt(kPageKey, static_cast<std::int32_t>(m_page));
        m_selectedWorld = static_cast<std::int32_t>(i);
        if (g_gameState != nullptr)
            g_gameState->m_currentWorld = m_selectedWorld;
        return 1;
    }
    return 0;
}

void cWorldSelector::drawIcons()
{
    if (!m_slidePage)
        return;
    const auto width = static_cast<float>(g_screenWidth);
    const auto height = static_cast<float>(g_screenHeight);
    const float offset = m_slidePage->m_offset;
    const std::int32_t page = m_slidePage->m_currentPage;
    if (m_pageMarker)
        m_pageMarker->setCurrentPage(page);
    const auto perPage = static_cast<float>(m_iconsPerPage);
    // Centres one page of icons and shifts left by whole pages plus the drag offset: width 800, 3
    // per page, delta 200, page 1, offset 0 gives -400, so page 1 shows at 200, 400 and 600.
    float x = (width - (perPage - 1.0f) * m_iconsDelta) * 0.5f - perPage * m_iconsDelta * static_cast<float>(page) + offset;
    const float y = height * 0.5f;
    for (const auto& icon : m_icons) {
        // Positioning before render sets the scale that render and the overlay use.
        icon->setPosition(x, y);
        icon->render();
        gfxSprite* overlay = nullptr;
        switch (icon->getState()) {
        case cWorldIcon::kLocked:
            overlay = m_lockSprite.get();
            break;
        case cWorldIcon::kComingSoon:
            overlay = m_comingSoonSprite.get();
            break;
        case cWorldIcon::kNotAllLevels:
            overlay = m_notAllLevelsSprite.get();
            break;
        // Open icons draw no overlay.
        default:
            break;
        }
        if (overlay != nullptr)
            overlay->draw(x, y, 0.0f, icon->getScale(), 0.0f);
        x += m_iconsDelta;
    }
}

void cWorldSelector::draw()
{
    drawIcons();
    if (m_hasPageMarker && m_pageMarker)
        m_pageMarker->render();
    if (m_widgets)
        m_widgets->render();
}

void cWorldSelector::openAllWorlds()
{
    // The unlocked count becomes the number of icons, then every icon opens.
    Engine::cProfile::setInt(getProfileKey(kKeyUnlockedWorlds), static_cast<std::int32_t>(m_icons.size()));
    for (auto& icon : m_icons)
        icon->setState(cWorldIcon::kOpen);
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        const std::int32_t number = cWorld::getWorldNumber(static_cast<std::int32_t>(i));
        // At most 30 missions per world, fewer when the game state limits the world.
        std::int32_t limit = 30;
        if (g_gameState != nullptr)
            g_gameState->limitByWorldMissionsCount(number, limit);
        for (std::int32_t j = 0; j < limit; ++j) {
            const std::string key = formatProfileKey2(kKeyWorldMissionState, number, j);
            // Only missions with a stored state of 0 become 1; other stored states are kept.
            if (Engine::cProfile::getInt(key, 0) == 0)
                Engine::cProfile::setInt(key, 1);
        }
    }
}
