#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/object.h"
#include "gfx/quad.h"
#include "gfx/types.h"
#include "rect.h"

namespace Engine {
class iXML;
}

/**
 * A textured quad: a rectangle of a texture drawn with its hotspot at a
 * position, tinted by a colour, optionally scaled and rotated about the
 * hotspot. Read from an XML node; drawn through the renderer's queue.
 */
class gfxSprite : public gfxObject {
public:
    /** An empty sprite: no texture, no rectangle; draws nothing. */
    gfxSprite();
    /** A sprite loaded from the node. */
    explicit gfxSprite(const Engine::iXML& node);
    /** A sprite loaded from the parent's first child of that name; empty without the parent or the child. */
    gfxSprite(const Engine::iXML* parent, const std::string& child);
    /** Drops the sprite's reference to its texture, deleting the texture when that was the last. */
    ~gfxSprite() override;

    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    const bool& getUseFilter() const override { return m_useFilter; }
    void setUseFilter(const bool& useFilter) override;
    /** The first vertex's colour. */
    const std::uint32_t& getColor() const override { return m_quad.vertices[0].diffuse; }
    /** All four vertices; the alpha follows the colour's top byte. */
    void setColor(const std::uint32_t& color) override;
    /** The alpha and the top byte of every vertex colour. */
    void setAlpha(float alpha) override;
    /** Rebuilds the texture coordinates when either flag changes. */
    void setFlip(bool flipV, bool flipH) override;
    void reload() override;

    /** draw(x, y, 0, 1, 0). */
    virtual void drawAt(float x, float y);
    /** drawAt the sprite's own position. */
    virtual void drawSelf();
    /**
     * Queues the quad with the hotspot at (x, y) (anchored unless the anchor
     * is 0), scaled by scale and scaleY (0 meaning scale) and rotated by
     * angle radians about the hotspot. Nothing for a zero-sized sprite.
     */
    virtual void draw(float x, float y, float angle, float scale, float scaleY);
    virtual void setHotspot(const gfxIntPair& hotspot) { m_hotspot = hotspot; }
    virtual const gfxIntPair& getHotspot() const { return m_hotspot; }
    /** Rectangle size, truncated. */
    virtual std::int32_t getWidth() const;
    virtual std::int32_t getHeight() const;
    /** Rectangle size times the sprite's scale, truncated. */
    virtual std::int32_t getScaledWidth() const;
    virtual std::int32_t getScaledHeight() const;
    /** Stores the rectangle and maps it into the texture with a 0.49-texel inset on every side. */
    virtual void setRect(const gfxRect& rect);
    virtual void getRect(gfxRect& out) const { out = m_rect; }
    /** The unscaled, unanchored rectangle the sprite covers with its hotspot at pos. */
    virtual void getBoundsAt(const Engine::cVector2& pos, Engine::cRect& out) const;
    /** Whether the point lies on the sprite drawn at its position moved by offset (right and bottom edges outside). */
    virtual bool hitTest(const Engine::cVector2& point, const Engine::cVector2& offset) const;
    /** As hitTest with the size scaled by sx and sy (0 meaning sx). */
    virtual bool hitTestScaled(const Engine::cVector2& point, float sx, float sy) const;
    virtual void setBlend(std::int32_t src, std::int32_t dst);
    /** Draws the whole texture from now on; takes no reference (the sprite releases one when it goes). */
    virtual void setTexture(Engine::cTexture* texture);
    /** Reads the node's keys; absent or empty ones keep their values. */
    virtual void load(const Engine::iXML& node);

    /** A texture is attached and loaded on the device. */
    bool hasTexture() const;
    /** A copy holding one more reference to the texture. */
    std::unique_ptr<gfxSprite> clone() const;

    Engine::cTexture* getTexture() const { return m_texture; }
    const gfxQuad& getQuad() const { return m_quad; }
    const Engine::cVector2& getScale() const { return m_scale; }
    void setScale(const Engine::cVector2& scale) { m_scale = scale; }

protected:
    void loadTexture(const std::string& name);
    /** The anchored position minus the hotspot. */
    Engine::cVector2 hitCorner() const;

    Engine::cTexture* m_texture = nullptr;
    gfxQuad m_quad;
    gfxRect m_rect;
    Engine::cVector2 m_position;
    gfxIntPair m_hotspot;
    Engine::cVector2 m_scale{1.0f, 1.0f};
    // The quad holds the flag as a byte; getUseFilter hands out a reference to this copy.
    bool m_useFilter = false;
};
