#pragma once

#include <cstdint>
#include <string>

#include "vector2.h"

class guiObject;

/** An action listener: a plain function that receives the widget (its owner finds itself through getData). */
using guiActionCallback = void (*)(guiObject* widget);

/**
 * The abstract widget: an id, visibility, enabled and hover flags, a tint,
 * the parent's origin added when drawing and hit testing, and a depth
 * ("deep": larger is drawn later and offered the pointer earlier).
 */
class guiObject {
public:
    explicit guiObject(std::int32_t id) : m_id(id) {}
    virtual ~guiObject() = default;

    virtual void render() = 0;
    /** Per-frame step; returns the id. */
    virtual std::int32_t update(float dt);
    virtual void onShow() {}
    virtual void onHide() {}
    virtual void reset() {}
    virtual bool isAnimationDone() { return true; }
    /** Whether the point (screen coordinates) lies on the widget. */
    virtual bool hitTest(const Engine::cVector2& point);
    /** The pointer's new button state; returns true when the change counts as a click. */
    virtual bool onMouseButton(bool down);
    /** Widgets that track hovering override this; the base leaves the hover flag alone. */
    virtual void setHover(bool hover) { (void)hover; }
    virtual void onMouseHold(const Engine::cVector2& point) { (void)point; }
    virtual void setColor(std::uint32_t color) { m_color = color; }
    virtual const Engine::cVector2& getOffset() const { return m_offset; }
    virtual void setOffset(float x, float y) { m_offset = {x, y}; }
    virtual const Engine::cVector2& getPosition() const = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual std::int32_t getAnchor() const { return 0; }
    virtual void setAnchor(std::int32_t anchor) { (void)anchor; }
    virtual bool isAnchorRelativeParent() const { return false; }
    virtual void setAnchorRelativeParent(bool relative) { (void)relative; }
    virtual void addActionListener(const std::string& type, guiActionCallback callback, std::intptr_t data);
    virtual void removeActionListener(const std::string& type, guiActionCallback callback);
    virtual std::intptr_t getData(const std::string& type, guiActionCallback callback) const;
    virtual bool isEnabled() const { return m_enabled; }
    virtual bool isVisible() const { return m_visible; }
    /** Restores the textures of the widget's drawables after a device reset. */
    virtual void reload() = 0;

    std::int32_t getId() const { return m_id; }
    void setVisibleFlag(bool visible) { m_visible = visible; }
    void setEnabledFlag(bool enabled) { m_enabled = enabled; }
    bool isHovered() const { return m_hover; }
    std::uint32_t getColor() const { return m_color; }
    float getDeep() const { return m_deep; }
    void setDeep(float deep) { m_deep = deep; }

protected:
    std::int32_t m_id;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_hover = false;
    std::uint32_t m_color = 0xFFFFFFFF;
    Engine::cVector2 m_offset;
    float m_deep = 0.0f;

public:
    guiObject(const guiObject&) = delete;
    guiObject& operator=(const guiObject&) = delete;
};
