#pragma once

#include <cstdint>
#include <string>

#include "gfx/sprite.h"
#include "gfx/types.h"

/**
 * A sprite that shows one frame of a strip of equal frames on one texture:
 * frame i is the base rectangle moved i widths to the right, wrapping onto
 * the following rows of the texture.
 */
class gfxAnimation2 : public gfxSprite {
public:
    /** The sprite from the node, then the strip keys of the same node. */
    explicit gfxAnimation2(const Engine::iXML& node);
    /** The same from the parent's first child of that name; without it the defaults stay. */
    gfxAnimation2(const Engine::iXML* parent, const std::string& child);
    ~gfxAnimation2() override;

    /** Reads "fps", "mode" and "frames"; the sprite's current rectangle becomes the base rectangle. */
    void load(const Engine::iXML& node) override;
    virtual std::uint32_t getMode() const { return m_mode; }
    virtual std::int32_t getFrameCount() const { return m_frameCount; }
    virtual std::int32_t getCurrentFrame() const { return m_currentFrame; }
    /** Shows frame index modulo the frame count (negative indexes count from the end); nothing without frames. */
    virtual void setFrame(std::int32_t index);

protected:
    bool m_playing = false;
    std::uint32_t m_mode = 0;
    std::int32_t m_frameCount = 1;
    std::int32_t m_currentFrame = 0;
    std::int32_t m_step = 1;
    float m_frameTime = 30.0f;
    float m_timer = 0.0f;
    gfxRect m_baseRect;
};
