/*
 * Draws a panel that can be stretched sideways from up to three sprites: a left cap, a middle
 * piece repeated to fill the asked width, and a right cap, each read from the child node of that
 * name. setWidth decides how many middle pieces there are. render then lays the pieces out from
 * left to right, starting at the widget's position plus its offset.
 */
#include "ui/notificationback.h"

#include <algorithm>
#include <cmath>

#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

std::int32_t widthOf(const std::unique_ptr<gfxSprite>& piece) { return piece ? piece->getScaledWidth() : 0; }

// A piece whose node is missing stays absent.
std::unique_ptr<gfxSprite> piece(const Engine::iXML& node, const std::string& name)
{
    Engine::iXML* child = nullptr;
    if (!node.getChild(name, child) || child == nullptr)
        return nullptr;
    return std::make_unique<gfxSprite>(*child);
}

} // namespace

cNotificationBack::cNotificationBack(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiObject(id)
{
    Engine::iXML* node = nullptr;
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    // A missing node returns before this, which leaves every piece absent, so render draws
    // nothing.
    gfxReadFloat(*node, L"deep", m_deep);
    m_left = piece(*node, "left");
    m_middle = piece(*node, "middle");
    m_right = piece(*node, "right");
}

cNotificationBack::~cNotificationBack() = default;

void cNotificationBack::setWidth(std::int32_t width)
{
    const std::int32_t middle = widthOf(m_middle);
    // The count divides by the middle piece's width: without one there is nothing to repeat.
    if (middle <= 0) {
        m_middleCount = 0;
        return;
    }
    // No screen is wider than kMaxWidth: a larger width from the data would only cost draws.
    const float rest = std::clamp(static_cast<float>(width) - static_cast<float>(widthOf(m_left)) - static_cast<float>(widthOf(m_right)), 0.0f,
                                  kMaxWidth);
    // The count is rounded up so the middle covers the whole gap: a width of 400 with two 20-wide
    // caps and a 64-wide middle gives 360 / 64 = 5.6, so 6 pieces.
    m_middleCount = Engine::truncateToInt(std::ceil(rest / static_cast<float>(middle)));
}

void cNotificationBack::render()
{
    float x = m_position.x + m_offset.x;
    const float y = m_position.y + m_offset.y;
    if (m_left) {
        m_left->drawAt(x, y);
        x += static_cast<float>(widthOf(m_left));
    }
    if (m_middle) {
        const auto step = static_cast<float>(widthOf(m_middle));
        // x moves on by one middle width per piece, so the right cap is drawn right after the last
        // middle piece.
        for (std::int32_t i = 0; i < m_middleCount; ++i, x += step)
            m_middle->drawAt(x, y);
    }
    if (m_right)
        m_right->drawAt(x, y);
}

void cNotificationBack::reload()
{
    for (const auto* piece : {&m_left, &m_middle, &m_right})
        if (*piece)
            (*piece)->reload();
}
