#pragma once

#include <cstdint>
#include <memory>

#include "app/resourceloader.h"

class gfxFont;
class gfxSprite;
class guiManager;

/**
 * The screen of mode 1. This form shows the logo and the caption of
 * "mainmenu/mainmenu.xml" and its options button ("btnoptions"), and asks
 * to play at a press of the pointer anywhere else.
 */
class cMainMenu : public cResourceLoader {
public:
    static constexpr const char* kFileName = "mainmenu/mainmenu.xml";
    static constexpr std::int32_t kOptionsButtonId = 2;
    /** The name of the profile a first start opens. */
    static constexpr const char* kDefaultProfileName = "Player";

    /** Reads the precache section "main_menu". */
    cMainMenu();
    ~cMainMenu() override;

    /** Always everything at once. */
    void precache() override;
    /** The base, then the screen's images. */
    bool loadPending() override;
    /** The base, then the images go. */
    void unloadResources() override;
    /** 0 stay, 1 open the options, 2 play. Opens the default profile while there is none. */
    std::int32_t update(float dt);
    void draw();
    /** The profile button's caption; nothing while the menu has no profile button. */
    void refreshProfileName() {}

    bool isBuilt() const { return m_logoText2 != nullptr; }

private:
    static void createDefaultProfile();

    std::unique_ptr<gfxSprite> m_logo;
    std::unique_ptr<gfxFont> m_logoText2;
    std::unique_ptr<guiManager> m_buttons;
};

/** The main menu screen; created during the splash, deleted at shutdown. */
extern cMainMenu* g_mainMenu;

/** Graphics performance level: 0 low, 1 normal, 2 high. The main menu measures or reads it. */
extern std::int32_t g_performanceLevel;
