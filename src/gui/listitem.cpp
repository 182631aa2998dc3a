/*
 * Wraps one content widget in a fixed-size rectangle that takes pointer hits. The wrapper takes
 * the content's id and passes color, offset and position on to it. It reports every mouse button
 * as handled.
 */
#include "gui/listitem.h"

#include <utility>

#include "gfx/types.h"
#include "mathutil.h"
#include "rect.h"

#include "safeguards.h"

// content must not be null, because its id is read in the initializer before it is moved.
guiListItem::guiListItem(std::unique_ptr<guiObject> content, const Engine::cVector2& size)
    : guiObject(content->getId()), m_content(std::move(content)), m_size(size)
{
}

guiListItem::~guiListItem() = default;

bool guiListItem::hitTest(const Engine::cVector2& point)
{
    // The corner is offset plus position. The corner and the size are converted with truncateToInt
    // before the rectangle is built.
    const Engine::cVector2 corner = m_offset + m_position;
    const float left = static_cast<float>(Engine::truncateToInt(corner.x)), top = static_cast<float>(Engine::truncateToInt(corner.y));
    const Engine::cRect area = Engine::rectFromRect(left, top, left + static_cast<float>(Engine::truncateToInt(m_size.x)),
                                                    top + static_cast<float>(Engine::truncateToInt(m_size.y)));
    return Engine::rectContains(area, point);
}

bool guiListItem::onMouseButton(bool down)
{
    (void)down;
    // Every press and release is reported as handled, whether down or up.
    return true;
}

void guiListItem::setColor(std::uint32_t color)
{
    guiObject::setColor(color);
    m_content->setColor(color);
}

void guiListItem::setOffset(float x, float y)
{
    guiObject::setOffset(x, y);
    m_content->setOffset(x, y);
}

void guiListItem::setPosition(float x, float y)
{
    // The position is stored here as well as in the content because hitTest reads this copy.
    m_position = {x, y};
    m_content->setPosition(x, y);
}
