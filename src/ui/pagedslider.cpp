/*
 * Lays widgets out on horizontally scrolled pages and keeps two page indexes in step: the slide
 * page's, which drives scrolling, and the page marker's, which is drawn. load creates both and
 * reads the grid, speed, threshold and page width. compose places each visible item row by row
 * within pages spaced one page width apart, then recounts the pages. Each update advances the
 * slide page and shifts every item by the change in scroll since the last frame.
 */
#include "ui/pagedslider.h"

#include <algorithm>
#include <cmath>

#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/object.h"
#include "ui/pagemarker.h"
#include "ui/slidepage.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kDefaultSpeed = 3000.0f;
constexpr float kDefaultThreshold = 100.0f;

/** Both page indexes; the slide page's is the one that counts. */
void setPages(cSlider& slider, std::int32_t count)
{
    cSlidePage* page = slider.getSlidePage();
    if (page == nullptr)
        return;
    page->m_pageCount = count;
    if (cPageMarker* marker = slider.getPageMarker())
        marker->setPageCount(count);
    std::int32_t current = page->m_currentPage;
    // Clamps the current page into range: with 2 pages, page 5 becomes 1 and page -3 becomes 0.
    if (current > count - 1)
        current = count - 1;
    else if (current < 0)
        current = 0;
    page->m_currentPage = current;
    if (cPageMarker* marker = slider.getPageMarker())
        marker->setCurrentPage(current);
}

} // namespace

std::int32_t sliderPageCount(std::int64_t count, std::int64_t perPage)
{
    // Rounds up in 64 bits and caps the result at INT32_MAX: 7 items at 3 per page give 3 pages,
    // and 0 items give 0.
    return static_cast<std::int32_t>(std::min<std::int64_t>((count + perPage - 1) / perPage, INT32_MAX));
}

void cSliderCompositor::compose(cSlider& slider)
{
    Engine::cVector2 origin = slider.getIconsDelta();
    applyScreenAnchor(slider.getAnchor(), origin.x, origin.y);
    const std::int64_t columns = slider.getColumns(), perPage = columns * slider.getRows();
    const auto width = static_cast<float>(slider.getPageWidth());
    const Engine::cVector2& spacing = slider.getIconSpacing();
    std::int64_t k = 0;
    for (guiObject* widget : slider.getItems()) {
        if (!widget->isVisible())
            continue;
        // Only visible items take a slot. With 3 columns and 2 rows, the eighth visible item (k =
        // 7) goes to page 1, row 0, column 1.
        const std::int64_t page = k / perPage, r = k % perPage;
        const auto row = static_cast<float>(r / columns), column = static_cast<float>(r % columns);
        widget->setPosition(width * static_cast<float>(page) + column * spacing.x + origin.x, row * spacing.y + origin.y);
        ++k;
    }
    // Here the page count follows the visible items only, whereas load counts every item.
    setPages(slider, sliderPageCount(k, perPage));
}

cSlider::cSlider(std::unique_ptr<cSliderCompositor> compositor) : m_compositor(std::move(compositor))
{
    if (!m_compositor)
        m_compositor = std::make_unique<cSliderCompositor>();
}

cSlider::~cSlider() = default;

void cSlider::load(const Engine::iXML& node)
{
    m_pageMarker = std::make_unique<cPageMarker>(&node);
    m_slidePage = std::make_unique<cSlidePage>();
    readKeys(node);
    const std::int32_t pages = sliderPageCount(static_cast<std::int64_t>(m_items.size()), std::int64_t{m_columns} * m_rows);
    m_pageMarker->setPageCount(pages);
    m_slidePage->m_pageCount = pages;
    m_pageMarker->setCurrentPage(0);
    m_slidePage->m_currentPage = 0;
}

void cSlider::readKeys(const Engine::iXML& node)
{
    m_slidePage->m_speed = kDefaultSpeed;
    // Each default is set before its read, so an absent key keeps the default; page_width defaults
    // to the screen width.
    gfxReadFloat(node, L"slider_speed", m_slidePage->m_speed);
    gfxReadInt(node, L"anchor", m_anchor);
    m_slidePage->m_pageWidth = g_screenWidth;
    gfxReadInt(node, L"page_width", m_slidePage->m_pageWidth);
    m_slidePage->m_threshold = kDefaultThreshold;
    gfxReadFloat(node, L"slider_threshold", m_slidePage->m_threshold);
    gfxIntPair scheme{m_columns, m_rows};
    if (gfxReadIntPair(node, L"icons_scheme", scheme)) {
        // Pages are counted and filled by dividing by these: an empty grid holds one icon.
        m_columns = std::max(scheme.x, 1);
        m_rows = std::max(scheme.y, 1);
    }
    gfxReadVector(node, L"icons_padding", m_iconSpacing);
    gfxReadVector(node, L"icons_delta", m_iconsDelta);
}

void cSlider::render()
{
    if (m_pageMarker)
        m_pageMarker->render();
}

bool cSlider::update(float dt)
{
    if (!m_slidePage)
        return false;
    const bool paging = m_slidePage->update(dt);
    const bool moving = paging || std::fabs(m_slidePage->m_offset) > 0.0f;
    // Scroll is the slide offset minus the current page's start. On page 2 with a width of 800 and
    // an offset of 0, scroll is -1600.
    const float scroll = m_slidePage->m_offset - static_cast<float>(m_slidePage->m_currentPage) * static_cast<float>(m_slidePage->m_pageWidth);
    for (guiObject* widget : m_items) {
        const Engine::cVector2 offset = widget->getOffset();
        // Only the difference from the scroll applied last frame is added, so items move by this
        // frame's change while keeping their own offset.
        widget->setOffset(offset.x + scroll - m_appliedScroll.x, offset.y - m_appliedScroll.y);
    }
    setScroll(scroll, 0.0f);
    if (m_pageMarker)
        m_pageMarker->setCurrentPage(m_slidePage->m_currentPage);
    if (m_autoCompose)
        compose();
    // True while paging or away from rest; cOffersPage then keeps the input from the page.
    return moving;
}

void cSlider::addItem(guiObject* widget) { m_items.push_back(widget); }

void cSlider::removeItem(guiObject* widget) { std::erase(m_items, widget); }

void cSlider::sortItems(const std::function<bool(const guiObject*, const guiObject*)>& before)
{
    std::stable_sort(m_items.begin(), m_items.end(), before);
}

void cSlider::setScroll(float x, float y) { m_appliedScroll = {x, y}; }

std::int32_t cSlider::getPageWidth() const { return m_slidePage ? m_slidePage->m_pageWidth : 0; }

void cSlider::compose() { m_compositor->compose(*this); }

void cSlider::setAutoCompose(bool on) { m_autoCompose = on; }

const Engine::cVector2& cSlider::getIconSpacing() const { return m_iconSpacing; }

void cSlider::setPage(std::int32_t page)
{
    // Cleared so that the next update's difference is measured from zero; item offsets keep any
    // scroll already added to them.
    m_appliedScroll = {};
    if (m_pageMarker)
        m_pageMarker->setCurrentPage(page);
    if (m_slidePage)
        m_slidePage->m_currentPage = page;
}

const std::vector<guiObject*>& cSlider::getItems() const { return m_items; }
