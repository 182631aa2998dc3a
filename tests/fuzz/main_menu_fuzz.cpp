// The main menu, the achievements dialog with its list and the message
// centre from a player's own files: the input holds "mainmenu/mainmenu.xml",
// then after lines "#--" "mainmenu/achievements.xml" and
// "message_center/message_center.xml". The main menu loads over the data set
// with the profile's events and takes taps at its buttons (opening its
// panels); the achievements dialog lists the achievement events, takes taps
// and claims, changes as the events complete and goes. The message centre
// lists a message for every kind of event (the layout's own entries by
// name), opens, scrolls and takes taps, and loses its messages as their
// events end; its button, laid out by the file's "button", counts and
// shakes. Nothing may crash or hang, whatever the files say.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "app/achievementnames.h"
#include "fuzz/dataset_harness.h"
#include "menus/achievementsdialog.h"
#include "menus/eventmanager.h"
#include "menus/eventkinds.h"
#include "menus/mainmenu.h"
#include "menus/messagecenter.h"
#include "menus/sharewithfriends.h"
#include "resource/resourcemanager.h"
#include "xml.h"

namespace {

constexpr int kFrames = 16;

void runMenu(fuzz::cDataSet& dataSet)
{
    cMainMenu menu;
    menu.precache();
    bool loaded = false;
    for (int i = 0; i < 50 && !loaded; ++i)
        loaded = menu.loadPending();
    if (!loaded)
        return;
    fuzz::show(menu);
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{256, 248}, {256, 314}, {256, 380}, {138, 384}, {316, 384}, {494, 384}, {400, 300}, {700, 560}});
        menu.update(0.1f);
        menu.measurePerformance();
    }
    menu.unloadResources();
}

void runAchievements(fuzz::cDataSet& dataSet, cEventManager& events)
{
    cAchievements dialog;
    dialog.show(true);
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{400, 300}, {560, 200}, {560, 260}, {240, 420}, {620, 480}});
        dialog.update(0.25f);
        dialog.render();
        if (i == kFrames / 2)
            for (const auto& entry : events.getEvents())
                events.queueEventChange(entry.second, cEventManager::kChangeDone);
        events.update(0.25f);
    }
}

void runMessageCentre(fuzz::cDataSet& dataSet, cEventManager& events)
{
    cMessageCenter centre;
    auto* stars = new cRecieveStarsEventInfo(5);
    auto* share = new cShareWithFriendsEvent();
    for (cEventInfo* event : std::initializer_list<cEventInfo*>{stars, share, new cSimpleMessageEventInfo("start_bonus_action"),
                                                                new cSimpleMessageEventInfo("recieve_stars")})
        events.queueEventChange(event, cEventManager::kChangeAdded);
    events.flushEventChanges();
    centre.open();
    fuzz::show(centre);
    // The button's layout, when the file has one.
    const Engine::iXML* root = dataSet.resources().getXML(cMessageCenter::kFileName);
    const Engine::iXML* layout = root != nullptr ? Engine::xmlChild(root, "button") : nullptr;
    std::unique_ptr<cMessageCenterButton> button;
    if (layout != nullptr) {
        button = std::make_unique<cMessageCenterButton>(7, *layout);
        button->setMessageCenter(&centre);
    }
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{400, 300}, {400, 200}, {400, 380}, {600, 240}, {230, 600}, {640, 90}});
        centre.update(0.25f);
        centre.render();
        if (button) {
            button->update(4.0f);
            button->render();
        }
        if (i == kFrames / 2) {
            stars->complete();
            events.queueEventChange(share, cEventManager::kChangeRemoved);
        }
        events.update(0.25f);
    }
    if (root != nullptr)
        dataSet.resources().releaseResource(cMessageCenter::kFileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kMainMenu, [](fuzz::cDataSet& dataSet) {
        if (g_achievementNames.empty())
            loadAchievementNames();
        cEventManager events;
        g_eventManager = &events;
        events.loadDefaultEvents();
        events.flushEventChanges();
        runMenu(dataSet);
        runAchievements(dataSet, events);
        runMessageCentre(dataSet, events);
        events.removeAllEvents();
        g_eventManager = nullptr;
    });
}
