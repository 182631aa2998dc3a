#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"

class guiList;
class guiSlider;

/**
 * A list's scroll button. Its "press" listener (the list's) makes it remember
 * the list and its slider; held down, it then moves the slider by "shift"
 * once the pointer has been held longer than "time" + "time2" seconds and
 * again after every further "time2" seconds. The release or the pointer
 * leaving the button makes it forget them.
 */
class guiScrollButton : public guiButtonEx {
public:
    /** An extended button from the parent's child of that name, with "shift", "time" and "time2" from it. */
    guiScrollButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiScrollButton() override;

    /** The button's step, then the hold timer and its repeats. */
    std::int32_t update(float dt) override;
    /** Leaving the button stops the repeats. */
    void setHover(bool hover) override;

    /** The list and slider the button moves; null for both makes it idle. */
    void setTarget(guiList* list, guiSlider* slider);
    guiList* getList() const { return m_list; }
    float getShift() const { return m_shift; }
    float getTime() const { return m_time; }
    float getTime2() const { return m_time2; }
    float getHoldTimer() const { return m_holdTimer; }

private:
    guiList* m_list = nullptr;
    guiSlider* m_slider = nullptr;
    float m_shift = 0.0f;
    float m_time = 0.0f;
    float m_time2 = 0.0f;
    float m_holdTimer = 0.0f;
};
