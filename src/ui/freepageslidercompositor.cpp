#include "ui/freepageslidercompositor.h"

#include <limits>

#include "app/gamestate.h"
#include "gui/configurableunion.h"
#include "menus/achievementevent.h"
#include "menus/eventactions.h"
#include "menus/eventmanager.h"
#include "ui/notification.h"

#include "safeguards.h"

namespace {

const cEventInfo* itemEvent(const guiObject* item)
{
    const auto* group = dynamic_cast<const cConfigurableGuiUnion*>(item);
    const auto* action = group != nullptr ? dynamic_cast<const cActionForEvent*>(group->getCommandHandler()) : nullptr;
    return action != nullptr && g_eventManager != nullptr ? g_eventManager->findEventById(action->getEventId()) : nullptr;
}

std::int32_t progressOf(const cEventInfo& event)
{
    const cNotification* board = getNotifications();
    const auto& achievement = static_cast<const cAchievementEventInfo&>(event);
    return board != nullptr ? board->getAchievementProgress(achievement.getAchievementId()) : 0;
}

} // namespace

bool cFreePageSliderCompositor::before(const guiObject* a, const guiObject* b)
{
    const cEventInfo* first = itemEvent(a);
    const cEventInfo* second = itemEvent(b);
    // An item whose event is gone sorts last, so that the order stays consistent.
    const std::int32_t typeA = first != nullptr ? first->getEventType() : std::numeric_limits<std::int32_t>::max();
    const std::int32_t typeB = second != nullptr ? second->getEventType() : std::numeric_limits<std::int32_t>::max();
    if (typeA == cEventInfo::kAchievement && typeB == cEventInfo::kAchievement)
        return progressOf(*first) > progressOf(*second);
    return typeA < typeB;
}

void cFreePageSliderCompositor::compose(cSlider& slider)
{
    slider.sortItems(&cFreePageSliderCompositor::before);
    cSliderCompositor::compose(slider);
}
