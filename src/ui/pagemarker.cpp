/*
 * Builds the page dots from the layout and draws them. The constructor reads the dot spacing and
 * the dot strip and fixes the row's centre. render then lays the dots out symmetrically about that
 * centre, choosing one strip frame per dot. The page count and current page are set from outside
 * through the setters.
 */
#include "ui/pagemarker.h"

#include <cstdint>

#include "gfx/animation2.h"
#include "gfx/graphicssource.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

cPageMarker::cPageMarker(const Engine::iXML* parent)
{
    Engine::iXML* node = nullptr;
    if (parent == nullptr || !parent->getChild("page_marker", node) || node == nullptr)
        return;
    gfxReadFloat(*node, L"position_y", m_positionY);
    gfxReadFloat(*node, L"delta", m_delta);
    m_marker = std::make_unique<gfxAnimation2>(node, "marker");
    // Only a strip without its own y position is placed; for example, a width of 800 and a delta
    // of 40 put it at x 420.
    if (m_positionY > 0.0f && m_marker->getPosition().y == 0.0f) {
        // The graphics service reports its width as an unsigned number.
        const gfxGraphicsSource* graphics = gfxGetGraphicsSource();
        const std::uint32_t width = graphics != nullptr ? static_cast<std::uint32_t>(graphics->getWidth()) : 0u;
        m_marker->setPosition({(static_cast<float>(width) + m_delta) / 2.0f, m_positionY});
    }
    m_centre = m_marker->getPosition();
}

cPageMarker::~cPageMarker() = default;

void cPageMarker::render()
{
    if (m_pageCount <= 1 || !m_marker)
        return;
    // The first dot sits half the row's span left of the centre: 3 pages with delta 40 start at
    // centre.x - 40, then centre.x, then centre.x + 40.
    float x = m_centre.x - static_cast<float>(m_pageCount - 1) * m_delta * 0.5f;
    for (std::int32_t i = 0; i < m_pageCount; ++i) {
        m_marker->setFrame(i == m_currentPage ? 0 : 1);
        m_marker->drawAt(x, m_centre.y);
        x += m_delta;
    }
}
