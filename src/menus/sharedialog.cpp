/*
 * Wires the share-with-friends offer to its dialog and buttons. Starting an offer loads its
 * settings and touches each free-money offer its bonus table names. The offer owns its dialog,
 * which is built on first open and closed when the offer goes. Two actions find the offer through
 * the event manager by its unique name. The dialog's group gives each child named like a listed
 * offer that offer's free-money action and shows the reward and time left. The opening button
 * opens the dialog and writes the time left into its description.
 */
#include <memory>

#include "gui/configurableunion.h"
#include "gui/text.h"
#include "menus/eventdata.h"
#include "menus/eventkinds.h"
#include "menus/eventmanager.h"
#include "menus/sharewithfriends.h"
#include "ui/dialog.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// When no offer exists, 0 is passed to the action base.
std::uint32_t shareOfferId()
{
    const cShareWithFriendsEvent* offer = findShareWithFriendsEvent();
    return offer != nullptr ? offer->getId() : 0;
}

} // namespace

cShareWithFriendsEvent::cShareWithFriendsEvent() : cEventInfo(kShareWithFriends, kUniqueName)
{
    loadShareWithFriendsSettings(*this);
    if (g_eventManager == nullptr)
        return;
    for (const auto& entry : m_bonusTable) {
        cEventInfo* offer = g_eventManager->findEventByName(entry.first);
        if (offer == nullptr)
            continue;
        // A listed offer already taken is reset so it can be taken again; an open one is queued
        // with the manager as changed.
        if (offer->isDone())
            offer->reset();
        else
            g_eventManager->queueEventChange(offer, cEventManager::kChangeChanged);
    }
}

cShareWithFriendsEvent::~cShareWithFriendsEvent()
{
    // Closing first keeps the dialogs manager from holding a dialog that is destroyed along with
    // the offer.
    if (m_dialog)
        m_dialog->close();
}

cShareWithFriendsEvent* findShareWithFriendsEvent()
{
    if (g_eventManager == nullptr)
        return nullptr;
    return dynamic_cast<cShareWithFriendsEvent*>(g_eventManager->findEventByName(cShareWithFriendsEvent::kUniqueName));
}

void openShareWithFriendsDialog(cShareWithFriendsEvent& offer)
{
    // The dialog is built once per offer; later calls only reopen it.
    if (!offer.m_dialog) {
        const cEventDataDocument layout(cShareWithFriendsDialog::kFileName);
        offer.m_dialog = std::make_unique<cShareWithFriendsDialog>(layout.root());
    }
    offer.m_dialog->open();
}

void openShareOfferCallback(void* context)
{
    (void)context;
    // Looked up at the tap: the offer may have ended since the callback was set.
    if (cShareWithFriendsEvent* offer = findShareWithFriendsEvent())
        openShareWithFriendsDialog(*offer);
}

cEventDataNode getShareMessageNode(const cShareWithFriendsEvent& offer) { return getFreeMoneyItemNode(offer, "message"); }

// ---- the dialog

cShareWithFriendsDialog::cShareWithFriendsDialog(const Engine::iXML* layout)
{
    load(layout);
    if (auto* group = dynamic_cast<cConfigurableGuiUnion*>(getChild("share_with_friends_union")))
        group->setCommandHandler(std::make_unique<cShareWithFriendsAction>());
}

std::int32_t cShareWithFriendsDialog::update(float dt)
{
    const std::int32_t clicked = cTemplateDialog::update(dt);
    // The clicked != 0 check keeps an idle frame from matching "close".
    if (clicked != 0 && clicked == getChildId("close"))
        close();
    return clicked != 0 ? m_id : 0;
}

// ---- the actions

cShareWithFriendsAction::cShareWithFriendsAction() : cActionForEvent(shareOfferId()) {}

void cShareWithFriendsAction::setButton(cConfigurableGuiUnion* button, bool registered)
{
    cActionForEvent::setButton(button, registered);
    const auto* offer = dynamic_cast<const cShareWithFriendsEvent*>(findEvent());
    // Nothing is wired once the offer is done or gone, so such a button keeps only what the base
    // set up.
    if (m_button == nullptr || offer == nullptr || offer->isDone())
        return;
    for (const auto& entry : offer->getBonusTable()) {
        auto* child = dynamic_cast<cConfigurableGuiUnion*>(m_button->getChild(entry.first));
        const auto* freeMoney = dynamic_cast<const cFreeMoneyEventInfo*>(g_eventManager->findEventByName(entry.first));
        // An entry is wired only when the button has a union child of that name and a free-money
        // event of that name exists; if either is missing, the entry is skipped.
        if (child == nullptr || freeMoney == nullptr)
            continue;
        if (std::unique_ptr<cFreeMoneyAction> action = createFreeMoneyAction(*freeMoney))
            child->setCommandHandler(std::move(action));
    }
    // The amount shows the sign U+00A9, a space and the reward; for example, a reward of 50 shows
    // as that sign followed by " 50".
    setChildText("amount", L"\u00A9 " + std::to_wstring(offer->getReward()));
}

void cShareWithFriendsAction::refreshView(float dt)
{
    cActionForEvent::refreshView(dt);
    if (const auto* offer = dynamic_cast<const cShareWithFriendsEvent*>(findEvent()))
        setChildText("countdown", offer->getCountdown().formatRemaining());
}

cOpenShareDialogAction::cOpenShareDialogAction() : cActionForEvent(shareOfferId()) {}

void cOpenShareDialogAction::execute(const std::string& command)
{
    (void)command;
    // Once the action is done, a tap does nothing.
    if (m_done)
        return;
    if (auto* offer = dynamic_cast<cShareWithFriendsEvent*>(findEvent()))
        openShareWithFriendsDialog(*offer);
}

void cOpenShareDialogAction::refreshView(float dt)
{
    cActionForEvent::refreshView(dt);
    if (m_button == nullptr)
        return;
    auto* description = dynamic_cast<guiText*>(m_button->getChild("description"));
    if (description == nullptr)
        return;
    // The layout's text is captured once, on the first refresh, as the template. Each refresh then
    // rebuilds from it, so the current time replaces the "%s" rather than an earlier one.
    if (m_template.empty())
        m_template = description->getText();
    const auto* offer = dynamic_cast<const cShareWithFriendsEvent*>(findEvent());
    std::wstring text = m_template;
    // The text changes only when an offer exists and the template holds a "%s"; otherwise the last
    // shown text stays.
    if (offer != nullptr && replaceFirst(text, L"%s", offer->getCountdown().formatRemaining()))
        description->setText(text);
}
