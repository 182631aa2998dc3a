#pragma once

#include <cstdint>
#include <memory>

#include "gui/object.h"
#include "vector2.h"

class cDialog;
class cNoticeDialog;
class cEmitter;
class cMissionGoalsView;
class cSlider;
class gfxAnimation2;
class gfxFont;
class guiManager;

namespace Engine {
class iXML;
}

/**
 * One mission on the mission grid: an image whose frame is the mission's
 * state (0 closed, 1 open, 2 and above won), the mission's number once it is
 * open, and for the next mission to play a marker and sparkles. A click is a
 * press and a release over the button; a closed mission takes none.
 */
class cMissionButton : public guiObject {
public:
    /** The image is not owned; the marker effects start at once. */
    cMissionButton(std::int32_t id, gfxAnimation2* image, std::int32_t state);
    ~cMissionButton() override;

    void render() override;
    std::int32_t update(float dt) override;
    void reset() override;
    bool hitTest(const Engine::cVector2& point) override;
    bool onMouseButton(bool down) override;
    /** Losing the pointer abandons a pending press: a click needs the release over the button. */
    void setHover(bool hover) override;
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

    /** The number font of the selector's node, showing index + 1. */
    void load(std::int32_t missionIndex, const Engine::iXML& selectorNode);

    std::int32_t getState() const { return m_state; }
    bool isPressed() const { return m_pressed; }
    const gfxFont* getNumber() const { return m_number.get(); }
    bool hasMarker() const { return m_marker != nullptr; }

private:
    bool m_pressed = false;
    gfxAnimation2* m_image = nullptr;
    std::int32_t m_state = 0;
    Engine::cVector2 m_position;
    std::unique_ptr<gfxFont> m_number;
    Engine::cVector2 m_numberDelta;
    std::unique_ptr<cEmitter> m_marker;
    std::unique_ptr<cEmitter> m_sparkles;
};

/**
 * The second half of the selection screen: the chosen world's title, extra
 * text, stars and score, and its missions on the pages of a slider. A click
 * on an open mission asks about a matching mid-mission save or opens the
 * mission start; the selector then reports that the mission is to start.
 */
class cMissionSelector {
public:
    static constexpr const char* kResumeFile = "game/resume_saved_game_confirmation.xml";

    /** The root of the selection screen's document (not owned); becomes the current selector. */
    explicit cMissionSelector(const Engine::iXML* screenNode);
    virtual ~cMissionSelector();

    void load(std::int32_t world);
    void unload();
    /** 1 when the chosen mission is to start now, else 0. */
    std::int32_t update(float dt);
    void draw();
    /** The resume confirmation or the mission start is open. */
    bool hasModal() const;
    /** Opens the start view of the game state's last world and mission. */
    void openMissionGoals();
    void openResumeConfirmation();

    bool isLoaded() const { return m_loaded; }
    std::int32_t getWorld() const { return m_world; }
    void setWorld(std::int32_t world) { m_world = world; }
    const cDialog* getResumeConfirmation() const { return m_resumeConfirmation.get(); }
    /** Tells the player that the save could not be restored; the start view follows. */
    const cNoticeDialog* getNotice() const { return m_notice.get(); }
    cMissionGoalsView* getMissionGoals() const { return m_missionGoals.get(); }
    const guiManager* getTexts() const { return m_texts.get(); }
    const guiManager* getButtons() const { return m_buttons.get(); }
    const cSlider* getSlider() const { return m_slider.get(); }
    bool isStartPending() const { return m_startPending; }

    cMissionSelector(const cMissionSelector&) = delete;
    cMissionSelector& operator=(const cMissionSelector&) = delete;

private:
    static void onResumeChosen(void* context);
    static void onRestartChosen(void* context);
    void buildList(const Engine::iXML& node, std::int32_t count, std::int32_t maxStars, const std::wstring& title, const std::wstring& tip);
    void addText(const Engine::iXML& node, const char* name, const std::wstring& text);
    void showStartPage(std::int32_t next);
    std::int32_t updateResumeConfirmation(float dt);
    std::int32_t updateMissionGoals(float dt);
    void onMissionClicked(std::int32_t mission);

    const Engine::iXML* m_screenNode = nullptr;
    bool m_loaded = false;
    std::int32_t m_world = 0;
    std::int32_t m_columns = 4;
    std::int32_t m_rows = 3;
    std::unique_ptr<cDialog> m_resumeConfirmation;
    std::unique_ptr<cNoticeDialog> m_notice;
    std::unique_ptr<cMissionGoalsView> m_missionGoals;
    /** The start view could not be built: the mission starts on the next update instead. */
    bool m_startPending = false;
    std::unique_ptr<guiManager> m_texts;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxAnimation2> m_defaultIcons;
    std::unique_ptr<cSlider> m_slider;
};

/** The most recently constructed mission selector; null when none lives. */
extern cMissionSelector* g_missionSelector;

/** Lifts the world's stored mission count and opens the mission after a won limit. */
void unlockWorld(std::int32_t worldIndex);
/** Missions of the world's level file; 0 when the file, the node or the entry is missing. */
std::int32_t getWorldMissionCount(std::int32_t worldIndex);
