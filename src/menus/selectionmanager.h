#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/resourceloader.h"

class cBackground;
class cMissionSelector;
class cWorldSelector;
class gfxSprite;
class guiManager;

namespace Engine {
class cSoundResource;
class iXML;
} // namespace Engine

/**
 * The screen of mode 2: the world row, then the chosen world's missions,
 * with a back button, a shop button (shown on the missions) and a particle
 * background. Its update asks the shell to stay, to go back to the main
 * menu, to open the extended shop or to start the chosen mission.
 */
class cSelectionManager : public cResourceLoader {
public:
    static constexpr const char* kFileName = "missionselector/selectionmanager.xml";
    static constexpr std::int32_t kButtonBack = 1;
    static constexpr std::int32_t kButtonShop = 2;
    /** Update requests. */
    static constexpr std::int32_t kStay = 0;
    static constexpr std::int32_t kMainMenu = 1;
    static constexpr std::int32_t kShop = 2;
    static constexpr std::int32_t kStartMission = 3;
    /** Selectors. */
    static constexpr std::int32_t kNoSelector = 0;
    static constexpr std::int32_t kWorlds = 1;
    static constexpr std::int32_t kMissions = 2;

    /** Reads the precache section "selectionmanager". */
    cSelectionManager();
    ~cSelectionManager() override;

    void precache() override;
    /** The base, then the screen. */
    bool loadPending() override;
    /** The base, then the screen's content; the game state is saved. */
    void unloadResources() override;
    /** One frame: kStay, kMainMenu, kShop or kStartMission. */
    std::int32_t update(float dt);
    void draw();
    /** Shows the selector (kWorlds or kMissions); any other value shows none. */
    void setSelector(std::int32_t selector);
    /** The selector the next load shows, written by the shell before each switch to this screen. */
    void setEntrySelector(std::int32_t selector) { m_entrySelector = selector; }

    std::int32_t getSelector() const { return m_selector; }
    std::int32_t getEntrySelector() const { return m_entrySelector; }
    bool isBuilt() const { return m_widgets != nullptr; }
    cWorldSelector* getWorldSelector() const { return m_worldSelector.get(); }
    cMissionSelector* getMissionSelector() const { return m_missionSelector.get(); }
    const guiManager* getWidgets() const { return m_widgets.get(); }

    cSelectionManager(const cSelectionManager&) = delete;
    cSelectionManager& operator=(const cSelectionManager&) = delete;

private:
    void buildScreen(const Engine::iXML& document);
    void releaseContent();

    std::int32_t m_selector = kNoSelector;
    std::int32_t m_entrySelector = kNoSelector;
    Engine::cSoundResource* m_clickSound = nullptr;
    std::string m_clickSoundName;
    /** Held from the load to the unload; the selectors read it. */
    const Engine::iXML* m_document = nullptr;
    std::unique_ptr<guiManager> m_widgets;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<cWorldSelector> m_worldSelector;
    std::unique_ptr<cMissionSelector> m_missionSelector;
    std::unique_ptr<cBackground> m_particleBackground;
};

/** The selection screen; created during the splash, deleted at shutdown. */
extern cSelectionManager* g_selectionManager;
