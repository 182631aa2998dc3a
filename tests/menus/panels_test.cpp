// The more-games grid (pages, markers and places for a table of grids) and
// the credits' scroll with the achievement progress it records, driven by
// frame times alone.
#include <string>

#include <gtest/gtest.h>

#include "gui/union.h"
#include "resource/resourcemanager.h"
#include "profiles_fixture.h"
#include "ui/notification.h"
#include "ui/pagemarker.h"
#include "ui/slidepage.h"

namespace {

using namespace profilestest;

/** A layout read anew by the next reader: the resource manager keeps the documents it has read. */
void replaceLayout(cDrawableResources& resources, const char* name, const std::string& text)
{
    // Forgetting hands the document to the caller.
    const Engine::iResource* old = resources.manager().findResource(name);
    resources.manager().forgetResource(name);
    delete old;
    resources.addFile(name, text);
}

std::string moregamesLayout(const std::string& scheme, int games)
{
    std::string list;
    for (int i = 0; i < games; ++i)
        list += R"(<game link="" name="g)" + std::to_string(i) +
                R"("><images><i texture="button.png" rect="0,0,40,20" position="0,0"/></images><texts><t )" + fontKeys() +
                R"( string="x" position="0,30"/></texts></game>)";
    return "<m>" + buttonAt("btnback", 10, 10) + R"(<game_selector icons_scheme=")" + scheme +
           R"(" icons_delta="40 10" icon_size="150 190" next_page_offset="120" y_offset="-10"/>)" +
           R"(<page_marker position_y="440" delta="24"><marker texture="button.png" rect="0,0,16,16" frames="2"/></page_marker>)" +
           "<gameslist>" + list + "</gameslist></m>";
}

TEST_F(ProfilesTest, MoreGamesPagesMarkersAndPlacesFollowTheGrid)
{
    // Page width 2 x 40 + 3 x 150 + 120 = 650; a row of three is centred at
    // x 135 on 800 pixels, one row of 190 at y (600 - 190) / 2 - 10 = 195.
    struct Place {
        std::size_t game;
        float x, y;
    };
    const struct {
        const char* scheme;
        int games;
        int pages;
        std::vector<Place> places;
    } cases[] = {
        {"3 1", 5, 2, {{0, 135, 195}, {1, 325, 195}, {2, 515, 195}, {3, 785, 195}, {4, 975, 195}}},
        {"3 1", 3, 1, {{2, 515, 195}}},
        {"3 1", 4, 2, {{3, 785, 195}}},
        // Two columns: rows of 340 start at x 230, pages are 460 wide; two rows
        // of 190 with a gap of 10 start at y (600 - 390) / 2 - 10 = 95.
        {"2 2", 5, 2, {{0, 230, 95}, {3, 420, 295}, {4, 690, 95}}},
        {"3 0", 5, 0, {}},
        {"0 2", 5, 0, {}},
        {"-1 2", 5, 0, {}},
        {"3 1", 0, 0, {}},
    };
    startWith({"anna"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + ", " + std::to_string(c.games) + " games");
        replaceLayout(*resources, cMoregames::kFileName, moregamesLayout(c.scheme, c.games));
        cMoregames panel;
        EXPECT_EQ(panel.getSlidePage().m_pageCount, c.pages);
        EXPECT_EQ(panel.hasMarkers(), c.pages > 1);
        EXPECT_EQ(panel.getPageMarkers() != nullptr, c.pages > 1);
        panel.layoutGames(800, 600);
        for (const Place& p : c.places) {
            EXPECT_FLOAT_EQ(panel.getGames()[p.game]->m_position.x, p.x) << "game " << p.game;
            EXPECT_FLOAT_EQ(panel.getGames()[p.game]->m_position.y, p.y) << "game " << p.game;
        }
        // Drawing an active panel of any grid is safe.
        panel.setActive(true);
        panel.render();
        EXPECT_FALSE(panel.update(0.1f));
    }
}

