#include "ui/slidepage.h"

#include <algorithm>
#include <cmath>

#include "gui/pointer.h"
#include "gfx/types.h"
#include "mathutil.h"

#include "safeguards.h"

namespace {

constexpr float kTapDistance = 2.0f;

} // namespace

cSlidePage::cSlidePage() = default;

cSlidePage::~cSlidePage() = default;

bool cSlidePage::update(float dt)
{
    const float step = m_speed * dt;
    m_tap = false;
    // The frame of the press counts as held too: the drag starts where the
    // button went down, and a click whose release comes in the very next
    // frame (a quick click, or any click on a slow machine) is still a tap.
    Engine::cVector2 pointer;
    const bool held = isPointerDownUnconsumed(0, &pointer);
    if (held)
        follow(pointer);
    else
        release();
    if (m_dragging)
        limitDrag();
    else
        glide(step);
    m_wasHeld = held;
    return m_dragging && m_state != kIdle;
}

void cSlidePage::follow(const Engine::cVector2& pointer)
{
    m_lastPointer = pointer;
    if (!m_dragging) {
        m_dragging = true;
        m_dragAnchor = pointer.x - m_offset;
    }
    m_offset = pointer.x - m_dragAnchor;
}

void cSlidePage::release()
{
    m_dragging = false;
    if (!m_wasHeld || !(std::fabs(m_offset) > m_threshold))
        return;
    if (m_offset > 0.0f && m_currentPage > 0)
        m_state = kToPreviousPage;
    else if (m_offset < 0.0f && m_currentPage + 1 < m_pageCount)
        m_state = kToNextPage;
}

void cSlidePage::limitDrag()
{
    const auto width = static_cast<float>(m_pageWidth);
    if (m_currentPage == 0)
        m_offset = std::min(m_offset, width);
    if (m_currentPage == m_pageCount - 1)
        m_offset = std::max(m_offset, -width);
    if (m_pageWidth == 0 || !(std::fabs(m_offset) > width))
        return;
    m_state = kIdle;
    // 64 bits: a page width of -1 from data must not overflow the division.
    const std::int64_t turned = std::int64_t{Engine::truncateToInt(m_offset)} / m_pageWidth;
    // A drag past the first or the last page within one frame stops at that page.
    const std::int64_t last = std::max(m_pageCount - 1, 0);
    const auto page = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{m_currentPage} - turned, 0, last));
    const std::int32_t n = m_currentPage - page;
    m_currentPage = page;
    m_offset -= static_cast<float>(n) * width;
    m_dragAnchor += static_cast<float>(n) * width;
    if (m_currentPage == 0)
        m_offset = std::min(m_offset, width);
    if (m_currentPage == m_pageCount - 1)
        m_offset = std::max(m_offset, -width);
}

void cSlidePage::glide(float step)
{
    const auto width = static_cast<float>(m_pageWidth);
    switch (m_state) {
    case kToNextPage:
        m_offset -= step;
        if (m_offset <= -width) {
            m_state = kIdle;
            if (m_currentPage + 1 < m_pageCount) {
                m_offset = 0.0f;
                ++m_currentPage;
            }
        }
        break;
    case kToPreviousPage:
        m_offset += step;
        if (m_offset >= width) {
            m_state = kIdle;
            if (m_currentPage > 0) {
                m_offset = 0.0f;
                --m_currentPage;
            }
        }
        break;
    default:
        if (m_offset > 0.0f)
            m_offset = std::max(m_offset - step, 0.0f);
        else if (m_offset < 0.0f)
            m_offset = std::min(m_offset + step, 0.0f);
        if (m_wasHeld && std::fabs(m_offset) < kTapDistance)
            m_tap = true;
        break;
    }
}

bool cSlidePage::getTap(Engine::cVector2* position) const
{
    if (position != nullptr)
        *position = m_lastPointer;
    return m_tap;
}
