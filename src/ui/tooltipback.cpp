/*
 * Draws a hint's speech bubble from four piece sets (arrow up, down, left or right), each made of
 * left, middle and right sprites, an arrow sprite and a text font. placePointer or placeSide sets
 * the position and orientation bits from where the point lies on the screen. layout then picks the
 * matching set and sizes the bubble to a whole number of middle pieces, and setText fills that
 * set's font. render and getAreas derive the same piece places from m_position, m_width and
 * m_arrowOffset, and reload reloads every sprite and font.
 */
#include "ui/tooltipback.h"

#include <algorithm>
#include <cmath>

#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
// The node name read for set i in load, where i is also the set's index in m_sets.
constexpr const char* kSetNodes[cToolTipBack::kSetCount] = {"background_up", "background_dn", "background_el", "background_ri"};

// Null when the child is missing, which every drawing helper accepts.
template <class T>
std::unique_ptr<T> part(const Engine::iXML& node, const char* name)
{
    const Engine::iXML* entry = Engine::xmlChild(&node, name);
    return entry != nullptr ? std::make_unique<T>(*entry) : nullptr;
}

// A missing sprite has width 0, which layout treats as having no middle piece.
float widthOf(const std::unique_ptr<gfxSprite>& sprite) { return sprite ? static_cast<float>(sprite->getScaledWidth()) : 0.0f; }

void drawPiece(const std::unique_ptr<gfxSprite>& sprite, float x, float y)
{
    if (sprite)
        sprite->drawAt(x, y);
}

} // namespace

cToolTipBack::cToolTipBack(std::int32_t id, const Engine::iXML* parent, const std::string& childName) : guiObject(id)
{
    if (const Engine::iXML* node = Engine::xmlChild(parent, childName))
        load(*node);
}

cToolTipBack::cToolTipBack(std::int32_t id, const Engine::iXML* node) : guiObject(id)
{
    if (node != nullptr)
        load(*node);
}

cToolTipBack::~cToolTipBack() = default;

void cToolTipBack::load(const Engine::iXML& node)
{
    gfxReadFloat(node, L"deep", m_deep);
    // A set whose node is missing keeps null pieces, so its orientation draws nothing.
    for (std::size_t i = 0; i < m_sets.size(); ++i) {
        const Engine::iXML* setNode = Engine::xmlChild(&node, kSetNodes[i]);
        if (setNode == nullptr)
            continue;
        sPieceSet& set = m_sets[i];
        gfxReadFloat(*setNode, L"arrow_delta", set.arrowDelta);
        set.left = part<gfxSprite>(*setNode, "left");
        set.middle = part<gfxSprite>(*setNode, "middle");
        set.right = part<gfxSprite>(*setNode, "right");
        set.arrow = part<gfxSprite>(*setNode, "arrow");
        set.text = part<gfxFont>(*setNode, "text");
    }
}

// Vertical bits win over horizontal ones, since placePointer sets both: kUp|kLeft selects the up
// set.
cToolTipBack::sPieceSet& cToolTipBack::layoutSet()
{
    if ((m_orientation & kUp) != 0)
        return m_sets[kSetUp];
    if ((m_orientation & kDown) != 0)
        return m_sets[kSetDown];
    if ((m_orientation & kRight) != 0)
        return m_sets[kSetRight];
    if ((m_orientation & kLeft) != 0)
        return m_sets[kSetLeft];
    // With no bit set, the up set is used.
    return m_sets[kSetUp];
}

