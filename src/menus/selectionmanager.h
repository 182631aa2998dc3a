#pragma once

#include <cstdint>
#include <memory>

#include "app/resourceloader.h"

class gfxFont;

/**
 * The screen of mode 2, world and mission selection. This form shows the
 * caption of "missionselector/selectionmanager.xml" and starts the mission
 * of the game state at a press of the pointer.
 */
class cSelectionManager : public cResourceLoader {
public:
    static constexpr const char* kFileName = "missionselector/selectionmanager.xml";

    /** Reads the precache section "selectionmanager". */
    cSelectionManager();
    ~cSelectionManager() override;

    void precache() override;
    /** The base, then the screen. */
    bool loadPending() override;
    void unloadResources() override;
    /** 0 stay, 1 back to the main menu, 2 the extended shop, 3 the game. */
    std::int32_t update(float dt);
    void draw();
    /** The selector to show: 1 worlds, 2 missions. */
    void setSelector(std::int32_t selector) { m_entrySelector = selector; }

    std::int32_t getEntrySelector() const { return m_entrySelector; }
    bool isBuilt() const { return m_caption != nullptr; }

private:
    std::int32_t m_entrySelector = 0;
    std::unique_ptr<gfxFont> m_caption;
};

/** The selection screen; created during the splash, deleted at shutdown. */
extern cSelectionManager* g_selectionManager;
