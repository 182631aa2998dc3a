/*
 * Turns the child entries of an XML node into the frames of an animated sprite and plays them
 * back. load runs gfxSprite::load on each entry and stores the resulting texture, quad, rectangle,
 * position and hotspot as one frame, taking one texture reference per frame. setFrame copies a
 * stored frame back into the sprite, and update lets the shared playback helper pick the frame.
 * The texture on show holds a separate reference through holdTexture, apart from the frames'
 * references, which releaseFrames gives back.
 */
#include "gfx/animation.h"

#include <algorithm>
#include <cstdint>

#include "gfx/xmlvalues.h"
#include "resource/texture.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Hotspots come from data: their sum is held at the int limits instead of overflowing.
std::int32_t sumHeld(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

gfxAnimation::gfxAnimation(const Engine::iXML& node) : gfxSprite(node) { load(node); }

gfxAnimation::gfxAnimation(const Engine::iXML* parent, const std::string& child) : gfxSprite(parent, child)
{
    Engine::iXML* entry = nullptr;
    // A missing child is traced and leaves an animation without frames, which setFrame then
    // ignores.
    if (parent != nullptr && parent->getChild(child, entry) && entry != nullptr)
        load(*entry);
    else
        Engine::trace("Can't load '%s' animation", child.c_str());
}

gfxAnimation::~gfxAnimation() { releaseFrames(); }

void gfxAnimation::releaseFrames()
{
    // Gives back each frame's reference taken in load, deleting the texture when release returns
    // true.
    for (cFrame& frame : m_frames)
        if (frame.texture != nullptr && frame.texture->isUsed() && frame.texture->release())
            delete frame.texture;
    m_frames.clear();
}

void gfxAnimation::holdTexture(Engine::cTexture* texture)
{
    if (texture == m_texture)
        return;
    // The new texture is referenced before the old one is let go.
    if (texture != nullptr)
        texture->addRef();
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
    m_texture = texture;
}

void gfxAnimation::load(const Engine::iXML& node)
{
    float fps = 30.0f;
    gfxReadFloat(node, L"fps", fps);
    m_playback.frameTime = gfxFrameTime(fps);
    std::uint32_t mode = m_playback.mode;
    gfxReadUInt(node, L"mode", mode);
    setMode(mode);
    gfxReadVector(node, L"position", m_framePosition);
    gfxReadIntPair(node, L"hotspot", m_hotspotOffset);

    releaseFrames();
    const std::size_t count = node.getNamedCount();
    m_frames.reserve(count);
    // Entries are read until the first index getChildAt cannot supply.
    for (std::size_t i = 0; i < count; ++i) {
        Engine::iXML* entry = nullptr;
        if (!node.getChildAt(i, entry) || entry == nullptr)
            break;
        // Kept so that an entry without its own rect can take over the rectangle of the entry
        // before.
        const gfxRect previous = m_rect;
        gfxSprite::load(*entry);
        // Frames drawn from one texture name it once: a later entry without
        // a texture or a rectangle goes on with those of the entry before.
        if (gfxAttribute(*entry, L"texture").empty())
            m_quad.texture = m_texture;
        if (gfxAttribute(*entry, L"rect").empty() && (m_rect.width == 0.0f || m_rect.height == 0.0f))
            setRect(previous);
        if (m_texture != nullptr)
            m_texture->addRef();
        m_frames.push_back({m_texture, m_quad, m_rect, m_position, m_hotspot});
    }
    m_playback.frameCount = static_cast<std::int32_t>(m_frames.size());
    setFrame(0);
}

void gfxAnimation::update(float dt)
{
    gfxAdvancePlayback(m_playback, dt, [this](std::int32_t frame) { setFrame(frame); });
}

void gfxAnimation::setMode(std::uint32_t mode)
{
    m_playback.mode = mode;
    m_playback.step = gfxModeStep(mode);
}

void gfxAnimation::setFrame(std::int32_t index)
{
    // An animation without entries has nothing to show.
    if (m_frames.empty())
        return;
    const auto last = static_cast<std::uint32_t>(m_frames.size() - 1);
    // Clamped to the last frame; a negative index becomes a large unsigned value, so -1 shows the
    // last frame.
    const std::uint32_t shown = static_cast<std::uint32_t>(index) > last ? last : static_cast<std::uint32_t>(index);
    m_playback.currentFrame = static_cast<std::int32_t>(shown);
    const cFrame& frame = m_frames[shown];
    holdTexture(frame.texture);
    m_quad = frame.quad;
    m_rect = frame.rect;
    // The node's hotspot offset is added to each frame's own hotspot.
    m_hotspot = {sumHeld(frame.hotspot.x, m_hotspotOffset.x), sumHeld(frame.hotspot.y, m_hotspotOffset.y)};
    m_position = m_framePosition;
    setUseFilter(m_frameFilter);
}
