#include "gfx/animation2.h"

#include <algorithm>
#include <cmath>

#include "gfx/xmlvalues.h"
#include "resource/texture.h"
#include "xml.h"

#include "safeguards.h"

gfxAnimation2::gfxAnimation2(const Engine::iXML& node) : gfxSprite(node) { load(node); }

gfxAnimation2::gfxAnimation2(const Engine::iXML* parent, const std::string& child) : gfxSprite(parent, child)
{
    Engine::iXML* entry = nullptr;
    if (parent != nullptr && parent->getChild(child, entry) && entry != nullptr)
        load(*entry);
}

gfxAnimation2::~gfxAnimation2() = default;

void gfxAnimation2::load(const Engine::iXML& node)
{
    float fps = 30.0f;
    gfxReadFloat(node, L"fps", fps);
    // A rate that is not a positive number never advances the strip.
    m_frameTime = std::isfinite(fps) && fps > 0.0f ? 1.0f / fps : INFINITY;
    std::uint32_t mode = m_mode;
    gfxReadUInt(node, L"mode", mode);
    setMode(mode);
    gfxReadInt(node, L"frames", m_frameCount);
    m_baseRect = m_rect;
}

void gfxAnimation2::setMode(std::uint32_t mode)
{
    m_mode = mode;
    m_step = (mode & kModeBackwards) != 0 ? -1 : 1;
}

void gfxAnimation2::setPlaying(bool playing)
{
    if (m_frameCount > 1)
        m_playing = playing;
}

void gfxAnimation2::update(float dt)
{
    if (!m_playing || m_frameCount < 2)
        return;
    m_timer += dt;
    while (m_timer >= m_frameTime) {
        const float before = m_timer;
        m_timer -= m_frameTime;
        const std::int32_t next = m_currentFrame + m_step;
        if (next == m_frameCount || next < 0) {
            if ((m_mode & kModeOnce) != 0) {
                m_playing = false;
                return;
            }
            if ((m_mode & kModePingPong) != 0)
                m_step = -m_step;
            else
                m_currentFrame = m_step < 0 ? m_frameCount : -1;
        }
        setFrame(m_currentFrame + m_step);
        // A frame time too small to change the timer would loop for ever.
        if (m_timer == before)
            break;
    }
}

void gfxAnimation2::setFrame(std::int32_t index)
{
    if (m_frameCount <= 0)
        return;
    std::int32_t frame = index % m_frameCount;
    if (frame < 0)
        frame += m_frameCount;
    m_currentFrame = frame;

    gfxRect rect = m_baseRect;
    const std::int32_t w = getWidth();
    const std::int32_t h = getHeight();
    // Products in floating point: a huge "frames" must not overflow.
    rect.x = m_baseRect.x + static_cast<float>(frame) * static_cast<float>(w);
    if (w != 0 && h != 0 && m_texture != nullptr) {
        const std::int32_t textureWidth = m_texture->getImageWidth();
        // A texture narrower than one frame still has one column.
        const std::int32_t columns = textureWidth / w > 0 ? textureWidth / w : 1;
        if (rect.x > static_cast<float>(static_cast<std::int64_t>(textureWidth) - w)) {
            const double firstRow = std::clamp(static_cast<double>(textureWidth) - m_baseRect.x, -2e9, 2e9);
            const std::int64_t left = frame - static_cast<std::int64_t>(firstRow) / w;
            rect.x = static_cast<float>(left % columns) * static_cast<float>(w);
            rect.y = m_baseRect.y + (static_cast<float>(left / columns) + 1.0f) * static_cast<float>(h);
        }
    }
    setRect(rect);
}