TEST_F(ProfilesTest, MoreGamesOpenFromTheMenuAndCloseWithTheBackButton)
{
    resources->addFile(cMoregames::kFileName, moregamesLayout("3 1", 5));
    startWith({"anna"});
    cMoregames* panel = g_mainMenu->getMoregames();
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    // A tap on the second game finds it; the panel stays open. The slide
    // control sees a pointer held over two frames.
    input->position = {330, 200};
    input->down = true;
    frame();
    frame();
    input->down = false;
    frame();
    EXPECT_EQ(panel->getTappedGame(), 1);
    EXPECT_TRUE(panel->isActive());
    click(15, 15);
    EXPECT_FALSE(panel->isActive());
}

std::string creditsLayout(int height, const char* speed)
{
    return std::string(R"(<c autocenter="1" size="400,300"><authors tag="authors" )") + speed + R"( size="300,)" + std::to_string(height) +
           R"(" hotspot="0,0" position="20,40"><text )" + fontKeys() + R"( string="a" position="0,0"/></authors>)" +
           R"(<scissors position="20,40" scissors_size="300,200"/>)" +
           R"(<button_ex tag="close"><button><out texture="button.png" rect="0,0,40,20" position="10,250"/></button></button_ex></c>)";
}

class CreditsTest : public ProfilesTest {
protected:
    static std::int32_t progress() { return getNotifications()->getAchievementProgress(cCredits::kAchievementId); }
    /** Frames of the credits alone until the time has passed or they closed. */
    static void watch(cCredits& credits, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f) && credits.isVisible(); ++i)
            credits.update(0.1f);
    }
};

TEST_F(CreditsTest, APartialWatchSetsTheProgressAndAReopenStartsAtTheTop)
{
    resources->addFile(cCredits::kFileName, creditsLayout(1000, ""));
    startWith({"anna"});
    cCredits credits;
    ASSERT_NE(credits.getAuthors(), nullptr);
    EXPECT_FLOAT_EQ(credits.getSpeed(), 15.0f);
    const Engine::cVector2 start = credits.getAuthors()->getPosition();
    credits.open();
    watch(credits, 20.0f);
    EXPECT_NEAR(credits.getAuthors()->getPosition().y, start.y - 300.0f, 0.01f);
    credits.close();
    EXPECT_EQ(progress(), 30);
    EXPECT_FALSE(credits.isVisible());
    EXPECT_EQ(credits.getScrollOffset(), 0.0f);
    EXPECT_EQ(credits.getAuthors()->getPosition().y, start.y);

    // A shorter watch later leaves the higher progress.
    credits.open();
    watch(credits, 2.0f);
    credits.close();
    EXPECT_EQ(progress(), 30);
}

TEST_F(CreditsTest, WatchingToTheEndClosesThemAndCompletesTheAchievement)
{
    resources->addFile(cCredits::kFileName, creditsLayout(1000, ""));
    startWith({"anna"});
    cCredits credits;
    credits.open();
    watch(credits, 66.6f);
    EXPECT_TRUE(credits.isVisible());
    watch(credits, 0.2f);
    EXPECT_FALSE(credits.isVisible());
    EXPECT_EQ(progress(), 100);
}

TEST_F(CreditsTest, TheCloseButtonClosesThem)
{
    resources->addFile(cCredits::kFileName, creditsLayout(1000, ""));
    startWith({"anna"});
    g_mainMenu->getCredits()->open();
    frame();
    // The union is centred: its close button lies at (200 + 10, 150 + 250).
    click(215, 405);
    EXPECT_FALSE(g_mainMenu->getCredits()->isVisible());
}

TEST_F(CreditsTest, NoHeightOrNoSpeedNeverTouchesOrBreaksTheProgress)
{
    const struct {
        int height;
        const char* speed;
        bool closesAtOnce;
    } cases[] = {{0, "", true}, {1000, R"(speed="-50")", false}, {1000, R"(speed="0")", false}};
    startWith({"anna"});
    getNotifications()->setAchievementProgress(cCredits::kAchievementId, 20.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + c.speed);
        replaceLayout(*resources, cCredits::kFileName, creditsLayout(c.height, c.speed));
        cCredits credits;
        credits.open();
        credits.update(0.1f);
        EXPECT_EQ(credits.isVisible(), !c.closesAtOnce);
        watch(credits, 100.0f);
        credits.close();
        EXPECT_GE(credits.watchedPercent(), -1);
        EXPECT_EQ(progress(), 20);
    }
}

} // namespace
