// The main menu with its profile dialogs, more-games panel and credits over
// small layouts whose buttons sit at known places, the achievement store and
// the achievement event that the credits raise.
#pragma once

#include <string>

#include "achievements.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "textconv.h"
#include "mainmenu_fixture.h"
#include "menus/createprofile.h"
#include "menus/profileswitch.h"
#include "menus/credits.h"
#include "menus/moregames.h"
#include "menus/profiles.h"
#include "profile.h"

namespace profilestest {

using mainmenutest::buttonAt;
using shelltest::fontKeys;

/** A check box: a 40 x 20 picture at the place in both of its groups. */
inline std::string checkBoxAt(const std::string& name, int x, int y)
{
    const std::string out = R"(<out texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," + std::to_string(y) + R"("/>)";
    return "<" + name + R"(><button><group group_id="0">)" + out + R"(</group><group group_id="1">)" + out + "</group></button></" + name + ">";
}

/**
 * Creation: easy (100, 100), hard (200, 100), OK (300, 100), close
 * (400, 100), the exists message's button (500, 300). Profiles: new
 * (100, 400), delete (200, 400), OK (300, 400), items from (50, 50) one
 * below the other every 30 pixels, the confirmation's buttons at (100, 500)
 * and (200, 500).
 */
inline std::string createProfileLayout(bool existsMessage)
{
    return "<d><editbox " + fontKeys() + R"( string="" position="100,50" size="300,20"/>)" + checkBoxAt("btneasy", 100, 100) +
           checkBoxAt("btnhard", 200, 100) + buttonAt("btnok", 300, 100) + buttonAt("btnclose", 400, 100) +
           (existsMessage ? "<exists_message>" + buttonAt("btnleft", 500, 300) + "</exists_message>" : "") + "</d>";
}

inline std::string profilesLayout(const std::string& confirm = "Delete %s?")
{
    return R"(<d><list position="50 50" extents="200 300" item_offset="30" vertical="1"><slider><button position="260 50" length="200" vertical="1">)"
           R"(<out texture="button.png" rect="0,0,10,10" position="260 50"/></button></slider>)"
           R"(<item><button><out texture="button.png" rect="0,0,40,20" position="0,0"/></button><caption )" +
           fontKeys() + R"( string="" position="0,0"/></item></list>)" + buttonAt("btnnew", 100, 400) +
           buttonAt("btndelete", 200, 400) + buttonAt("btnok", 300, 400) + "<delete_confirmation><confirm " + fontKeys() +
           R"( string=")" + confirm + R"(" position="0,0"/>)" + buttonAt("btnleft", 100, 500) +
           buttonAt("btnright", 200, 500) + "</delete_confirmation></d>";
}

class ProfilesTest : public mainmenutest::MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        resources->addFile(cCreateProfile::kFileName, createProfileLayout(true));
        resources->addFile(cProfiles::kFileName, profilesLayout());
        resources->addFile("game/default_events.xml", R"(<d><achievements><a name="ThatsUs"/></achievements></d>)");
        Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
    }
    void TearDown() override
    {
        MainMenuTest::TearDown();
        Engine::setAchievementsSystem(nullptr);
    }

    /** The main menu of a first start: no profile yet. */
    void startFirstTime() { startFresh(); }
    /** The main menu with these players, the last one current. */
    void startWith(std::initializer_list<const char*> names)
    {
        startFresh();
        for (const char* name : names) {
            delete Engine::cProfile::s_instance;
            new Engine::cProfile(name);
            g_gameState->resetUserProfile();
            g_gameState->load();
        }
        g_mainMenu->refreshProfileName();
        frame();
    }
    static std::vector<std::string> profileNames()
    {
        std::vector<std::string> names;
        if (const Engine::cProfile* profile = Engine::cProfile::s_instance)
            profile->getProfileNames(names);
        return names;
    }
    static std::string currentUser()
    {
        const Engine::cProfile* profile = Engine::cProfile::s_instance;
        return profile != nullptr ? profile->getCurrentUser() : std::string("<none>");
    }
    static std::wstring profilesCaption()
    {
        const auto* button = dynamic_cast<const guiButton*>(g_mainMenu->getButtons()->getObject(cMainMenu::kButtonProfiles));
        return button != nullptr && button->getCaption(0) != nullptr ? button->getCaption(0)->getText() : L"<none>";
    }
};

} // namespace profilestest
