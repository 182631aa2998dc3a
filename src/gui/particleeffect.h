#pragma once

#include <cstdint>
#include <memory>

#include "gui/object.h"

class gfxEffect;
class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * A particle effect as a widget: the effect of the list named by "name",
 * emitted at its own origin and placed as a whole by its transform, at
 * "position" (plus the parent position given at construction) anchored
 * against the screen and moved by the parent offset. A "mask" child sprite
 * limits the effect to the mask's opaque pixels (alpha above 136). The
 * effects manager steps the effect; the widget draws and owns it.
 */
class cParticleEffect : public guiObject {
public:
    /**
     * Reads the node and starts its effect; an unknown name, or a frame rate
     * too low for effects unless forced, leaves a widget that draws nothing.
     * `parentPosition` (x, y) may be null.
     */
    cParticleEffect(std::int32_t id, const Engine::iXML& node, const float* parentPosition, bool force);
    ~cParticleEffect() override;

    /** Follows a changed screen size, then draws the effect (through the mask when there is one). */
    void render() override;
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override;
    /** The anchor accessors take effect with the next placement. */
    std::int32_t getAnchor() const override { return m_anchor; }
    void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() const override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    /** Nothing: the effects manager restores particle textures. */
    void reload() override {}

    /** Places the effect (and the mask) at the anchored position plus the offset. */
    void applyPosition();

    gfxEffect* getEmitter() const { return m_emitter.get(); }
    gfxSprite* getMask() const { return m_mask.get(); }

private:
    void renderMasked();

    std::unique_ptr<gfxEffect> m_emitter;
    std::unique_ptr<gfxSprite> m_mask;
    Engine::cVector2 m_position;
    Engine::cVector2 m_maskOffset;
    bool m_anchorRelativeParent = false;
    std::int32_t m_anchor = 0;
};
