// The mission screen's panels from a player's own files: the input holds
// "game/towerinfo.xml" (the tower panel), then after lines "#--"
// "game/towers_bar_v1.xml" (the towers bar: its layout and tower slots; its
// hero slots have a target of their own), "game/main_wave_marker.xml" (the
// wave markers) and "game/statistic.xml" (the money, lives and wave
// counters). The data set's first mission loads with them under a camera:
// every slot of the bar is pulled out onto the field, a tower of every type
// stands beside the road, and each tower is selected while the pointer taps
// about its panel (upgrading, repairing, selling); the first waves start, so
// that their markers slide in and fly to the roads, and the counters follow
// the money, the lives and the waves. Nothing may crash or hang, whatever
// the files say.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/dataset_harness.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/wavemarkers.h"

namespace {

constexpr float kDt = 0.1f;
/** Towers whose panels are tapped about. */
constexpr std::size_t kPanels = 4;

struct sHud {
    fuzz::cDataSet& dataSet;
    savetest::sMission& mission;
    cStatistic& statistic;

    /** One frame with the pointer at the point: the play, then the panels drawn over it. */
    void frame(Engine::cVector2 at, bool down)
    {
        dataSet.pointerAt(at, down);
        if (cWaveMarkers* markers = mission.game.m_waveMarkers)
            markers->update(kDt);
        statistic.update(kDt);
        mission.game.playStep(kDt);
        // The panel places its buttons as it draws; the next frame's taps find them there.
        mission.towers->drawTowerInfo();
        mission.bar->draw();
        if (cWaveMarkers* markers = mission.game.m_waveMarkers)
            markers->render();
        statistic.render();
    }
    void tap(Engine::cVector2 at)
    {
        frame(at, true);
        frame(at, false);
    }

    /** Each tower slot pressed, pulled up and let go on the field. */
    void pullTowers()
    {
        for (std::int32_t slot = 0; slot < cTowersBarV1::kTowerSlots; ++slot) {
            Engine::cVector2 at(-1.0f, -1.0f);
            mission.bar->getSlotControl(slot, at);
            const Engine::cVector2 field(250.0f + 150.0f * static_cast<float>(slot), 300.0f);
            for (const Engine::cVector2& p : {at, at - Engine::cVector2(0.0f, 20.0f), field, field})
                frame(p, true);
            frame(field, false);
        }
    }

    /** The first towers selected in turn, with taps about each. */
    void tapPanels()
    {
        std::vector<Engine::cVector2> places;
        for (const auto& tower : mission.towers->getTowers())
            if (places.size() < kPanels)
                places.push_back(tower->getPosition());
        for (const Engine::cVector2& place : places) {
            tap(place);
            for (float dy : {-60.0f, 0.0f, 60.0f})
                for (float dx : {-60.0f, 0.0f, 60.0f})
                    tap(place + Engine::cVector2(dx, dy));
        }
    }
};

void play(fuzz::cDataSet& dataSet)
{
    savetest::sMission mission;
    // The markers draw only under a camera at its smallest zoom, where a reset
    // puts one that starts below it.
    cPanZoom camera(&mission.world, 1.5f, 0.01f);
    mission.game.m_panZoom = &camera;
    if (!mission.load(0, 0)) {
        mission.game.m_panZoom = nullptr;
        return;
    }
    camera.reset();
    cStatistic statistic;
    statistic.reset();
    fuzz::show(mission);
    fuzz::show(statistic);
    sHud hud{dataSet, mission, statistic};
    dataSet.state().setMoney(100000);
    mission.game.setPaused(false);
    hud.pullTowers();
    fuzz::buildEveryTower(mission, {150.0f, 420.0f}, 60.0f, [](cTowerBase&) {});
    hud.tapPanels();
    for (std::int32_t wave = 1; wave < 3; ++wave) {
        mission.game.startWave(wave);
        statistic.setWave(wave + 1, 3);
        dataSet.state().m_lives -= 1;
        statistic.setLivesVisible(wave % 2 == 0);
        for (int i = 0; i < 10; ++i)
            hud.frame({400.0f, 300.0f}, false);
    }
    mission.game.render();
    mission.game.m_panZoom = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kMissionHud,
                             [](fuzz::cDataSet& dataSet) {
                                 dataSet.state().m_currentWorld = 0;
                                 play(dataSet);
                             });
}
