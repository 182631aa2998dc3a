#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/playback.h"
#include "gfx/quad.h"
#include "gfx/sprite.h"
#include "gfx/types.h"
#include "vector2.h"

/**
 * A sprite that shows one of a list of complete sprite states, one per child
 * entry of its XML node: each frame may have its own texture, rectangle,
 * colour and hotspot. Every frame's quad is made at load, so showing a frame
 * is a copy. The owner drives it with update every frame.
 */
class gfxAnimation : public gfxSprite {
public:
    /** The sprite from the node, then the frames of the node's entries. */
    explicit gfxAnimation(const Engine::iXML& node);
    /** The same from the parent's first child of that name; without it the animation has no frames. */
    gfxAnimation(const Engine::iXML* parent, const std::string& child);
    /** Gives back the frames' texture references. */
    ~gfxAnimation() override;

    /**
     * Reads "fps", "mode", "position" and "hotspot" (added to every frame's
     * hotspot), then one frame per child entry; an entry without a texture or
     * a rectangle keeps those of the entry before it. Shows frame 0.
     */
    void load(const Engine::iXML& node) override;
    /** Advances by dt seconds while playing. */
    virtual void update(float dt);
    virtual void setPlaying(bool playing) { m_playback.playing = playing; }
    virtual bool isPlaying() const { return m_playback.playing; }
    virtual std::uint32_t getMode() const { return m_playback.mode; }
    /** The mode; the step becomes -1 for backwards modes, else +1. */
    virtual void setMode(std::uint32_t mode);
    virtual std::int32_t getFrameCount() const { return m_playback.frameCount; }
    virtual std::int32_t getCurrentFrame() const { return m_playback.currentFrame; }
    /** Shows the frame, an index past the end (or negative) showing the last; nothing without frames. */
    virtual void setFrame(std::int32_t index);
    /** The use-filter flag given to every frame shown from now on. */
    virtual void setFrameFilter(bool filter) { m_frameFilter = filter; }
    virtual bool getFrameFilter() const { return m_frameFilter; }

private:
    /** One frame: the drawable state of a sprite, holding its own reference to the texture. */
    struct cFrame {
        Engine::cTexture* texture = nullptr;
        gfxQuad quad;
        gfxRect rect;
        Engine::cVector2 position;
        gfxIntPair hotspot;
    };

    void releaseFrames();
    /** The sprite's own reference moves to the texture. */
    void holdTexture(Engine::cTexture* texture);

    gfxPlayback m_playback;
    bool m_frameFilter = false;
    Engine::cVector2 m_framePosition;
    gfxIntPair m_hotspotOffset;
    std::vector<cFrame> m_frames;
};
