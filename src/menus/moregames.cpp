/*
 * Builds and runs a drag-paged grid of game entries read from one layout document, with a back
 * button, a title and page markers. The constructor loads the layout once; load fills the grid
 * settings, the entries and the slide control's speed, threshold, page width and page count.
 * layoutGames writes each entry's position from the slide control's current page and drag offset,
 * and both render and the tap handling in update read those positions, so layout must run before
 * drawing or hit testing. Input goes to the widget manager first; only input it leaves uncaptured
 * moves the pages or counts as a tap.
 */
#include "menus/moregames.h"

#include <cmath>

#include "filemanager.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "mathutil.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/pagemarker.h"
#include "ui/slidepage.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Null when getChild reports no child of that name.
const Engine::iXML* findChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

// Used when the layout has no "game_selector" node or the node lacks these values.
constexpr float kDefaultSliderSpeed = 3000.0f;
constexpr float kDefaultSliderThreshold = 100.0f;

} // namespace

cMoregames::cMoregames() : m_manager(std::make_unique<guiManager>()), m_slidePage(std::make_unique<cSlidePage>())
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a missing file.
    if (resources != nullptr && files != nullptr && files->isIndexed(kFileName)) {
        try {
            if (const Engine::iXML* root = resources->getXML(kFileName))
                load(*root);
        } catch (const char* error) {
            // A null error text is printed as empty.
            Engine::trace("(EE) cMoregames: %s: %s", kFileName, error != nullptr ? error : "");
        }
        // Reached after a successful load or a caught text error; any other exception type skips
        // this release.
        resources->releaseResource(kFileName);
    }
    // The event is logged even when the layout file is missing.
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("show_moregames");
}

cMoregames::~cMoregames() = default;

void cMoregames::load(const Engine::iXML& root)
{
    m_background = std::make_unique<gfxSprite>(&root, "background");
    // Clearing first keeps a repeated load from stacking a second back button.
    m_manager->clear();
    m_manager->addObject(new guiButtonEx(kBackId, &root, "btnback"));
    m_title = std::make_unique<guiText>(kTitleId, &root, "title");
    float speed = kDefaultSliderSpeed;
    float threshold = kDefaultSliderThreshold;
    if (const Engine::iXML* selector = findChild(root, "game_selector")) {
        loadGrid(*selector);
        gfxReadFloat(*selector, L"slider_speed", speed);
        gfxReadFloat(*selector, L"slider_threshold", threshold);
    }
    // Cleared even without a "gameslist" node, so such a reload leaves an empty grid.
    m_games.clear();
    if (const Engine::iXML* list = findChild(root, "gameslist"))
        loadGames(*list);
    m_slidePage->m_speed = speed;
    m_slidePage->m_threshold = threshold;
    // For example, 4 columns, icon width 100, gap 10 and next-page offset 50 give 3 * 10 + 4 * 100
    // + 50 = 480.
    const float width = pageWidth();
    // A page wider than any screen would only make the page arithmetic overflow.
    m_slidePage->m_pageWidth = std::fabs(width) < 1e9f ? Engine::truncateToInt(width) : 0;
    m_slidePage->m_pageCount = countPages(m_games.size(), m_columns, m_rows);
    m_slidePage->m_currentPage = 0;
    // Markers exist only with two or more pages; the reset drops those of an earlier load.
    m_hasMarkers = m_slidePage->m_pageCount > 1;
    m_pageMarkers.reset();
    if (m_hasMarkers) {
        m_pageMarkers = std::make_unique<cPageMarker>(&root);
        m_pageMarkers->setPageCount(m_slidePage->m_pageCount);
    }
}

void cMoregames::loadGrid(const Engine::iXML& selector)
{
    // The pair starts at the current grid, so a missing "icons_scheme" keeps it.
    gfxIntPair scheme{m_columns, m_rows};
    if (gfxReadIntPair(selector, L"icons_scheme", scheme)) {
        m_columns = scheme.x;
        m_rows = scheme.y;
    }
    gfxReadVector(selector, L"icons_delta", m_iconDelta);
    gfxReadVector(selector, L"icon_size", m_iconSize);
    gfxReadFloat(selector, L"next_page_offset", m_nextPageOffset);
    gfxReadFloat(selector, L"y_offset", m_yOffset);
}

void cMoregames::loadGames(const Engine::iXML& list)
{
    Engine::iXML* node = nullptr;
    // Walks children until getChildAt fails; a null child is skipped without ending the walk.
    for (std::size_t i = 0; list.getChildAt(i, node); ++i) {
        if (node == nullptr)
            continue;
        auto game = std::make_unique<cGameEntry>();
        gfxReadString(*node, L"link", game->m_link);
        gfxReadString(*node, L"name", game->m_name);
        Engine::iXML* child = nullptr;
        if (const Engine::iXML* images = findChild(*node, "images"))
            for (std::size_t k = 0; images->getChildAt(k, child); ++k)
                if (child != nullptr)
                    game->m_images.push_back(std::make_unique<gfxSprite>(*child));
        if (const Engine::iXML* texts = findChild(*node, "texts"))
            for (std::size_t k = 0; texts->getChildAt(k, child); ++k)
                if (child != nullptr)
                    game->m_texts.push_back(std::make_unique<gfxFont>(*child));
        m_games.push_back(std::move(game));
    }
}

