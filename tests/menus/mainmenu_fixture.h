// The main menu inside the running shell: a layout with every button at a
// known place, the resume confirmation and the gift dialog, and settings and
// constants services held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "app/shell_fixture.h"
#include "constants.h"
#include "game/game.h"
#include "menus/mainmenu.h"
#include "ui/noticedialog.h"
#include "settings.h"
#include "ui/notification.h"

namespace mainmenutest {

/** Integer settings only; counts the stores. */
class cMenuSettings final : public Engine::iSettings {
public:
    // Values are keyed "section/key", so setInt("device", "performance", 2) lands under
    // "device/performance", the key the probe test reads back with ints.at().
    std::map<std::string, std::int32_t> ints;
    // Counts every setInt call, including rewrites of the same key; the probe test uses it to tell
    // a single store from a repeated one.
    int stores = 0;

    // An absent key returns false and leaves v as the caller set it, so the caller's own default
    // stands.
    bool getInt(const std::string& s, const std::string& k, std::int32_t& v) override
    {
        const auto it = ints.find(s + "/" + k);
        if (it == ints.end())
            return false;
        v = it->second;
        return true;
    }
    // Overwrites any earlier value under the same joined key and counts the call.
    void setInt(const std::string& s, const std::string& k, const std::int32_t& v) override
    {
        ints[s + "/" + k] = v;
        ++stores;
    }
    // Every type but int reads as absent and is dropped on write, so the menu can keep only
    // integer settings here.
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override { return false; }
    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getString(const std::string&, const std::string&, std::string&) override { return false; }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override { return false; }
    bool getFloat(const std::string&, const std::string&, float&) override { return false; }
    bool getULong(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool getLong(const std::string&, const std::string&, std::int32_t&) override { return false; }
    bool getUInt(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool getBool(const std::string&, const std::string&, bool&) override { return false; }
    void setColor(const std::string&, const std::string&, const Engine::cColor&) override {}
    void setWString(const std::string&, const std::string&, const std::wstring&) override {}
    void setString(const std::string&, const std::string&, const std::string&) override {}
    void setVector3(const std::string&, const std::string&, const Engine::cVector3&) override {}
    void setFloat(const std::string&, const std::string&, const float&) override {}
    void setULong(const std::string&, const std::string&, const std::uint32_t&) override {}
    void setLong(const std::string&, const std::string&, const std::int32_t&) override {}
    void setUInt(const std::string&, const std::string&, const std::uint32_t&) override {}
    void setBool(const std::string&, const std::string&, const bool&) override {}
};

/** Texts and integers by "group/key". */
class cMenuConstants final : public Engine::iConstants {
public:
    // Texts under "group/key"; numbers are kept as text too and only converted when read through
    // getInt.
    std::map<std::string, std::string> values;

    // A missing key returns false and leaves out unchanged.
    bool getString(const std::string& g, const std::string& k, std::string& out) override
    {
        const auto it = values.find(g + "/" + k);
        if (it == values.end())
            return false;
        out = it->second;
        return true;
    }
    // A missing key writes def into out and returns false; a present one is parsed with std::stoi,
    // e.g. "30000" gives 30000, and a text that does not start with a number makes std::stoi
    // throw.
    bool getInt(const std::string& g, const std::string& k, std::int32_t& out, std::int32_t def) override
    {
        const auto it = values.find(g + "/" + k);
        out = it == values.end() ? def : std::stoi(it->second);
        return it != values.end();
    }
    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override { return false; }
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override { return false; }
    // The other numeric and bool reads always hand back the default and report the key as missing.
    bool getFloat(const std::string&, const std::string&, float& out, float def) override { return (out = def, false); }
    bool getULong(const std::string&, const std::string&, std::uint32_t& out, std::uint32_t def) override { return (out = def, false); }
    bool getLong(const std::string&, const std::string&, std::int32_t& out, std::int32_t def) override { return (out = def, false); }
    bool getUInt(const std::string&, const std::string&, std::uint32_t& out, std::uint32_t def) override { return (out = def, false); }
    bool getBool(const std::string&, const std::string&, bool& out, bool def) override { return (out = def, false); }
};

/** A button element: a 40 x 20 picture at the place, with an optional caption. */
inline std::string buttonAt(const std::string& name, int x, int y, const std::string& caption = "")
{
    // buttonAt("btnplay", 290, 290) gives <btnplay><button><out texture="button.png"
    // rect="0,0,40,20" position="290,290"/></button></btnplay>, whose picture covers x 290..330
    // and y 290..310, so the tests' click at (300, 300) lands on it; exit at (700, 20) is hit by
    // (710, 30) in the same way.
    return "<" + name + R"(><button><out texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," + std::to_string(y) +
           R"("/></button>)" + caption + "</" + name + ">";
}

/**
 * Play at (290, 290), options (700, 500), exit (700, 20), subscribe (20, 20),
 * profiles (300, 200) with its caption, achievements (300, 250); the
 * confirmation's buttons at (100, 100) and (200, 100), the gift dialog's
 * and the notices' one button at (100, 100).
 */
inline void addMenuData(cDrawableResources& resources)
{
    using shelltest::fontKeys;
    // The profiles caption starts with an empty string; the menu fills in the current profile's
    // name, which the profiles-button test reads back as "Player".
    resources.addFile("mainmenu/mainmenu.xml",
                      "<m><background texture=\"mm.png\" rect=\"0,0,2,2\" position=\"0,0\"/>"
                      "<logo texture=\"logo.png\" rect=\"0,0,16,8\" position=\"10,10\"/>" +
                          buttonAt("btnplay", 290, 290) + buttonAt("btnoptions", 700, 500) + buttonAt("btnexit", 700, 20) +
                          buttonAt("btnsubscribe", 20, 20) +
                          buttonAt("btnprofiles", 300, 200, "<caption " + fontKeys() + R"( string="" position="0,0"/>)") +
                          buttonAt("btnachievements", 300, 250) + "</m>");
    // The same left button serves as the confirmation's first button and as the only button of the
    // gift dialog and of each notice, so a click at (110, 110) answers whichever of them is on
    // top.
    const std::string left = buttonAt("btnleft", 100, 100);
    // The tests click (110, 110) on the left button to resume and (210, 110) on the right one to
    // start over.
    resources.addFile(cMainMenu::kResumeFile, "<dialog>" + left + buttonAt("btnright", 200, 100) + "</dialog>");
    // The text starts empty and takes the replied message, e.g. "Hi" for {"msg":"Hi"}.
    resources.addFile(cMainMenu::kGiftFile, "<dialog><text " + fontKeys() + R"( string="" position="100,60"/>)" + left + "</dialog>");
    // One world, number 0, so that a mid-mission save of it can be resumed.
    resources.addFile("game/game_configs.xml", R"(<game_configs><worlds><world world_number="0" mission_count="1"/></worlds></game_configs>)");
    // The world list matches the single world of the game configs.
    resources.addFile("game/worlds.xml", R"(<w><worlds><world world_number="0"/></worlds></w>)");
    // Both notices share one layout whose %s takes a single value, the player's name in the
    // damaged-profile case: a player "Player" reads "lost: Player".
    for (const char* notice : {cMainMenu::kDamagedProfileFile, cGame::kSaveRefusedFile})
        resources.addFile(notice, "<dialog><text " + fontKeys() + R"( string="lost: %s" position="100,60"/>)" + left + "</dialog>");
    // Two values fill this text, the reason key and then the folder, e.g. "not saved:
    // write_failed_full in /home/p/Game/profiles/".
    resources.addFile(cNoticeDialog::kWriteFailedFile,
                      "<dialog><text " + fontKeys() + R"( string="not saved: %s in %s" position="100,60"/>)" + left + "</dialog>");
}

/** One queued pop-up: its kind and amount. */
using Popup = std::pair<std::int32_t, std::intptr_t>;

class MainMenuTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        // The shell's setup comes first because it creates the resources that addMenuData writes
        // into.
        ShellTest::SetUp();
        addMenuData(*resources);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        // g_performanceLevel is a global that outlives the shell; resetting it keeps a level set
        // by the probe test out of later tests.
        g_performanceLevel = 1;
    }

    /** The pop-ups waiting on the board, in order. */
    static std::vector<Popup> queuedPopups()
    {
        // Stays empty when there is no notification board; otherwise each queued entry is copied
        // as (id, argument), so the result stays valid after the queue changes.
        std::vector<Popup> popups;
        if (const cNotification* notifications = getNotifications())
            for (const cNotification::sPopup& popup : notifications->getQueue())
                popups.emplace_back(popup.id, popup.argument);
        return popups;
    }
    /** A back request seen by the menu alone, so that the pop-ups stay queued. */
    static std::int32_t closeTopDialog()
    {
        // The flag is set for exactly one menu update and cleared at once, so no later frame sees
        // a stale back request; the returned code is what the tests compare with cMainMenu::kStay.
        g_backRequested = true;
        const std::int32_t result = g_mainMenu->update(0.1f);
        g_backRequested = false;
        return result;
    }
    static void reply(const std::string& body)
    {
        // The body goes in as raw bytes with a null request and the menu as context, the same
        // shape of call the HTTP client makes on a reply.
        const std::vector<char> bytes(body.begin(), body.end());
        cMainMenu::onMessagesReply(nullptr, bytes, g_mainMenu);
    }
};

} // namespace mainmenutest
