#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vector2.h"

class cPanZoom;
class guiButtonEx;
class guiManager;
class guiObject;

namespace Engine {
class iXML;
}

/**
 * Base of the game's classic modal dialogs: a widget manager filled from an
 * XML layout (decorative "static" images and texts with ids 3, 4, ..., a
 * left button "btnleft" with id 1 and a right button "btnright" with id 2),
 * optionally centred on the screen, shown and hidden explicitly. A click on
 * a button, or a back request (the right button when there is one, else the
 * left one), closes it: its update then returns true once, with the clicked
 * id as its result, after the button's callback ran.
 *
 * A dialog whose layout cannot be read stays inactive: it draws nothing and
 * never closes.
 */
class cDialog {
public:
    using Callback = void (*)(void* context);

    cDialog();
    explicit cDialog(const Engine::iXML& node);
    /** Loads the layout file through the resource manager. */
    explicit cDialog(const char* layoutFile);
    virtual ~cDialog();

    /** Draws the widgets while loaded and shown; follows a changed screen size when centring. */
    virtual void render();
    /** One frame of input; true in the frame a button or the back request closed it. */
    virtual bool update(float dt);
    virtual void show(bool on);
    virtual bool isShown() const { return m_shown; }

    /** Replaces the widgets with those of the layout node. */
    void load(const Engine::iXML& node);
    /** The callbacks of the left (id 1) and the right (id 2) button. */
    void setCallback(Callback callback, void* context);
    void setCallback2(Callback callback, void* context);
    /** Takes ownership of the widget, placed at the dialog's current origin. */
    void addObject(guiObject* object);
    guiObject* getObject(std::int32_t id) const;
    /** Centres the bounding box on the screen, moved by the layout's offset. */
    void center();

    bool isActive() const { return m_active; }
    /** The id that closed the dialog in its last update; 0 none. */
    std::int32_t getResult() const { return m_clickedId; }
    const Engine::cVector2& getPosition() const { return m_position; }
    guiManager* getManager() const { return m_manager.get(); }
    bool hasRightButton() const { return m_rightButton != nullptr; }

protected:
    /**
     * The layout document of a data file, or null when the file is not in the
     * data set; a document handed out goes back through closeLayout.
     */
    static const Engine::iXML* openLayout(const char* layoutFile);
    static void closeLayout(const char* layoutFile);
    /** Deletes the widgets; the dialog is inactive until it loads again. */
    void releaseManager();
    /**
     * Replaces the first "%d" of the text by the value in decimal; false when
     * there is none. Layout texts are never used as formats: a per-user file
     * may shadow the layout.
     */
    static bool replaceFirstInt(std::string& text, std::int32_t value);
    static bool replaceFirstInt(std::wstring& text, std::int32_t value);

    bool m_active = false;
    bool m_shown = false;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_position;
    bool m_autocenter = false;
    std::int32_t m_boxWidth = 0;
    std::int32_t m_boxHeight = 0;
    std::int32_t m_clickedId = 0;
    Callback m_callback1 = nullptr;
    void* m_context1 = nullptr;
    Callback m_callback2 = nullptr;
    void* m_context2 = nullptr;
    /** Owned by the manager. */
    guiButtonEx* m_leftButton = nullptr;
    guiButtonEx* m_rightButton = nullptr;
    std::unique_ptr<guiManager> m_manager;

private:
    void loadStatics(const Engine::iXML& node);

public:
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;
};

// Where the player is, for the statistics reports: a kind of place that the
// screens set, turned into a location text together with the game state's
// current world, mission and wave.

/** The kind last set: 1 shop, 2 wave of a mission, 3 shop after a mission; 0 at start. */
extern std::int32_t g_whereIsKind;

/** Sets the kind of place; the detail is not used. */
void setWhereIs(std::int32_t kind, std::int32_t detail);
/** "Shop_<finished missions>", "wave_<world>_<mission>_<wave>", "shop_after_<world>_<mission>" or "Unknown". */
std::string getWhereIs();
/**
 * "<world number>_<mission>" and "<world number>_<mission>_<wave>" of the game
 * state's current world, mission and wave; without a game state, those of the
 * first world's first mission and wave.
 */
std::string getWorldMissionId();
std::string getWorldMissionWaveId();
/** The running mission's camera; null outside a mission. */
cPanZoom* getGameCamera();
/**
 * Reports "use_supply_<supply name>" with "world_mission_wave_id" for the
 * profile key index of a supply count (28 to 33; any other index reports
 * the first chest).
 */
void reportSupplyUse(std::int32_t keyIndex);
