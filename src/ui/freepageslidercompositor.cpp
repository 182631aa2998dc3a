/*
 * Orders the free page's slider items before the base compositor lays them out. Each item's child
 * name on the page is read as a decimal event id, and that id is looked up in the global event
 * manager. Items are then ranked by event type, and two achievements are ranked by the progress
 * that the notification board reports. compose sorts first and then passes the sorted slider to
 * the base.
 */
#include "ui/freepageslidercompositor.h"

#include <limits>

#include "app/gamestate.h"
#include "gui/union.h"
#include "menus/achievementevent.h"
#include "menus/eventmanager.h"
#include "ui/notification.h"

#include "safeguards.h"

namespace {

const cEventInfo* itemEvent(const guiUnion& page, const guiObject* item)
{
    const std::uint32_t id = freePageItemEventId(page, item);
    return id != 0 && g_eventManager != nullptr ? g_eventManager->findEventById(id) : nullptr;
}

std::int32_t progressOf(const cEventInfo& event)
{
    const cNotification* board = getNotifications();
    const auto& achievement = static_cast<const cAchievementEventInfo&>(event);
    return board != nullptr ? board->getAchievementProgress(achievement.getAchievementId()) : 0;
}

} // namespace

std::uint32_t freePageItemEventId(const guiUnion& page, const guiObject* item)
{
    if (item == nullptr)
        return 0;
    const std::string& name = page.getChildName(item->getId());
    std::uint32_t id = 0;
    // An empty name gives 0, and so does any non-digit. Ids above 429496728 are refused before the
    // multiply, so id * 10 + 9 is at most 4294967289 and never wraps.
    for (const char c : name) {
        if (c < '0' || c > '9' || id > 429496728u)
            return 0;
        id = id * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return id;
}

bool cFreePageSliderCompositor::before(const guiObject* a, const guiObject* b) const
{
    const cEventInfo* first = itemEvent(m_page, a);
    const cEventInfo* second = itemEvent(m_page, b);
    // An item whose event is gone sorts last, so that the order stays consistent.
    const std::int32_t typeA = first != nullptr ? first->getEventType() : std::numeric_limits<std::int32_t>::max();
    const std::int32_t typeB = second != nullptr ? second->getEventType() : std::numeric_limits<std::int32_t>::max();
    // Of two achievements, the one with higher progress goes first; any other pair goes by the
    // smaller type value. When two items share a non-achievement type, neither goes before the
    // other.
    if (typeA == cEventInfo::kAchievement && typeB == cEventInfo::kAchievement)
        return progressOf(*first) > progressOf(*second);
    return typeA < typeB;
}

void cFreePageSliderCompositor::compose(cSlider& slider)
{
    slider.sortItems([this](const guiObject* a, const guiObject* b) { return before(a, b); });
    cSliderCompositor::compose(slider);
}
