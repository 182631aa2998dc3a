#pragma once

#include <cstdint>
#include <string>

#include "gfx/playback.h"
#include "gfx/sprite.h"
#include "gfx/types.h"

/**
 * A sprite that shows one frame of a strip of equal frames on one texture:
 * frame i is the base rectangle moved i widths to the right, wrapping onto
 * the following rows of the texture (of its sub-texture when the texture is
 * named through an atlas). The owner drives it with update every frame.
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
    /** Advances by dt seconds while playing. */
    virtual void update(float dt);
    /** Asks for the cache lines update() reads first (the call's table and the playback), ahead of the call. */
    void prefetchPlayback() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_playback);
    }
    /** Changes nothing unless there are at least two frames. */
    virtual void setPlaying(bool playing);
    virtual bool isPlaying() const { return m_playback.playing; }
    virtual std::uint32_t getMode() const { return m_playback.mode; }
    /** The mode; the step becomes -1 for backwards modes, else +1. */
    virtual void setMode(std::uint32_t mode);
    virtual std::int32_t getFrameCount() const { return m_playback.frameCount; }
    virtual std::int32_t getCurrentFrame() const { return m_playback.currentFrame; }
    virtual float getTimer() const { return m_playback.timer; }
    virtual void setTimer(float timer) { m_playback.timer = timer; }
    /** Shows frame index modulo the frame count (negative indexes count from the end); nothing without frames. */
    virtual void setFrame(std::int32_t index);

protected:
    gfxPlayback m_playback;
    gfxRect m_baseRect;
    /** The area of the atlas sub-texture the texture was named by; empty for a texture of its own. */
    gfxRect m_subTexture;

private:
    void readSubTexture(const Engine::iXML& node);
};
