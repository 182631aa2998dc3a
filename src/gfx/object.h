#pragma once

#include <cstdint>

#include "vector2.h"

/**
 * Base of everything the toolkit draws: the anchor that turns a position
 * measured from a screen edge or centre into virtual screen coordinates, the
 * flips and the alpha.
 *
 * Anchors: 0 top-left (no conversion), 1 top-right, 2 bottom-right,
 * 3 bottom-left, 4 centre, 5 top middle, 6 right middle, 7 bottom middle,
 * 8 left middle; coordinates measured from a right or bottom edge grow
 * towards the screen's inside. Any other value behaves like 0.
 */
class gfxObject {
public:
    gfxObject() = default;
    virtual ~gfxObject() = default;

    virtual const Engine::cVector2& getPosition() const = 0;
    virtual void setPosition(const Engine::cVector2& position) = 0;
    virtual const bool& getUseFilter() const = 0;
    virtual void setUseFilter(const bool& useFilter) = 0;
    /** Packed A8R8G8B8. */
    virtual const std::uint32_t& getColor() const = 0;
    virtual void setColor(const std::uint32_t& color) = 0;
    virtual float getAlpha() const { return m_alpha; }
    virtual void setAlpha(float alpha) = 0;
    virtual const std::int32_t& getAnchor() const { return m_anchor; }
    virtual void setAnchor(const std::int32_t& anchor) { m_anchor = anchor; }
    virtual const bool& getAnchorRelativeParent() const { return m_anchorRelativeParent; }
    virtual void setAnchorRelativeParent(const bool& relative) { m_anchorRelativeParent = relative; }
    virtual void setFlip(bool flipV, bool flipH);
    virtual void getFlip(bool& flipV, bool& flipH) const;
    /** applyAnchor on the point's two coordinates. */
    virtual void applyAnchorToPoint(Engine::cVector2& point) const;
    /** The anchor table against the screen size, then the renderer's view offset (for every anchor, 0 included). */
    virtual void applyAnchor(float& x, float& y) const;
    /** Restores the texture after a device reset. */
    virtual void reload() = 0;

protected:
    std::int32_t m_anchor = 0;
    bool m_anchorRelativeParent = false;
    bool m_flipV = false;
    bool m_flipH = false;
    float m_alpha = 1.0f;

public:
    gfxObject(const gfxObject&) = delete;
    gfxObject& operator=(const gfxObject&) = delete;
};

/** The anchor table alone: (x, y) measured as `anchor` says, converted against a screen of width x height. */
void gfxAnchorPoint(std::int32_t anchor, std::int32_t width, std::int32_t height, float& x, float& y);