void cToolTipBack::placePointer(const Engine::cVector2* point, float width)
{
    if (point == nullptr)
        return;
    // Coordinates are truncated toward zero, so 10.7 becomes 10.
    m_position = {std::trunc(point->x), std::trunc(point->y)};
    // On a 600-pixel screen, y 200 gets kUp and y 300 gets kDown.
    m_orientation = m_position.y < static_cast<float>(g_screenHeight) * 0.5f ? kUp : kDown;
    // layout has to run first, because the shift below uses the m_arrowOffset and m_width it sets.
    layout(width);
    if (m_position.x < static_cast<float>(g_screenWidth) * 0.5f) {
        m_orientation |= kLeft;
        // The arrow sits m_arrowOffset from the left edge, so point x 100 with offset 30 puts the
        // bubble's left edge at 70.
        m_position.x -= m_arrowOffset;
    } else {
        m_orientation |= kRight;
        // Here the arrow sits m_arrowOffset from the right edge: point 700, width 240 and offset
        // 30 put the left edge at 490 and the arrow at 490 + 210 = 700.
        m_position.x -= m_width - m_arrowOffset;
    }
}

void cToolTipBack::placeSide(const Engine::cVector2* point, float width)
{
    if (point == nullptr)
        return;
    m_position = {std::trunc(point->x), std::trunc(point->y)};
    // A sideways bubble keeps the point itself as its position, and render lays the right-side set
    // out leftwards from it.
    m_orientation = point->x < static_cast<float>(g_screenWidth) * 0.5f ? kLeft : kRight;
    layout(width);
}

void cToolTipBack::layout(float width)
{
    sPieceSet& set = layoutSet();
    const float middle = widthOf(set.middle);
    m_arrowOffset = set.arrowDelta;
    // Whole middle pieces cover the width; without a middle piece there is
    // nothing to repeat, and the bubble keeps the width asked for.
    // Beyond kMaxWidth a hint's width would only cost draws; a width that is not a number is none.
    width = width > 0.0f ? std::min(width, kMaxWidth) : 0.0f;
    if (middle > 0.0f) {
        // Width 240 with 64-pixel middles gives ceil(3.75) = 4 pieces and a 256-pixel bubble.
        m_middleCount = Engine::truncateToInt(std::ceil(width / middle));
        m_width = middle * static_cast<float>(m_middleCount);
    } else {
        m_middleCount = 0;
        m_width = width;
    }
    if (set.text)
        set.text->setSize({m_width, set.text->getSize().y});
}

void cToolTipBack::setText(const std::wstring* text)
{
    // Uses the current orientation's set, so setText must follow placePointer or placeSide, as
    // showNext does.
    sPieceSet& set = layoutSet();
    if (text != nullptr && set.text)
        set.text->setString(*text);
}

void cToolTipBack::drawMiddles(const sPieceSet& set, float x, float y) const
{
    if (!set.middle)
        return;
    const float step = widthOf(set.middle);
    // Pieces are laid left to right from x, one middle width apart.
    for (std::int32_t i = 0; i < m_middleCount; ++i, x += step)
        set.middle->drawAt(x, y);
}

void cToolTipBack::drawText(const sPieceSet& set, float x, float y) const
{
    if (set.text)
        set.text->drawAt(Engine::cVector2(x, y) + set.text->getPosition());
}

void cToolTipBack::render()
{
    const float x = m_position.x, y = m_position.y;
    // a is the arrow's distance from the bubble's left edge: m_arrowOffset for left bubbles,
    // measured from the right edge otherwise.
    const float a = (m_orientation & kRight) != 0 ? m_width - m_arrowOffset : m_arrowOffset;
    if ((m_orientation & (kUp | kDown)) != 0) {
        const sPieceSet& set = m_sets[(m_orientation & kUp) != 0 ? kSetUp : kSetDown];
        drawPiece(set.left, x, y);
        // Up bubbles draw the right cap before the middles and down bubbles after them, which
        // decides which piece covers the other.
        if ((m_orientation & kUp) != 0) {
            drawPiece(set.right, x + m_width, y);
            drawMiddles(set, x, y);
        } else {
            drawMiddles(set, x, y);
            drawPiece(set.right, x + m_width, y);
        }
        // The arrow and then the text are drawn after the body, so both sit over it.
        drawPiece(set.arrow, x + a, y);
        drawText(set, x, y);
    } else if ((m_orientation & kLeft) != 0) {
        const sPieceSet& set = m_sets[kSetLeft];
        const float textY = set.text ? set.text->getPosition().y : 0.0f;
        drawPiece(set.left, x, y);
        drawPiece(set.right, x + m_width, y);
        drawMiddles(set, x, y);
        // Side arrows are turned a quarter turn, positive for left and negative for right, at the
        // text's height.
        if (set.arrow)
            set.arrow->draw(x + a, y + textY, kHalfPi, 1.0f, 0.0f);
        drawText(set, x, y);
    } else if ((m_orientation & kRight) != 0) {
        const sPieceSet& set = m_sets[kSetRight];
        const float textY = set.text ? set.text->getPosition().y : 0.0f;
        // The right-side set spans x - m_width to x, so the point is the bubble's right end.
        drawPiece(set.left, x - m_width, y);
        drawPiece(set.right, x, y);
        drawMiddles(set, x - m_width, y);
        if (set.arrow)
            set.arrow->draw(x + a - m_width, y + textY, -kHalfPi, 1.0f, 0.0f);
        drawText(set, x - m_width, y);
    }
}

