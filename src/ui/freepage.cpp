/*
 * Shows the free-rewards page: a slider of items, one for each achievement or free-money event
 * that has a reward to give. The page listens to the event manager, and each item is both a slider
 * item and a child of the page, keyed by its event id as text. Adding or removing items sets
 * m_changed, and the next update redoes the layout and composes the slider once. While the page is
 * visible, update also marks the events of its items as old.
 */
#include "ui/freepage.h"

#include "app/gamestate.h"
#include "gui/configurableunion.h"
#include "menus/achievementevent.h"
#include "menus/achievementsdialog.h"
#include "menus/eventactions.h"
#include "menus/eventkinds.h"
#include "menus/tutorialmanager.h"
#include "ui/freepageslidercompositor.h"
#include "ui/pagedslider.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kBankTutorial = 10;

} // namespace

cFreePage::cFreePage(std::int32_t id, const Engine::iXML& node) : guiUnion(id)
{
    const Engine::iXML* sliderNode = Engine::xmlChild(&node, "supply_slider");
    // Without "supply_slider" the page has no slider and never listens to events, so it acts as a
    // plain union.
    if (sliderNode == nullptr)
        return;
    m_slider = std::make_unique<cSlider>(std::make_unique<cFreePageSliderCompositor>(*this));
    m_slider->load(*sliderNode);
    // The page asks for a layout itself when its items change.
    m_slider->setAutoCompose(false);
    load(&node);
    // The slider is composed once after the page's own children are loaded.
    m_slider->compose();
    m_description = &node;
    // Registering replays every existing event as added, so the page fills itself at once.
    if (g_eventManager != nullptr)
        g_eventManager->addListener(this);
}

cFreePage::~cFreePage()
{
    // Unregistering stops the manager from sending events to a page that no longer exists.
    if (g_eventManager != nullptr)
        g_eventManager->removeListener(this);
    m_slider.reset();
}

void cFreePage::render()
{
    guiUnion::render();
    if (m_slider)
        m_slider->render();
}

void cFreePage::updateLayout()
{
    guiUnion::updateLayout();
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}

std::int32_t cFreePage::countUnseen() const
{
    if (!m_slider || g_eventManager == nullptr)
        return 0;
    std::int32_t count = 0;
    for (const guiObject* item : m_slider->getItems()) {
        const cEventInfo* event = g_eventManager->findEventById(freePageItemEventId(*this, item));
        if (event != nullptr && !event->isOld())
            ++count;
    }
    return count;
}

void cFreePage::markSeen()
{
    // Events stay unseen until the page is actually shown.
    if (g_eventManager == nullptr || !isVisible())
        return;
    for (const guiObject* item : m_slider->getItems()) {
        cEventInfo* event = g_eventManager->findEventById(freePageItemEventId(*this, item));
        if (event != nullptr && !event->isOld()) {
            event->setOld(true);
            // Queuing the change lets the listeners, this page among them, hear the event as
            // changed.
            g_eventManager->queueEventChange(event, cEventManager::kChangeChanged);
        }
    }
}

std::int32_t cFreePage::update(float dt)
{
    if (!m_slider)
        return guiUnion::update(dt) != 0 ? m_id : 0;
    if (m_changed) {
        updateLayout();
        m_slider->compose();
        m_changed = false;
    }
    markSeen();
    // When the slider handles the frame, the page's children are not updated and 0 is returned.
    if (m_slider->update(dt))
        return 0;
    return guiUnion::update(dt) != 0 ? m_id : 0;
}

void cFreePage::onEvent(cEventInfo* event, std::int32_t kind)
{
    if (event == nullptr || !m_slider)
        return;
    // The key is the decimal event id, so event 17 is kept under the child name "17".
    const std::string key = std::to_string(event->getId());
    if (kind == cEventManager::kChangeDone || kind == cEventManager::kChangeRemoved) {
        removeItem(key);
        m_changed = true;
    } else if (event->getEventType() == cEventInfo::kAchievement) {
        onAchievement(*event, kind, key);
    } else if (event->getEventType() == cEventInfo::kFreeMoney) {
        onFreeMoney(*event, kind, key);
    }
}

void cFreePage::removeItem(const std::string& key)
{
    const std::int32_t childId = getChildId(key);
    // A child id of 0 means the page holds no item for this event.
    if (childId == 0)
        return;
    // The item is taken out of both the page and the slider before it is deleted, so neither keeps
    // a pointer to it.
    guiObject* item = removeChild(childId);
    m_slider->removeItem(item);
    delete item;
    if (m_slider->getItems().empty())
        if (guiObject* none = getChild("no_free"))
            none->setVisibleFlag(true);
}

static cConfigurableGuiUnion* findItem(const guiUnion& page, const std::string& key)
{
    return dynamic_cast<cConfigurableGuiUnion*>(page.getChild(key));
}

void cFreePage::onAchievement(cEventInfo& event, std::int32_t kind, const std::string& key)
{
    // onEvent calls this only for achievement events, which makes the downcast valid.
    auto& achievement = static_cast<cAchievementEventInfo&>(event);
    if (kind == cEventManager::kChangeChanged) {
        if (cConfigurableGuiUnion* item = findItem(*this, key))
            if (auto* handler = dynamic_cast<cAchievementCommandHandler*>(item->getCommandHandler()))
                handler->updateItem(achievement);
        // A changed achievement can change the item's size, so a new layout is requested; a
        // changed free-money offer only updates its label.
        m_changed = true;
        return;
    }
    // Only newly added achievements that are not done and give a reward get an item.
    if (kind != cEventManager::kChangeAdded || event.isDone() || achievement.getRewardAmount() == 0)
        return;
    const cEventDataNode layout = getNotificationItem(achievement, kSection);
    if (!layout)
        return;
    auto* item = new cConfigurableGuiUnion(getNextChildId(), nullptr, std::make_unique<cGuiFactoryForAchievements>());
    const Engine::cVector2& size = m_slider->getIconSpacing();
    // Each achievement item takes the slider's icon spacing as its size.
    item->setSize(size.x, size.y);
    item->load(layout.get());
    item->setCommandHandler(std::make_unique<cAchievementCommandHandler>(item, achievement));
    addItem(item, key);
}

void cFreePage::onFreeMoney(cEventInfo& event, std::int32_t kind, const std::string& key)
{
    auto& offer = static_cast<cFreeMoneyEventInfo&>(event);
    if (kind == cEventManager::kChangeChanged) {
        if (cConfigurableGuiUnion* item = findItem(*this, key))
            if (auto* handler = dynamic_cast<cFreeMoneyAction*>(item->getCommandHandler()))
                handler->updateAmountLabel();
        return;
    }
    if (kind != cEventManager::kChangeAdded || event.isDone() || event.getUniqueName() == kTapjoy || offer.getRewardType() == 0)
        return;
    const cEventDataNode layout = getFreeMoneyItemNode(event, kSection);
    if (!layout)
        return;
    // A free-money item enables the bank lesson.
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->setEnabled(kBankTutorial, true);
    auto* item = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
    item->load(layout.get());
    item->setCommandHandler(createFreeMoneyAction(offer));
    addItem(item, key);
}

void cFreePage::addItem(cConfigurableGuiUnion* item, const std::string& key)
{
    m_slider->addItem(item);
    // The key lets getChild and getChildId find the item again when its event changes or ends.
    addChild(item, key);
    m_changed = true;
    // Any item on the page hides the "no_free" notice.
    if (guiObject* none = getChild("no_free"))
        none->setVisibleFlag(false);
}
