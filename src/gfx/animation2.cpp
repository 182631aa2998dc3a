#include "gfx/animation2.h"

#include <cstdint>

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
    m_frameTime = 1.0f / fps;
    gfxReadUInt(node, L"mode", m_mode);
    m_step = (m_mode & 2u) != 0 ? -1 : 1;
    gfxReadInt(node, L"frames", m_frameCount);
    m_baseRect = m_rect;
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
    const std::int64_t w = getWidth(), h = getHeight();
    if (w == 0 || h == 0) {
        setRect(rect);
        return;
    }
    const std::int64_t imageWidth = m_texture != nullptr ? m_texture->getImageWidth() : 0;
    const std::int64_t columns = imageWidth / w;
    rect.x = m_baseRect.x + static_cast<float>(frame * w);
    // Without a texture at least one frame wide there are no rows to wrap onto.
    if (columns > 0 && rect.x > static_cast<float>(imageWidth - w)) {
        const std::int64_t rest = frame - static_cast<std::int64_t>(static_cast<float>(imageWidth) - m_baseRect.x) / w;
        rect.x = static_cast<float>((rest % columns) * w);
        rect.y = m_baseRect.y + static_cast<float>((rest / columns + 1) * h);
    }
    setRect(rect);
}
