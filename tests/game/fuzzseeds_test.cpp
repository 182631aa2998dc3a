// The fuzz targets over the data set reach their readers: the seed
// "reaches.txt" of each target's corpus holds the data set's own files with
// telltale values (tests/fuzz/make_dataset_corpora.py). Laid out as the
// target lays out its input, the player's copies are read where the target's
// run reads them, and the telltales show in what the readers made.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/achievementnames.h"
#include "app/app.h"
#include "fuzz/dataset_inputs.h"
#include "game/interceptors/interceptor.h"
#include "game/savefile_fixture.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "gui/list.h"
#include "gui/manager.h"
#include "menus/eventmanager.h"
#include "xml.h"

namespace {

using savetest::sMission;

class FuzzSeeds : public savetest::SaveData {
protected:
    /** The target's seed "reaches.txt" as the player's own copies of the files its parts stand for. */
    void layOut(const char* target, const fuzz::tInputParts& parts)
    {
        const char* source = std::getenv("BRAX_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::ifstream in(std::filesystem::path(source) / "tests/fuzz/corpus" / target / "reaches.txt", std::ios::binary);
        ASSERT_TRUE(in) << target;
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzz::writeUserCopies(*m_files, *m_resources,
                              fuzz::inputFiles(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size(), parts));
    }
    /** A new game state, which reads its tables from the copies. */
    void renewState()
    {
        m_state.reset();
        m_state = std::make_unique<cGameState>();
    }
};

TEST_F(FuzzSeeds, CombatReachesTheUnitsAndTheInterceptors)
{
    ASSERT_NO_FATAL_FAILURE(layOut("combat", fuzz::inputs::kCombat));
    loadTowersHierarchies();
    cEnemyManager::forgetUnitsTable();
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        ASSERT_FALSE(mission.world.getPaths().empty());
        const cEnemyBase* rifleman = mission.enemies->spawnEnemy(0, 0xFFFFFFFFu, mission.world.getPaths().front()->getId(), 1.0f);
        ASSERT_NE(rifleman, nullptr);
        EXPECT_EQ(rifleman->getSelfRadius(), 33.5f);
        cTowerBase* radar = mission.addTower(1, {}, {300.0f, 300.0f});
        ASSERT_NE(radar, nullptr);
        radar->setLevel(0);
        const std::vector<cInterceptor*> planes = mission.interceptors->getInterceptorsOf(radar);
        ASSERT_FALSE(planes.empty());
        EXPECT_EQ(planes.front()->getSelfRadius(), 21.5f);
    }
    cEnemyManager::forgetUnitsTable();
}

TEST_F(FuzzSeeds, GameTablesReachTheDifficultyRows)
{
    ASSERT_NO_FATAL_FAILURE(layOut("game_tables", fuzz::inputs::kGameTables));
    renewState();
    EXPECT_EQ(m_state->getDifficultyFactors()[0], 1.75f);
}

TEST_F(FuzzSeeds, GameScreenReachesTheMissionLayout)
{
    ASSERT_NO_FATAL_FAILURE(layOut("game_screen", fuzz::inputs::kGameScreen));
    const float rate = g_coinsToStars;
    g_rendererReady = true;
    g_loadState = 1;
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = 0;
    {
        cGame game;
        game.precache();
        bool loaded = false;
        for (int i = 0; i < 400 && !loaded; ++i)
            loaded = game.loadPending();
        EXPECT_TRUE(loaded);
        EXPECT_EQ(g_coinsToStars, 3.25f);
        game.unloadResources();
    }
    g_loadState = 0;
    g_rendererReady = false;
    g_coinsToStars = rate;
}

TEST_F(FuzzSeeds, TutorialReachesTheLessons)
{
    ASSERT_NO_FATAL_FAILURE(layOut("tutorial", fuzz::inputs::kTutorial));
    renewState();
    const cTutorialManager* lessons = m_state->getTutorialManager();
    ASSERT_NE(lessons, nullptr);
    const Engine::iXML* lesson = Engine::xmlChild(lessons->getDocument(), "tower_deployment");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->getAttribute(L"speed"), L"7");
}

TEST_F(FuzzSeeds, LevelEditorReachesTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(layOut("level_editor", fuzz::inputs::kLevelEditor));
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    EXPECT_EQ(m_state->m_lives, 7);
}

TEST_F(FuzzSeeds, MainMenuReachesItsLayoutAndTheMessageCentre)
{
    ASSERT_NO_FATAL_FAILURE(layOut("main_menu", fuzz::inputs::kMainMenu));
    if (g_achievementNames.empty())
        loadAchievementNames();
    cEventManager events;
    g_eventManager = &events;
    {
        cMainMenu menu;
        menu.precache();
        bool loaded = false;
        for (int i = 0; i < 50 && !loaded; ++i)
            loaded = menu.loadPending();
        ASSERT_TRUE(loaded);
        ASSERT_NE(menu.getButtons(), nullptr);
        EXPECT_NE(menu.getButtons()->getObject(cMainMenu::kButtonPlay), nullptr);
        EXPECT_EQ(menu.getButtons()->getObject(cMainMenu::kButtonCredits), nullptr) << "the copy's credits button has another name";
        menu.unloadResources();
    }
    {
        cMessageCenter centre;
        ASSERT_NE(centre.getList(), nullptr);
        EXPECT_EQ(centre.getList()->getItemOffset(), 70);
    }
    events.removeAllEvents();
    g_eventManager = nullptr;
}

TEST_F(FuzzSeeds, SelectionScreenReachesTheWorlds)
{
    ASSERT_NO_FATAL_FAILURE(layOut("selection_screen", fuzz::inputs::kSelectionScreen));
    const std::vector<std::uint32_t> holidays = g_worldHoliday;
    cWorld::loadWorldList();
    ASSERT_FALSE(g_worldHoliday.empty());
    EXPECT_EQ(g_worldHoliday[0], 3u);
    g_worldHoliday = holidays;
}

TEST_F(FuzzSeeds, MissionHudReachesItsPanels)
{
    ASSERT_NO_FATAL_FAILURE(layOut("mission_hud", fuzz::inputs::kMissionHud));
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        EXPECT_EQ(mission.towers->getTowerInfo().getBorderDelta()[0], 71.0f);
        EXPECT_EQ(mission.bar->getPullDistance(), 45.0f);
        ASSERT_NE(mission.game.m_waveMarkers, nullptr);
        EXPECT_EQ(mission.game.m_waveMarkers->getDelay(), 1.5f);
    }
    cStatistic statistic;
    ASSERT_NE(statistic.getWaveInfo(), nullptr);
    EXPECT_EQ(statistic.getWaveInfo()->getDelta(), Engine::cVector2(3.0f, 4.0f));
}

} // namespace
