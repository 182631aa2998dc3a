#pragma once

#include <cstdint>
#include <string>

#include "gfx/sprite.h"
#include "gfx/types.h"

/**
 * A sprite stepped through a strip of equal frames on one texture: frame i
 * is the base rectangle moved i widths to the right, wrapping to the rows
 * below when the strip runs off the texture's right edge.
 *
 * Mode bits: 1 plays once (stops on the last frame), 2 plays backwards,
 * 4 ping-pongs between the ends.
 */
class gfxAnimation2 : public gfxSprite {
public:
    static constexpr std::uint32_t kModeOnce = 1;
    static constexpr std::uint32_t kModeBackwards = 2;
    static constexpr std::uint32_t kModePingPong = 4;

    /** The sprite from the node, then the strip keys of the same node. */
    explicit gfxAnimation2(const Engine::iXML& node);
    /** The same from the parent's first child of that name; without it the defaults stay. */
    gfxAnimation2(const Engine::iXML* parent, const std::string& child);
    ~gfxAnimation2() override;

    /** Reads "fps" (30 when absent), "mode" and "frames"; the sprite's current rectangle becomes the base rectangle. */
    void load(const Engine::iXML& node) override;
    /** Advances by dt seconds while playing, possibly several frames at once. */
    virtual void update(float dt);
    /** Changes nothing unless there are at least two frames. */
    virtual void setPlaying(bool playing);
    virtual bool isPlaying() const { return m_playing; }
    virtual std::uint32_t getMode() const { return m_mode; }
    virtual void setMode(std::uint32_t mode);
    virtual std::int32_t getFrameCount() const { return m_frameCount; }
    virtual std::int32_t getCurrentFrame() const { return m_currentFrame; }
    virtual float getTimer() const { return m_timer; }
    virtual void setTimer(float timer) { m_timer = timer; }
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
