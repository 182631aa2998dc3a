#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/resourceloader.h"
#include "ui/dialog.h"

class cCredits;
class guiSlider;
class guiCheckBox;

namespace Engine {
class iXML;
}

/**
 * The screen of mode 5, drawn over the screen it was opened from: music and
 * sound volume sliders (ids 100 and 101, 0 to 100), a full-screen check box
 * (103), a button showing the device id that copies it to the clipboard
 * (109), the game's version (110) and a button that opens the options'
 * own credits (104), from "options/options.xml". The
 * sliders reach the profile's "Music" and "Sound" and the live volumes at
 * most every 0.2 s and only once they moved by more than 1; the check box
 * writes the setting "graphics"/"fullscreen" and asks for the window to
 * follow, unless the window could not leave full screen, which
 * "options/fullscreen.xml" tells the player. The widgets exist only while
 * mode 5 is loaded; leaving saves the game state.
 */
class cOptions : public cDialog, public cResourceLoader {
public:
    static constexpr const char* kFileName = "options/options.xml";
    static constexpr const char* kNoticeFile = "options/fullscreen.xml";
    static constexpr float kSyncPeriod = 0.2f;
    /** A slider must move by more than this before its volume is applied. */
    static constexpr float kSyncThreshold = 1.0f;
    static constexpr std::int32_t kMusicSliderId = 100;
    static constexpr std::int32_t kSoundSliderId = 101;
    static constexpr std::int32_t kFullscreenId = 103;
    static constexpr std::int32_t kCreditsButtonId = 104;
    static constexpr std::int32_t kUserIdButtonId = 109;
    static constexpr std::int32_t kVersionId = 110;

    /** Reads the precache section "options" and takes the layout document. */
    cOptions();
    /** Hands the layout document back. */
    ~cOptions() override;

    /** The options, then the full-screen notice while it is open. */
    void render() override;
    /** One frame; true when the options are to close. */
    bool update(float dt) override;
    /** Showing reports "show_options". */
    void show(bool on) override;

    /** Everything in one step. */
    void precache() override;
    /** Releases the resources, drops the widgets, the notice and the credits, and saves the game state. */
    void unloadResources() override;
    /** The base's loading; once everything is loaded, builds the screen and shows it. */
    bool loadPending() override;

    void setOpenedFromGame(bool fromGame) { m_openedFromGame = fromGame; }
    bool isOpenedFromGame() const { return m_openedFromGame; }
    /** 1 main menu, 3 game. */
    void setReturnMode(std::int32_t mode) { m_returnMode = mode; }
    std::int32_t getReturnMode() const { return m_returnMode; }
    static std::string getGameVersion() { return "1.0"; }

    void syncMusicSlider();
    void syncSoundSlider();
    void syncFullscreenCheckBox();

    float getMusicValue() const { return m_musicValue; }
    float getSoundValue() const { return m_soundValue; }
    guiSlider* getMusicSlider() const { return m_musicSlider; }
    guiSlider* getSoundSlider() const { return m_soundSlider; }
    cDialog* getFullscreenNotice() const { return m_fullscreenNotice.get(); }
    /** The options' own credits, built with every load of the screen; null while it is unloaded. */
    cCredits* getCredits() const { return m_credits.get(); }

private:
    void build();
    guiCheckBox* getFullscreenCheckBox() const;
    void switchFullscreen();

    const Engine::iXML* m_layoutXml = nullptr;
    bool m_openedFromGame = false;
    std::int32_t m_returnMode = 1;
    float m_refreshTimer = 0.0f;
    float m_musicValue = 70.0f;
    float m_soundValue = 70.0f;
    /** Owned by the dialog's widgets. */
    guiSlider* m_musicSlider = nullptr;
    guiSlider* m_soundSlider = nullptr;
    std::unique_ptr<cDialog> m_fullscreenNotice;
    std::unique_ptr<cCredits> m_credits;
};

/** The options screen; created during the splash, deleted at shutdown. */
extern cOptions* g_options;
