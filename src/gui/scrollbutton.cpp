/*
 * Repeats a slider step while the button is held. setTarget records the list and slider, and
 * update runs the extended button's own step first. It then drives a hold timer, which resets
 * whenever there is no target or no press.
 */
#include "gui/scrollbutton.h"

#include "gfx/xmlvalues.h"
#include "gui/list.h"
#include "gui/slider.h"
#include "xml.h"

#include "safeguards.h"

guiScrollButton::guiScrollButton(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButtonEx(id, parent, child)
{
    Engine::iXML* node = nullptr;
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    gfxReadFloat(*node, L"shift", m_shift);
    gfxReadFloat(*node, L"time", m_time);
    gfxReadFloat(*node, L"time2", m_time2);
}

guiScrollButton::~guiScrollButton() = default;

void guiScrollButton::setTarget(guiList* list, guiSlider* slider)
{
    m_list = list;
    m_slider = slider;
}

void guiScrollButton::setHover(bool hover)
{
    guiButtonEx::setHover(hover);
    if (!hover)
        setTarget(nullptr, nullptr);
}

std::int32_t guiScrollButton::update(float dt)
{
    const std::int32_t result = guiButtonEx::update(dt);
    if (m_list == nullptr || m_slider == nullptr || !m_pressed) {
        m_holdTimer = 0.0f;
        return result;
    }
    m_holdTimer += dt;
    // With time 0.5 and time2 0.1, the first step comes once the timer passes 0.6. Resetting the
    // timer to time, not to zero, makes each later step come after another 0.1 seconds.
    if (m_holdTimer > m_time && m_holdTimer - m_time > m_time2) {
        m_holdTimer = m_time;
        m_slider->setValue(m_slider->getValue() + m_shift);
        // The list takes the slider's new value as its scroll in its own next update.
        m_list->updateLayout();
    }
    return result;
}
