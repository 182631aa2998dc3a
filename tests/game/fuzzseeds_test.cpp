// The fuzz targets over the data set reach their readers: the seed
// "reaches.txt" of each target's corpus holds the data set's own files with
// telltale values (tests/fuzz/make_dataset_corpora.py). Each test runs the
// target's own entry point on its seed and looks, through the probe the
// target shows its run's objects to, for the telltales in what the readers
// made; a target that stops reaching a reader, or no longer shows it, fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/source_dir.h"
#include "fuzz/dataset_harness.h"
#include "game/interceptors/interceptor.h"
#include "game/units/enemybase.h"
#include "gui/list.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "textconv.h"
#include "ui/herotowerslotadditional.h"
#include "ui/noticedialog.h"
#include "xml.h"

// The targets' entry points, each built under a name of its own.
extern "C" {
int fuzzEntry_combat(const std::uint8_t* data, std::size_t size);
int fuzzEntry_game_tables(const std::uint8_t* data, std::size_t size);
int fuzzEntry_game_screen(const std::uint8_t* data, std::size_t size);
int fuzzEntry_tutorial(const std::uint8_t* data, std::size_t size);
int fuzzEntry_level_editor(const std::uint8_t* data, std::size_t size);
int fuzzEntry_main_menu(const std::uint8_t* data, std::size_t size);
int fuzzEntry_selection_screen(const std::uint8_t* data, std::size_t size);
int fuzzEntry_mission_hud(const std::uint8_t* data, std::size_t size);
int fuzzEntry_notices(const std::uint8_t* data, std::size_t size);
}

