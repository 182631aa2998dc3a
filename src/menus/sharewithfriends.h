#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gui/templatedialog.h"
#include "menus/eventactions.h"
#include "menus/eventinfo.h"
#include "gui/countdown.h"

class cShareWithFriendsDialog;

/**
 * The share-with-friends offer (event type 4, named "shareWithFriends"): a
 * timed event that, while it runs, raises the amounts of the free-money
 * offers its bonus table lists, and pays a bonus of stars when every listed
 * offer is taken before its time is up. Its settings are the section
 * "share_with_friends" of the defaults file. Nothing in the game starts one;
 * an offer comes back from a profile's event store.
 */
class cShareWithFriendsEvent : public cEventInfo {
public:
    static constexpr const char* kUniqueName = "shareWithFriends";

    /** Starts an offer: the settings, then every listed offer is offered again or shows its raised amount. */
    cShareWithFriendsEvent();
    /** From the store: the settings, then the run time counts towards the stored "finish_time". */
    explicit cShareWithFriendsEvent(const Engine::iXML& element);

    /** The common attributes and "finish_time": the end of its run time in whole calendar seconds. */
    void save(Engine::cXML& element) const override;
    /** While it runs: completes itself once its time is up or every listed offer that exists is taken. */
    void update(float dt) override;
    /** Once: done, the listed offers still open are changed back to their own amounts, and the bonus paid while time was left. */
    void complete() override;

    /** Offer name to its raised amount. */
    const std::map<std::string, std::int32_t>& getBonusTable() const { return m_bonusTable; }
    std::int32_t getReward() const { return m_reward; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }
    cRealTimeCountDown& getCountdown() { return m_countdown; }
    /** The dialogs manager may hold the dialog open: it is closed before it goes. */
    ~cShareWithFriendsEvent() override;
    cShareWithFriendsDialog* getDialog() const { return m_dialog.get(); }

private:
    friend void loadShareWithFriendsSettings(cShareWithFriendsEvent& offer);

    std::map<std::string, std::int32_t> m_bonusTable;
    std::int32_t m_reward = 0;
    cRealTimeCountDown m_countdown;
    std::unique_ptr<cShareWithFriendsDialog> m_dialog;
    friend void openShareWithFriendsDialog(cShareWithFriendsEvent& offer);
};

/** Reads the settings: the run time starts now, the reward and the bonus table; a missing section changes nothing. */
void loadShareWithFriendsSettings(cShareWithFriendsEvent& offer);

/** The offer's dialog: built once from "bank/share_with_friends.xml", then opened. */
void openShareWithFriendsDialog(cShareWithFriendsEvent& offer);
/** The offer's entry in the section "messages" of the message centre's file, with its document held; empty without one. */
cEventDataNode getShareMessageNode(const cShareWithFriendsEvent& offer);
/** The running offer, or null. */
cShareWithFriendsEvent* findShareWithFriendsEvent();
/** A menu callback: opens the dialog of the offer that exists when it is called. */
void openShareOfferCallback(void* context);

/** Lists the sharing actions with their raised amounts, the bonus and the time left; "close" closes it. */
class cShareWithFriendsDialog : public cTemplateDialog {
public:
    static constexpr const char* kFileName = "bank/share_with_friends.xml";

    explicit cShareWithFriendsDialog(const Engine::iXML* layout);
    /** The dialog's own id when a child was clicked, else 0. */
    std::int32_t update(float dt) override;
};

/** The group of the dialog: its children named like listed offers get their offers' actions. */
class cShareWithFriendsAction : public cActionForEvent {
public:
    cShareWithFriendsAction();
    void setButton(cConfigurableGuiUnion* button, bool registered) override;
    /** The done state, then the time left in "countdown". */
    void refreshView(float dt) override;
    void execute(const std::string& command) override { (void)command; }
};

/** Opens the offer's dialog while the offer runs; "description" shows the time left at its "%s". */
class cOpenShareDialogAction : public cActionForEvent {
public:
    cOpenShareDialogAction();
    void execute(const std::string& command) override;
    void refreshView(float dt) override;

private:
    std::wstring m_template;
};
