#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/commandhandler.h"
#include "menus/eventdata.h"

class cEventInfo;
class cFreeMoneyEventInfo;
class cRecieveStarsEventInfo;
class cSimpleMessageEventInfo;

namespace Engine {
class iXML;
}

/** The games page that "moreourgames" opens; an empty address opens nothing. */
inline constexpr const char* kMoreOurGamesUrl = "";

/** Reports a tap on an action as "tap_action_in_message_center" with the pair "action". */
void reportActionTap(const std::string& action);

/**
 * Binds a widget group to one meta-game event by its id. The event is looked
 * up at every use, so a removed event leaves the handler inert: it shows done
 * and completes nothing.
 */
class cActionForEvent : public cCommandHandler {
public:
    cActionForEvent() = default;
    explicit cActionForEvent(std::uint32_t eventId) : m_eventId(eventId) {}

    /** The event's done state (true for an unknown id); "check_box" shows exactly when done. */
    void refreshView(float dt) override;
    /** Completes the event when the manager knows it. */
    void execute(const std::string& command) override;

    std::uint32_t getEventId() const { return m_eventId; }
    void setEventId(std::uint32_t id) { m_eventId = id; }
    bool isDone() const { return m_done; }

protected:
    /** The event of the id, or null. */
    cEventInfo* findEvent() const;
    void completeEvent();
    /** The child's text when it is a text widget. */
    void setChildText(const std::string& tag, const std::wstring& text);
    void showChild(const std::string& tag, bool visible);

    std::uint32_t m_eventId = 0;
    bool m_done = false;
};

/** A free-money offer: "get" advances the free-money lesson; "get" and "amount" show only while offered. */
class cFreeMoneyAction : public cActionForEvent {
public:
    void refreshView(float dt) override;
    void execute(const std::string& command) override;
    void setButton(cConfigurableGuiUnion* button, bool registered) override;
    /** "amount" becomes the reward's sign and the offer's current amount. */
    virtual void updateAmountLabel();

protected:
    /** The lesson of kind 10 gets progress 3 and the kind counts as completed. */
    static void freeMoneyStep();
};

class cMoreOurGamesAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override;
};

class cRateMeAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override;
};

class cSubscribeAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override;
};

/** An offer from a service that is not there: every command does nothing. */
class cTapjoyAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override { (void)command; }
};

class cTellAFriendAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override;
};

class cWatchPromoAction : public cFreeMoneyAction {
public:
    void execute(const std::string& command) override;
};

/** "watch" opens its web address, completes the event and reports the address. */
class cWatchSomethingInInternetAction : public cActionForEvent {
public:
    explicit cWatchSomethingInInternetAction(std::string url) : m_url(std::move(url)) {}
    void execute(const std::string& command) override;
    const std::string& getUrl() const { return m_url; }

private:
    std::string m_url;
};

/** Hands its page to the bank dialog when there is one, and reports the page. */
class cOpenBankMessageAction : public cActionForEvent {
public:
    explicit cOpenBankMessageAction(std::string page) : m_page(std::move(page)) {}
    void execute(const std::string& command) override;

protected:
    std::string m_page;
    std::string m_reportName;
};

/** The bank's buy page; "description" shows the running sale's text with its time left. */
class cActionForStartBonusActionEvent : public cOpenBankMessageAction {
public:
    cActionForStartBonusActionEvent();
    /** The done state, then "description" from the running sale; without one the text stays. */
    void refreshView(float dt) override;
};

/** Shows the beginners offer when it exists; the description carries the pack's price and contents. */
class cActionShowBegginersPackActionEvent : public cActionForEvent {
public:
    void execute(const std::string& command) override;
    void setButton(cConfigurableGuiUnion* button, bool registered) override;
};

/** As its base; binding puts the effective defence's money multiplier into "description". */
class cActionEffectiveDefenceActionEvent : public cActionForEvent {
public:
    /** The base binding, then the first "%d" of "description" becomes the multiplier; without the promotion the text stays. */
    void setButton(cConfigurableGuiUnion* button, bool registered) override;
};

/** "getstars" grants its stars with the stars pop-up and completes the event. */
class cRecieveStarsAction : public cActionForEvent {
public:
    cRecieveStarsAction(std::int32_t stars, std::uint32_t eventId) : cActionForEvent(eventId), m_stars(stars) {}
    void execute(const std::string& command) override;
    std::int32_t getStars() const { return m_stars; }

private:
    std::int32_t m_stars = 0;
};

/** The action of a free-money offer listed in the factory table, bound to its id; null for other offers. */
std::unique_ptr<cFreeMoneyAction> createFreeMoneyAction(const cFreeMoneyEventInfo& event);
/** The action a message names (its catalogue entry first), bound to its id. */
std::unique_ptr<cActionForEvent> createMessageAction(cSimpleMessageEventInfo& event);
std::unique_ptr<cActionForEvent> createRecieveStarsAction(const cRecieveStarsEventInfo& event);
/** The message centre's template for gifts of stars, with its document held; empty without one. */
cEventDataNode getRecieveStarsNode();

/** Replaces the first occurrence of the placeholder literally; false when there is none. Data texts are never formats. */
bool replaceFirst(std::wstring& text, const std::wstring& placeholder, const std::wstring& value);
/**
 * Fills each placeholder's first free place in the text (found in the text as
 * given, not in values already put in) with its value; a placeholder without
 * a place is skipped.
 */
void fillPlaceholders(std::wstring& text, const std::vector<std::pair<std::wstring, std::wstring>>& values);