namespace {

using savetest::sMission;
using tEntry = int (*)(const std::uint8_t*, std::size_t);

std::string seedOf(const char* target)
{
    std::ifstream in(testpaths::sourceDir() / "tests/fuzz/corpus" / target / "reaches.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/** Runs the target's own entry point on its seed. */
void runSeed(const char* target, tEntry entry)
{
    const std::string seed = seedOf(target);
    EXPECT_FALSE(seed.empty()) << target << " has no seed reaches.txt";
    entry(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
}

/** While it lives, checks each object of kind Made that a target shows, and counts them. */
template <class Made>
class cProbe {
public:
    explicit cProbe(std::function<void(Made&)> check) : m_check(std::move(check))
    {
        fuzz::probeOf<Made>() = [this](Made& made) {
            ++m_shown;
            m_check(made);
        };
    }
    ~cProbe() { fuzz::probeOf<Made>() = nullptr; }
    cProbe(const cProbe&) = delete;
    cProbe& operator=(const cProbe&) = delete;

    int shown() const { return m_shown; }

private:
    std::function<void(Made&)> m_check;
    int m_shown = 0;
};

TEST(FuzzSeeds, CombatReachesTheUnitsAndBuildsTheInterceptors)
{
    cProbe<sMission> mission([](sMission& shown) {
        bool rifleman = false;
        for (const cEnemyBase* unit : shown.enemies->getEnemies())
            rifleman = rifleman || unit->getSelfRadius() == 33.5f;
        EXPECT_TRUE(rifleman) << "a unit with the seed's radius walks";
        std::vector<float> radii;
        for (const auto& tower : shown.towers->getTowers())
            for (const cInterceptor* plane : shown.interceptors->getInterceptorsOf(tower.get()))
                radii.push_back(plane->getSelfRadius());
        EXPECT_NE(std::find(radii.begin(), radii.end(), 21.5f), radii.end()) << "an interceptor with the seed's radius flies";
    });
    runSeed("combat", fuzzEntry_combat);
    EXPECT_EQ(mission.shown(), 1);
}

TEST(FuzzSeeds, GameTablesReachTheDifficultyRows)
{
    cProbe<cGameState> state([](cGameState& shown) { EXPECT_EQ(shown.getDifficultyFactors()[0], 1.75f); });
    runSeed("game_tables", fuzzEntry_game_tables);
    EXPECT_EQ(state.shown(), 1);
}

TEST(FuzzSeeds, GameScreenReachesTheMissionLayout)
{
    cProbe<cGame> game([](cGame&) { EXPECT_EQ(g_coinsToStars, 3.25f); });
    runSeed("game_screen", fuzzEntry_game_screen);
    EXPECT_EQ(game.shown(), 2) << "a mission lost and one won";
}

TEST(FuzzSeeds, TutorialReachesTheLessons)
{
    cProbe<cTutorialManager> lessons([](cTutorialManager& shown) {
        const Engine::iXML* lesson = Engine::xmlChild(shown.getDocument(), "tower_deployment");
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->getAttribute(L"speed"), L"7");
    });
    runSeed("tutorial", fuzzEntry_tutorial);
    EXPECT_EQ(lessons.shown(), 1);
}

TEST(FuzzSeeds, LevelEditorReachesTheLevel)
{
    cProbe<sMission> mission([](sMission&) {
        ASSERT_NE(g_gameState, nullptr);
        EXPECT_EQ(g_gameState->m_lives, 7);
    });
    runSeed("level_editor", fuzzEntry_level_editor);
    EXPECT_EQ(mission.shown(), 1);
}

TEST(FuzzSeeds, MainMenuReachesItsLayoutAndTheMessageCentre)
{
    cProbe<cMainMenu> menu([](cMainMenu& shown) {
        ASSERT_NE(shown.getButtons(), nullptr);
        EXPECT_NE(shown.getButtons()->getObject(cMainMenu::kButtonPlay), nullptr);
        EXPECT_EQ(shown.getButtons()->getObject(cMainMenu::kButtonCredits), nullptr) << "the copy's credits button has another name";
    });
    cProbe<cMessageCenter> centre([](cMessageCenter& shown) {
        ASSERT_NE(shown.getList(), nullptr);
        EXPECT_EQ(shown.getList()->getItemOffset(), 70);
    });
    runSeed("main_menu", fuzzEntry_main_menu);
    EXPECT_EQ(menu.shown(), 1);
    EXPECT_EQ(centre.shown(), 1);
}

TEST(FuzzSeeds, SelectionScreenReachesTheWorlds)
{
    cProbe<cSelectionManager> screen([](cSelectionManager&) {
        ASSERT_FALSE(g_worldHoliday.empty());
        EXPECT_EQ(g_worldHoliday[0], 3u);
    });
    runSeed("selection_screen", fuzzEntry_selection_screen);
    EXPECT_EQ(screen.shown(), 1);
}

TEST(FuzzSeeds, MissionHudReachesItsPanels)
{
    cProbe<sMission> mission([](sMission& shown) {
        EXPECT_EQ(shown.towers->getTowerInfo().getBorderDelta()[0], 71.0f);
        EXPECT_EQ(shown.bar->getPullDistance(), 45.0f);
        ASSERT_NE(shown.game.m_waveMarkers, nullptr);
        EXPECT_EQ(shown.game.m_waveMarkers->getDelay(), 1.5f);
    });
    cProbe<cStatistic> statistic([](cStatistic& shown) {
        ASSERT_NE(shown.getWaveInfo(), nullptr);
        EXPECT_EQ(shown.getWaveInfo()->getDelta(), Engine::cVector2(3.0f, 4.0f));
    });
    runSeed("mission_hud", fuzzEntry_mission_hud);
    EXPECT_EQ(mission.shown(), 1);
    EXPECT_EQ(statistic.shown(), 1);
}

TEST(FuzzSeeds, NoticesReachTheirLayoutsAndTheirTexts)
{
    std::vector<std::wstring> texts;
    cProbe<cNoticeDialog> notices([&](cNoticeDialog& shown) {
        ASSERT_NE(shown.getText(), nullptr);
        texts.push_back(shown.getText()->getText());
    });
    cProbe<cSlotAvailability> availability([](cSlotAvailability& shown) {
        const auto* level = dynamic_cast<const guiText*>(shown.getChild("level_txt"));
        ASSERT_NE(level, nullptr) << "the slot availability notice's layout was not read";
        EXPECT_EQ(level->getText(), L"telltale level");
    });
    runSeed("notices", fuzzEntry_notices);
    EXPECT_EQ(notices.shown(), 3) << "the damaged player, the refused save and the failed write";
    EXPECT_EQ(availability.shown(), 1);
    ASSERT_EQ(texts.size(), 3u);
    // The seed's layout text holds two "%s" (the harness has no translations,
    // so the text is the layout's own): the damaged player's notice shows the
    // name, the refused save is given an empty one, the failed write its
    // reason and folder.
    EXPECT_EQ(texts[0], L"Not saved: telltale player, in %s.");
    EXPECT_EQ(texts[1], L"Not saved: , in %s.");
    EXPECT_EQ(texts[2].substr(0, 49), L"Not saved: telltale reason, in telltale folder /h");
}

} // namespace
