#pragma once

#include <cstdint>

#include "gui/union.h"

class guiObject;

/**
 * The mission start view: the goals of the mission about to start, with
 * "accept" (result 1) and "close" (result 2). Its opener reads m_result
 * after each update and deletes the view once it is no longer 0.
 *
 * This form shows the widgets of "game/mission_goals_view.xml" only. Without
 * that layout the view has nothing to press, so showing it accepts at once:
 * the mission is already loaded and simply starts.
 */
class cMissionGoalsView : public guiUnion {
public:
    static constexpr const char* kFileName = "game/mission_goals_view.xml";

    /** Loads the layout when it exists; no result yet. */
    cMissionGoalsView();
    ~cMissionGoalsView() override;

    void render() override;
    std::int32_t update(float dt) override;
    /** Binds "accept" and "close". */
    void onLoaded() override;

    /** The mission whose goals the view shows. */
    void setMission(const std::int32_t& world, const std::int32_t& mission);
    virtual void hide();
    virtual void show();

    std::int32_t getWorld() const { return m_world; }
    std::int32_t getMission() const { return m_mission; }

    /** 0 open, 1 accepted, 2 closed. */
    std::int32_t m_result = 0;

    cMissionGoalsView(const cMissionGoalsView&) = delete;
    cMissionGoalsView& operator=(const cMissionGoalsView&) = delete;

private:
    static void onAccept(guiObject* widget);
    static void onClose(guiObject* widget);

    bool m_hasLayout = false;
    std::int32_t m_world = 0;
    std::int32_t m_mission = 0;
};
