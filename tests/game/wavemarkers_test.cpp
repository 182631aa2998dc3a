// The wave entry markers on fixed steps over a small level of the tests' own:
// roads 1 and 2 enter through the left edge. Wave 0 sends five entries down
// road 1 (display limit 3) and two down road 2, one of which spawns out
// during the flight and one that starts within the warning lead.

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/entrypointmarker.h"
#include "game/mission_fixture.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/wavemarkers.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"

using namespace missiontest;

namespace {

// A 1/64 s step is an exact binary fraction, so sums of steps stay exact: 64 frames make one
// second, 16 a quarter.
constexpr float kMarkersStep = 1.0f / 64.0f;

// Shared by all four kinds: 40 x 30 big, 20 x 16 small, and a warning lead of 2 s within which an
// icon is big.
const char* const kIcon = R"(texture="game/cells.raw" rect="0,0,40,30" hotspot="20,15" position="0,50" big_size="40,30" small_size="20,16" warning_delta="2")";

// Marker data for world 4 with one icon per kind 0 to 3 and the arrow pointer coloured FF00FF;
// extra adds attributes to the world element, by default a blink speed of 2.
std::string markerFile(const std::string& extra = R"(speed="2")")
{
    std::string icons;
    for (int kind = 0; kind < 4; ++kind)
        icons += "<kind" + std::to_string(kind) + " " + kIcon + "/>";
    return R"(<m><worlds><world world_number="4" delay_time="1" appearing_time="0.5" assignment_time="0.5" markers_delta="50,10"
      flying_markers_delta="30,20" borders="10,20,30,40" max_displayed_count="3" pointer_borders="4,4,4,4" shift_time="0.25" )"
           + extra + ">" + icons + R"(<pointer texture="game/cells.raw" rect="0,0,16,16" hotspot="8,8" color="FF00FF"/></world></worlds></m>)";
}

// Wave 0 on road 1: troopers at 4, 5 and 6, a tank at 5, a trooper at 7, a bike at 8 and a plane
// at 9; on road 2 a tank at 1.75 and planes at 1.875 and 2.875. Wave 1 is one plane on road 2,
// wave 2 one bike on road 1.
const std::string kWaves =
    wave(R"(<e enemy_id="trooper" path_id="1" count="3" delta_time="1" start_time="4"/>
            <e enemy_id="tank" path_id="1" count="1" start_time="5"/>
            <e enemy_id="trooper" path_id="1" count="1" start_time="7"/>
            <e enemy_id="bike" path_id="1" count="1" start_time="8"/>
            <e enemy_id="plane" path_id="1" count="1" start_time="9"/>
            <e enemy_id="tank" path_id="2" count="1" start_time="1.75"/>
            <e enemy_id="plane" path_id="2" count="2" delta_time="1" start_time="1.875"/>)")
    + wave(R"(<e enemy_id="plane" path_id="2" count="1" start_time="0"/>)") + wave(R"(<e enemy_id="bike" path_id="1" count="1"/>)");

class WaveMarkers : public MissionFiles {
protected:
    void SetUp() override
    {
        MissionFiles::SetUp();
        // Half this width, 512, is how far the preview row slides, and the centre (512, 384) is
        // where the arrow's angle is measured from.
        g_screenWidth = 1024;
        g_screenHeight = 768;
    }

    /** The mission with the markers of the marker file, wave 0 started as the game starts it. */
    cWaveMarkers& begin(const std::string& file = markerFile())
    {
        // Written before the markers are built, since they read it.
        writeData(cWaveMarkers::kFileName, file);
        cWorld& world = startMission(level(kWaves));
        m_state->m_currentWorld = 0;
        m_camera = std::make_unique<cPanZoom>(&world, 1.5f, 1.0f);
        m_camera->reset();
        m_markers = std::make_unique<cWaveMarkers>(&world, m_camera.get());
        // The game gets the same pointer, so its render and startWave act on these markers.
        m_game->m_waveMarkers = m_markers.get();
        // As in the game: the wave starts first, then the markers prepare from it.
        world.startWave(0);
        m_markers->prepareWave();
        return *m_markers;
    }
    void TearDown() override
    {
        stopMission();
        m_camera.reset();
        MissionFiles::TearDown();
    }

