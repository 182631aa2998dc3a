// The main menu and the achievements dialog with its list from a player's
// own files: the input holds "mainmenu/mainmenu.xml", then after a line
// "#--" "mainmenu/achievements.xml". The main menu loads over the data set
// with the profile's events and takes taps at its buttons (opening its
// panels); the achievements dialog lists the achievement events, takes taps
// and claims, changes as the events complete and goes. Nothing may crash or
// hang, whatever the files say.
#include <cstddef>
#include <cstdint>

#include "app/achievementnames.h"
#include "fuzz/dataset_harness.h"
#include "menus/achievementsdialog.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, {{cMainMenu::kFileName}, {cAchievements::kFileName}}, [](fuzz::cDataSet& dataSet) {
        if (g_achievementNames.empty())
            loadAchievementNames();
        cEventManager events;
        g_eventManager = &events;
        events.loadDefaultEvents();
        events.flushEventChanges();
        runMenu(dataSet);
        runAchievements(dataSet, events);
        events.removeAllEvents();
        g_eventManager = nullptr;
    });
}