namespace {

/** Grows the box by the sprite drawn at (x, y) as drawAt draws it. */
void include(gfxRect& box, const std::unique_ptr<gfxSprite>& sprite, float x, float y)
{
    if (!sprite)
        return;
    // The hotspot is subtracted, so a 20x10 sprite with hotspot (5, 5) drawn at (100, 50) covers
    // 95..115 by 45..55.
    const float left = x - static_cast<float>(sprite->getHotspot().x), top = y - static_cast<float>(sprite->getHotspot().y);
    const float right = left + static_cast<float>(sprite->getScaledWidth()), bottom = top + static_cast<float>(sprite->getScaledHeight());
    // The first sprite sets the box, and later ones grow it to the union.
    if (box.empty) {
        box = {left, top, right - left, bottom - top, false};
        return;
    }
    const float x0 = std::min(box.x, left), y0 = std::min(box.y, top);
    const float x1 = std::max(box.x + box.width, right), y1 = std::max(box.y + box.height, bottom);
    box = {x0, y0, x1 - x0, y1 - y0, false};
}

} // namespace

// The places render draws the pieces at.
void cToolTipBack::getAreas(gfxRect& body, gfxRect& arrow) const
{
    // Both boxes start empty and stay empty when their sprites are missing.
    body = arrow = gfxRect();
    const float x = m_position.x, y = m_position.y;
    const float a = (m_orientation & kRight) != 0 ? m_width - m_arrowOffset : m_arrowOffset;
    const bool vertical = (m_orientation & (kUp | kDown)) != 0;
    // Uses the same priority as layoutSet, but with no bit set it falls to the right set.
    const std::int32_t index = (m_orientation & kUp) != 0     ? kSetUp
                               : (m_orientation & kDown) != 0 ? kSetDown
                               : (m_orientation & kLeft) != 0 ? kSetLeft
                                                              : kSetRight;
    const sPieceSet& set = m_sets[static_cast<std::size_t>(index)];
    // The side set on the right is drawn from the point leftwards.
    const float start = !vertical && (m_orientation & kLeft) == 0 ? x - m_width : x;
    include(body, set.left, start, y);
    include(body, set.right, start + m_width, y);
    const float step = widthOf(set.middle);
    for (std::int32_t i = 0; i < m_middleCount; ++i)
        include(body, set.middle, start + step * static_cast<float>(i), y);
    const float textY = set.text ? set.text->getPosition().y : 0.0f;
    // Vertical arrows go at x + a and side arrows at start + a, at text height; for the right set
    // that is x - m_arrowOffset, matching render.
    include(arrow, set.arrow, vertical ? x + a : start + a, vertical ? y : y + textY);
}

void cToolTipBack::reload()
{
    for (sPieceSet& set : m_sets) {
        // Each present sprite of every set is reloaded, then the set's font.
        for (const auto* sprite : {&set.left, &set.middle, &set.right, &set.arrow})
            if (*sprite)
                (*sprite)->reload();
        if (set.text)
            set.text->reload();
    }
}
