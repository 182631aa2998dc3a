#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "vector2.h"

/**
 * A reward button that waits, then flies to a target position while it
 * grows or shrinks to a target scale, plays "zvezda_fly" once on the way and
 * hides itself on arrival.
 */
class cBonusButton : public guiButton {
public:
    /** The parent's child of that name as a button, then its flight keys. */
    cBonusButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cBonusButton() override;

    /** The current image scaled, the particle following it. */
    void render() override;
    /** The delay, then the flight; ends with the button's own update. */
    std::int32_t update(float dt) override;
    /** Moves the state images; the flight goes on from here. */
    void setPosition(float x, float y) override;
    /** Only "to_pos", "delay", "fly_time" and "to_scale": the base constructor loads the button. */
    void load(const Engine::iXML& node) override;

    const Engine::cVector2& getFlightPosition() const { return m_flyPos; }
    const Engine::cVector2& getTargetPosition() const { return m_toPos; }
    float getScale() const { return m_scale; }
    float getDelay() const { return m_delay; }
    float getFlyTime() const { return m_flyTime; }
    bool isSoundPlayed() const { return m_soundPlayed; }

protected:
    /** The parent's child of that name, or null. */
    static const Engine::iXML* childOf(const Engine::iXML* parent, const std::string& name);

private:
    void fly(float dt);

    Engine::cVector2 m_toPos;
    Engine::cVector2 m_flyPos;
    float m_delay = 0.0f;
    float m_flyTime = 0.0f;
    float m_scale = 1.0f;
    float m_toScale = 1.0f;
    bool m_soundPlayed = false;
};

/**
 * A bonus button with an on/off state: while the state differs from the
 * images shown, the second image set ("out2", "pressed2", "disabled2")
 * stands in for the first.
 */
class cBonusCheckBox : public cBonusButton {
public:
    cBonusCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cBonusCheckBox() override;

    /** A click toggles the state; returns whether there was one. */
    bool onMouseButton(bool down) override;
    /** The base's flight keys, then "state" and the second set of "button". */
    void load(const Engine::iXML& node) override;

    using guiButton::setState;
    virtual bool getState() const { return m_checked; }
    /** Stores the state and shows its images. */
    virtual void setState(bool on);

private:
    void applyState();

    bool m_checked = false;
    bool m_shownChecked = false;
    cGroup m_second;
};
