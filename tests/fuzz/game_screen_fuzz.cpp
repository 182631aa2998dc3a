// The mission screen's own readers from a player's own files: the input holds
// "game/game.xml" (its HUD, rates, zoom, overlay, floating texts and the
// base's burning), then after a line "#--" "game/digits.xml" (the wave
// number), then a text that stands for every in-game dialog's layout (the
// in-game menu, the rate-me prompt, the end banners, the next-mission offer
// and the hero towers' collection). The data set's first mission loads on
// the game screen, takes clicks, opens its menu and its confirmations, is
// lost (and once more won, counting its awards) and shows its result, and
// unloads; the end banners and the rate-me prompt then run on their own.
// Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/app.h"
#include "fuzz/dataset_harness.h"
#include "game/collectherotowers.h"
#include "game/gameover.h"
#include "game/ingamemenu.h"
#include "game/missionresult.h"
#include "game/nextmission.h"
#include "game/rateme.h"
#include "game/waveinfoeffect.h"

namespace {

constexpr int kFrames = 8;

void frames(fuzz::cDataSet& dataSet, cGame& game)
{
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{20, 20}, {780, 20}, {400, 300}, {740, 40}, {620, 40}, {400, 420}});
        game.update(0.25f);
        // Drawing the whole field took most of an input: each state is drawn once, as it goes.
        if (i == kFrames - 1)
            game.render();
    }
}

// One mission to its end: lost, or won with its awards counted up.
void play(fuzz::cDataSet& dataSet, std::int32_t result)
{
    cGame game;
    game.precache();
    bool loaded = false;
    for (int i = 0; i < 400 && !loaded; ++i)
        loaded = game.loadPending();
    if (!loaded)
        return;
    fuzz::show(game);
    frames(dataSet, game);
    cGame::showExitConfirmation(&game);
    frames(dataSet, game);
    cGame::onContinue(&game);
    game.setPaused(false);
    frames(dataSet, game);
    dataSet.state().m_lives = result == cGame::kResultWon ? 7 : 0;
    game.endMission(result);
    frames(dataSet, game);
    cGame::showResult(&game);
    frames(dataSet, game);
    game.unloadResources();
}

template <class Dialog>
void frames(fuzz::cDataSet& dataSet, Dialog& dialog)
{
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{400, 300}, {300, 420}, {500, 420}, {20, 20}});
        dialog.update(0.5f);
        dialog.render();
    }
}

// The end banners and the rate-me prompt that no screen opens yet, over the same layout text.
void runDialogs(fuzz::cDataSet& dataSet)
{
    cGameOver over;
    over.show(true);
    frames(dataSet, over);
    cNextMission next;
    next.show(true);
    cMissionResult result;
    result.lives = 7;
    result.worldScore = 1200;
    result.starsReward = 2;
    next.showResult(3, result);
    frames(dataSet, next);
    cRateMe rate;
    for (const std::int32_t state : {3, 3, 3, 5})
        rate.onMissionResult(state);
    rate.show(true);
    frames(dataSet, rate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size,
                             fuzz::inputs::kGameScreen,
                             [](fuzz::cDataSet& dataSet) {
                                 g_rendererReady = true;
                                 g_loadState = 1;
                                 dataSet.state().m_currentWorld = 0;
                                 dataSet.state().m_currentMission = 0;
                                 play(dataSet, cGame::kResultLost);
                                 play(dataSet, cGame::kResultWon);
                                 runDialogs(dataSet);
                                 g_loadState = 0;
                                 g_rendererReady = false;
                             });
}
