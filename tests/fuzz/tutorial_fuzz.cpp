// The tutorial's steps, the reminder and the share offer's dialog from a
// player's own files: the input holds "help/tutorial.xml", then after lines
// "#--" "common/reminder.xml" and "bank/share_with_friends.xml". Every
// lesson kind starts in the data set's first mission and runs with the
// pointer tapping about while the battle goes on; the reminder gives its
// gift; a share offer opens its dialog, runs out and completes. Nothing may
// crash or hang, whatever the files say.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/dataset_harness.h"
#include "menus/eventmanager.h"
#include "menus/reminder.h"
#include "menus/sharewithfriends.h"
#include "menus/tutorialmanager.h"

namespace {

constexpr int kFrames = 12;

void runLessons(fuzz::cDataSet& dataSet, cTutorialManager& lessons)
{
    fuzz::show(lessons);
    savetest::sMission mission;
    if (!mission.load(0, 0))
        return;
    mission.addTower(0, {}, {300, 300});
    mission.game.setPaused(false);
    for (std::uint32_t kind = 0; kind < cTutorialManager::kKinds + 1; ++kind) {
        lessons.setEnabled(kind, true);
        lessons.start(kind);
        for (int i = 0; i < kFrames; ++i) {
            dataSet.pointerFrame(i, {{300, 300}, {512, 384}, {40, 700}, {980, 40}});
            mission.game.playStep(cGame::kPlayStep * 6.0f);
            lessons.update(0.1f);
            lessons.draw();
        }
    }
    lessons.clearSteps();
}

void runReminder()
{
    std::unique_ptr<cReminder> reminder(createReminder());
    if (!reminder)
        return;
    g_reminderTrigger = true;
    reminder->update(1.0f);
    reminder->postMessage();
    reminder->update(cReminder::kCycleSeconds + 1.0f);
    g_reminderTrigger = false;
}

void runShareOffer(fuzz::cDataSet& dataSet, cEventManager& events)
{
    auto* offer = new cShareWithFriendsEvent();
    events.queueEventChange(offer, cEventManager::kChangeAdded);
    events.flushEventChanges();
    if (cShareWithFriendsEvent* running = findShareWithFriendsEvent()) {
        openShareWithFriendsDialog(*running);
        if (cShareWithFriendsDialog* dialog = running->getDialog())
            for (int i = 0; i < kFrames; ++i) {
                dataSet.pointerFrame(i, {{400, 300}, {600, 450}, {200, 150}});
                dialog->update(0.25f);
                dialog->render();
            }
        events.update(1.0e6f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kTutorial,
                             [](fuzz::cDataSet& dataSet) {
                                 // The game state opens the lessons' document.
                                 dataSet.renewState();
                                 cEventManager events;
                                 g_eventManager = &events;
                                 if (cTutorialManager* lessons = dataSet.state().getTutorialManager())
                                     runLessons(dataSet, *lessons);
                                 runReminder();
                                 runShareOffer(dataSet, events);
                                 events.removeAllEvents();
                                 g_eventManager = nullptr;
                             });
}