    /** Frames as the game runs them while playing: the markers, then the play (unless held). */
    void run(int frames, bool play = true)
    {
        // Markers update before play each frame; with play false the world clock is held, so
        // nothing spawns.
        for (int i = 0; i < frames; ++i) {
            m_markers->update(kMarkersStep);
            if (play)
                m_world->update(kMarkersStep);
        }
    }
    /** Runs until the condition holds; false when it did not within the limit. */
    bool runUntil(const std::function<bool()>& done, int limit = 2000)
    {
        // done is checked before each frame and once more at the end, so a condition already true
        // costs no frame.
        for (int i = 0; i < limit && !done(); ++i)
            run(1);
        return done();
    }
    std::size_t quadsDrawn()
    {
        // Forgets earlier calls, renders and flushes the batch, then counts the quads that reached
        // the device.
        m_device->clearCalls();
        m_markers->render();
        m_renderer->renderer->flush();
        return recordedQuads(m_device->calls()).size();
    }
    cEntryPointMarkerExt& marker(std::size_t index) const { return *m_markers->getEntryPointMarkers().at(index); }

    std::unique_ptr<cPanZoom> m_camera;
};

void expectNear(const Engine::cVector2& actual, const Engine::cVector2& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST_F(WaveMarkers, ThePreviewSlidesInThenTheIconsFlyCentredToTheirEntries)
{
    cWaveMarkers& markers = begin();
    ASSERT_EQ(markers.getKindNodes().size(), 5u) << "four kinds and the pointer";
    ASSERT_EQ(markers.getPreviewRow().size(), 4u);
    // 64 frames are one second, the delay_time of 1, after which the four-kind row sits centred at
    // x = -75, -25, 25 and 75 with spacing 50, and y = 60.
    run(64);
    EXPECT_LE(markers.getDelay(), 0.0f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(markers.getPreviewRow()[i]->getPosition(), Engine::cVector2(static_cast<float>(i) * 50.0f - 75.0f, 60.0f))
            << "centred on the node's position, shifted by the row spacing";
    // 31 more frames, nearly the 0.5 s slide, move the row about 512 to the right.
    run(31);
    // Held here beyond the row's release, so that the flights' start can be compared with them.
    const cWaveMarkers::tIcons first = markers.getPreviewRow();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(first[i]->getPosition().x, static_cast<float>(i) * 50.0f - 75.0f + 512.0f, 1.0f) << "slid by half the window";
    EXPECT_TRUE(markers.getFlights().empty());

    // Frame 96, 1.5 s: the flights leave from the row's slots and the row turns to wave 1.
    run(1);
    std::vector<Engine::cVector2> row;
    for (const auto& icon : first)
        row.push_back(icon->getPosition());
    ASSERT_EQ(markers.getFlights().size(), 2u);
    const auto& road1 = markers.getFlights()[0];
    const auto& road2 = markers.getFlights()[1];
    ASSERT_EQ(road1.size(), 3u) << "five entries, three shown";
    ASSERT_EQ(road2.size(), 2u);
    // Trooper, tank, trooper leave from the trooper and tank slots; tank and plane from theirs.
    EXPECT_EQ(road1[0]->getPosition(), row[0]);
    EXPECT_EQ(road1[1]->getPosition(), row[1]);
    EXPECT_EQ(road1[2]->getPosition(), row[0]);
    EXPECT_EQ(road2[1]->getPosition(), row[2]);
    ASSERT_EQ(markers.getPreviewRow().size(), 1u) << "the row now previews wave 1: aircraft";
    EXPECT_EQ(markers.getPreviewRow()[0]->getPosition(), Engine::cVector2(0.0f, 60.0f));

    // Target for road 1, icon 1 of 3; the middle one lands on the border point, at the left inset
    // of 10.
    const Engine::cVector2 entry = markers.getFlightTarget(1, 1, 3);
    EXPECT_NEAR(entry.x, 10.0f, 1e-3f) << "the left inset";
    // After another 31 frames the three flying icons have landed 20 apart, at -20, 0 and +20
    // around that point.
    run(31);
    for (std::size_t i = 0; i < 3; ++i)
        expectNear(road1[i]->getPosition(), entry + Engine::cVector2(0.0f, static_cast<float>(i) * 20.0f - 20.0f), 1.0f);
    const Engine::cVector2 entry2 = markers.getFlightTarget(2, 0, 2);
    // On road 2 the second of two icons lands 20 below the first slot.
    expectNear(road2[1]->getPosition(), entry2 + Engine::cVector2(0.0f, 20.0f), 1.0f);
    // Entry point markers appear only once the flights are over.
    EXPECT_TRUE(markers.getEntryPointMarkers().empty());
}

TEST_F(WaveMarkers, EntryPointMarkersStackTheirIconsAndFollowTheSpawns)
{
    cWaveMarkers& markers = begin();
    // 127 frames, just under 2 s: the world clock has passed 1.75 during the flight, so road 2's
    // tank has spawned and its report waits.
    run(127);
    ASSERT_EQ(markers.getPendingReports().size(), 1u) << "the tank of road 2 spawned out during the flight";
    EXPECT_EQ(markers.getPendingReports()[0].m_startTime, 1.75f);
    // Frame 128, 2 s: the flights end, the markers are made, and the waiting report removes the
    // tank's icon.
    run(1);
    ASSERT_EQ(markers.getEntryPointMarkers().size(), 2u);
    EXPECT_TRUE(markers.getFlights().empty());
    EXPECT_TRUE(markers.getPendingReports().empty()) << "the waiting report took its icon";

    // Road 1: three icons, 40 x 30, stacked by height on the border point.
    cEntryPointMarkerExt& road1 = marker(0);
    ASSERT_EQ(road1.getIcons().size(), 3u);
    // Five entries with room for three: two wait.
    EXPECT_EQ(road1.getWaitingCount(), 2u);
    const Engine::cVector2 entry = markers.getFlightTarget(1, 1, 3);
    // Landed icons restack by their full height 30: -30, 0 and +30 around the border point.
    for (std::size_t i = 0; i < 3; ++i)
        expectNear(road1.getIcons()[i]->getPosition(), entry + Engine::cVector2(0.0f, static_cast<float>(i) * 30.0f - 30.0f), 1e-3f);
    ASSERT_NE(road1.getArrow(), nullptr);
    EXPECT_EQ(road1.getArrow()->getPosition(), Engine::cVector2(4.0f, 103.0f)) << "the pointer inset, rounded up";
    // The angle points from the screen's centre (512, 384) toward (0, 100).
    EXPECT_FLOAT_EQ(road1.getArrowAngle(), std::atan2(100.0f - 384.0f, 0.0f - 512.0f));

    // Road 2: the aircraft starts within its warning lead: big, and it never shrinks.
    cEntryPointMarkerExt& road2 = marker(1);
    ASSERT_EQ(road2.getIcons().size(), 1u);
    const cTypeMarker& plane = *road2.getIcons()[0];
    EXPECT_EQ(plane.getKind(), 2);
    // The plane starts at 1.875, within its 2 s lead, so it is big and stays so, while road 1's
    // third icon, due at 7, has shrunk to its small size.
    run(40);
    EXPECT_EQ(plane.getCurrentSize(), plane.getBigSize());
    EXPECT_EQ(plane.getIconScale(), Engine::cVector2(1.0f, 1.0f));
    EXPECT_EQ(road1.getIcons()[2]->getCurrentSize(), road1.getIcons()[2]->getSmallSize()) << "far-off entries shrink";
    // Road 2 empties once both of its planes have spawned.
    ASSERT_TRUE(runUntil([&] { return road2.getIcons().empty(); }));
    EXPECT_EQ(road2.getArrow(), nullptr) << "the last icon takes the arrow with it";

    // The tank (the middle icon) is sent out before the trooper line: the
    // others glide, and the bike takes slot 2 at once.
    ASSERT_TRUE(runUntil([&] { return road1.getWaitingCount() == 1; }));
    ASSERT_EQ(road1.getIcons().size(), 3u);
    // Left are the trooper line from 4 and the trooper at 7; the bike, kind 3, comes out of
    // waiting straight onto slot 2.
    EXPECT_EQ(road1.getIcons()[0]->getStartTime(), 4.0f);
    EXPECT_EQ(road1.getIcons()[1]->getStartTime(), 7.0f);
    EXPECT_EQ(road1.getIcons()[2]->getKind(), 3);
    EXPECT_EQ(road1.getIcons()[2]->getPosition(), road1.getIconSlot(2));
    ASSERT_NE(road1.getShiftTweener(), nullptr);
    // Three tweens move the stack into place; slot 1's icon starts away from its slot.
    EXPECT_EQ(road1.getShiftTweener()->getTweens().size(), 3u);
    const Engine::cVector2 glideFrom = road1.getIcons()[1]->getPosition();
    EXPECT_NE(glideFrom, road1.getIconSlot(1));
    run(5);
    EXPECT_NE(road1.getIcons()[1]->getPosition(), glideFrom);
    // shift_time 0.25 is 16 frames, so the glide ends within 17.
    ASSERT_TRUE(runUntil([&] { return road1.getShiftTweener()->getTweens().empty(); }, 17));
    expectNear(road1.getIcons()[1]->getPosition(), road1.getIconSlot(1), 1e-3f);
}

TEST_F(WaveMarkers, LaterWavesFlyAtTheirStartAndTheLastPreviewsNothing)
{
    cWaveMarkers& markers = begin();
    // 128 frames take wave 0 past its flights.
    run(128);
    m_world->startWave(1);
    markers.prepareWave();
    ASSERT_EQ(markers.getFlights().size(), 1u) << "no first-row wait from the second wave on";
    EXPECT_EQ(markers.getFlights()[0].size(), 1u);
    ASSERT_EQ(markers.getPreviewRow().size(), 1u) << "wave 2: a bike";
    m_world->startWave(2);
    markers.prepareWave();
    // Wave 2 is the last, so there is nothing after it to preview.
    EXPECT_TRUE(markers.getPreviewRow().empty());
    run(40);
    // Wave 2 started before wave 1's flight ended: its flight step took over.
    EXPECT_EQ(markers.getEntryPointMarkers().size(), 3u) << "earlier waves' markers stay";
}

TEST_F(WaveMarkers, PausedIconsHoldTheirCountdownsWhileTheRestRuns)
{
    cWaveMarkers& markers = begin();
    // Pause holds only the icons' countdowns; the preview slide, the flights and the blink go on,
    // while play is held throughout.
    m_state->m_paused = true;
    run(100, false);
    const Engine::cVector2 sliding = markers.getPreviewRow().at(0)->getPosition();
    run(28, false);
    EXPECT_NE(markers.getPreviewRow()[0]->getPosition(), sliding) << "the next row slides on";
    ASSERT_EQ(markers.getEntryPointMarkers().size(), 2u) << "the flights ran";
    run(30, false);
    for (const auto& icon : marker(0).getIcons())
        EXPECT_EQ(icon->getCountdown(), icon->getStartTime());
    EXPECT_GT(marker(0).getBlinkAlpha(), 0.0f) << "the arrow blinks on";
    m_state->m_paused = false;
    // One unpaused frame is enough to start the countdown.
    run(1, false);
    EXPECT_LT(marker(0).getIcons()[0]->getCountdown(), marker(0).getIcons()[0]->getStartTime());
}

TEST_F(WaveMarkers, OnlyTheSmallestZoomDraws)
{
    cWaveMarkers& markers = begin();
    // After 140 frames the entry markers exist and draw at the starting zoom.
    run(140);
    EXPECT_GT(quadsDrawn(), 0u);
    // Any zoom but the smallest draws no quad, yet the markers keep updating.
    m_camera->setZoom(1.5f);
    EXPECT_EQ(quadsDrawn(), 0u);
    const float alpha = marker(0).getBlinkAlpha();
    run(3);
    EXPECT_NE(marker(0).getBlinkAlpha(), alpha) << "updates go on";
    (void)markers;
}

TEST_F(WaveMarkers, TheArrowBlinksAsATriangle)
{
    struct Case {
        const char* what;
        const char* speed;
        std::vector<float> alphas;
    };
    // Sampled after 1, 17, 33, 49 and 65 frames of 1/64 s: the first frame turns it up.
    const Case cases[] = {{"speed 2: up in 0.5 s, down in 0.5 s", R"(speed="2")", {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
                          {"no speed: transparent", "", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}};
    // With speed 2 the alpha moves 2 per second: 16 frames, 0.25 s, take it from 0 to 0.5 and 32
    // to 1, then back down; with no speed it stays 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cWaveMarkers& markers = begin(markerFile(c.speed));
        // Play is held, so road 1's icons and its arrow stay.
        run(128, false);
        cEntryPointMarkerExt& road1 = marker(0);
        std::vector<float> alphas;
        std::vector<std::uint32_t> colours;
        for (int frame = 1; frame <= 65; ++frame) {
            road1.update(kMarkersStep);
            if (frame % 16 == 1) {
                alphas.push_back(road1.getBlinkAlpha());
                colours.push_back(road1.getArrow()->getColor());
            }
        }
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            EXPECT_NEAR(alphas[i], c.alphas[i], 1e-5f) << i;
            // The arrow's colour is the pointer's FF00FF with the alpha times 255, truncated, in
            // the top byte: 0.5 gives 127.
            EXPECT_EQ(colours[i], (static_cast<std::uint32_t>(alphas[i] * 255.0f) << 24) | 0x00FF00FFu);
        }
        (void)markers;
    }
}

TEST_F(WaveMarkers, EqualOrZeroSizesNeverStartASizeChange)
{
    struct Case {
        const char* what;
        const char* sizes;
        bool changes;
        Engine::cVector2 scale;
    };
    // Far off means start 5 against a lead of 1: the first update reports a size change only when
    // the sizes differ; a big size with a zero axis still reports one but keeps scale 1, and 40 x
    // 20 to 20 x 10 halves both axes.
    const Case cases[] = {{"no sizes", "", false, {1, 1}},
                          {"equal sizes", R"(big_size="30,30" small_size="30,30")", false, {1, 1}},
                          {"a big size with an axis 0", R"(big_size="0,30" small_size="20,10")", true, {1, 1}},
                          {"a real shrink", R"(big_size="40,20" small_size="20,10")", true, {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Engine::cXML node = parseXml(std::string("<i warning_delta=\"1\" ") + c.sizes + "/>");
        cTypeMarker icon(node, cWaveGroupItem{5.0f, 1.0f, 0});
        EXPECT_EQ(icon.update(kMarkersStep), c.changes);
        // 101 updates are about 1.6 s, leaving the start more than 1 s away, so no later update
        // changes the size again.
        for (int i = 0; i < 100; ++i)
            EXPECT_FALSE(icon.update(kMarkersStep)) << "nothing restarts while far off";
        EXPECT_NEAR(icon.getIconScale().x, c.scale.x, 1e-3f);
        EXPECT_NEAR(icon.getIconScale().y, c.scale.y, 1e-3f);
    }
}

TEST_F(WaveMarkers, WithoutItsWorldOrItsPathNothingShows)
{
    std::string other = markerFile();
    // 16 is the length of world_number="4", replaced whole so that the file names world 9 instead.
    other.replace(other.find("world_number=\"4\""), 16, "world_number=\"9\"");
    cWaveMarkers& markers = begin(other);
    // Without a node for the world, no preview and no entry markers appear, even after 200 frames.
    EXPECT_EQ(markers.getWorldNode(), nullptr);
    run(200);
    EXPECT_TRUE(markers.getPreviewRow().empty());
    EXPECT_TRUE(markers.getEntryPointMarkers().empty());

    // A fresh mission with the usual file; path 77 does not exist and yields the zero vector.
    begin();
    EXPECT_EQ(m_markers->getFlightTarget(77, 0, 1), Engine::cVector2(0.0f, 0.0f)) << "no such path";
}

TEST_F(WaveMarkers, AResizeDropsTheOwnerAndTheNextWaveMakesANewOne)
{
    begin();
    run(140);
    // A size change seen by the game's render drops its pointer to the markers; the fixture still
    // owns the old object.
    g_screenSizeChanged = 1;
    m_game->render();
    g_screenSizeChanged = 0;
    EXPECT_EQ(m_game->m_waveMarkers, nullptr);
    // The next wave builds a new owner: it waits its full delay of 1 again and is already prepared
    // with wave 1's row.
    ASSERT_TRUE(m_game->startWave(1));
    const cWaveMarkers* made = m_game->m_waveMarkers;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, m_markers.get());
    EXPECT_EQ(made->getDelay(), 1.0f) << "a new owner waits again";
    EXPECT_TRUE(made->isPrepared());
    EXPECT_EQ(made->getPreviewRow().size(), 1u) << "a first row of wave 1's kinds";
    EXPECT_EQ(made->getPreviewCountdown(), 0.5f);
}