std::int32_t cMoregames::countPages(std::size_t games, std::int32_t columns, std::int32_t rows)
{
    // A grid without a column or a row holds nothing: no pages, and no division by it.
    if (columns <= 0 || rows <= 0 || games == 0)
        return 0;
    // The 64-bit product cannot overflow; 13 games on a 4 by 3 grid give (13 + 11) / 12 = 2 pages.
    const std::uint64_t perPage = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    return static_cast<std::int32_t>((games + perPage - 1) / perPage);
}

float cMoregames::pageWidth() const
{
    const auto columns = static_cast<float>(m_columns);
    return (columns - 1.0f) * m_iconDelta.x + columns * m_iconSize.x + m_nextPageOffset;
}

void cMoregames::layoutGames(float screenWidth, float screenHeight)
{
    const std::int32_t pages = m_slidePage->m_pageCount;
    if (pages <= 0)
        return;
    const auto columns = static_cast<float>(m_columns);
    const auto rows = static_cast<float>(m_rows);
    // Centres the grid without the next-page offset; a 1024 screen and a 430 wide grid give left =
    // 297.
    const float left = (screenWidth - ((columns - 1.0f) * m_iconDelta.x + columns * m_iconSize.x)) / 2.0f;
    const float top = (screenHeight - ((rows - 1.0f) * m_iconDelta.y + rows * m_iconSize.y)) / 2.0f + m_yOffset;
    const float width = pageWidth();
    const std::size_t perPage = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    for (std::int32_t p = 0; p < pages; ++p) {
        // The current page sits at 0, others a whole page width away, all shifted by the drag
        // offset.
        const float pageX = static_cast<float>(p - m_slidePage->m_currentPage) * width + m_slidePage->m_offset;
        for (std::int32_t r = 0; r < m_rows; ++r) {
            for (std::int32_t c = 0; c < m_columns; ++c) {
                const std::size_t index = static_cast<std::size_t>(p) * perPage + static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) +
                                          static_cast<std::size_t>(c);
                // Indices run page by page, so the first index past the list ends the layout; a
                // last page may be partly filled.
                if (index >= m_games.size())
                    return;
                m_games[index]->m_position = {static_cast<float>(c) * (m_iconSize.x + m_iconDelta.x) + left + pageX,
                                              static_cast<float>(r) * (m_iconDelta.y + m_iconSize.y) + top};
            }
        }
    }
}

std::int32_t cMoregames::findGame(const Engine::cVector2& point) const
{
    const std::int32_t pages = m_slidePage->m_pageCount;
    // With no pages nothing was placed, so no entry is tested.
    const std::size_t placed = pages <= 0 ? 0 : m_games.size();
    // The first entry in list order with any image under the point wins.
    for (std::size_t i = 0; i < placed; ++i)
        for (const auto& image : m_games[i]->m_images)
            if (image->hitTest(point, m_games[i]->m_position))
                return static_cast<std::int32_t>(i);
    return -1;
}

bool cMoregames::update(float dt)
{
    // An inactive panel reports itself closed every frame.
    if (!m_active)
        return true;
    bool captured = false;
    // A captured input is the manager's, so pages neither slide nor take a tap.
    if (m_manager->update(dt, &captured) == kBackId)
        return true;
    if (!captured) {
        const bool moving = m_slidePage->update(dt);
        Engine::cVector2 tap;
        // A tap counts only once the slide has stopped and is idle; positions are laid out again
        // because the offset may have changed since the last render.
        if (!moving && m_slidePage->m_state == cSlidePage::kIdle && m_slidePage->getTap(&tap)) {
            layoutGames(static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight));
            // A game's link is not followed: the panel only finds what was tapped.
            m_tappedGame = findGame(tap);
        }
    }
    return false;
}

void cMoregames::render()
{
    if (!m_active)
        return;
    if (m_background)
        m_background->drawSelf();
    // Laid out every frame so the entries follow the drag offset.
    layoutGames(static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight));
    const std::size_t placed = m_slidePage->m_pageCount > 0 ? m_games.size() : 0;
    for (std::size_t i = 0; i < placed; ++i) {
        const cGameEntry& game = *m_games[i];
        for (const auto& image : game.m_images)
            image->draw(game.m_position.x + image->getPosition().x, game.m_position.y + image->getPosition().y, 0.0f, 1.0f, 0.0f);
        for (const auto& text : game.m_texts)
            text->drawAt(game.m_position + text->getPosition());
    }
    if (m_pageMarkers) {
        // The marker follows the slide control's page each frame.
        m_pageMarkers->setCurrentPage(m_slidePage->m_currentPage);
        m_pageMarkers->render();
    }
    // The buttons and title come after the grid so they are drawn over it.
    m_manager->render();
    if (m_title)
        m_title->render();
}
