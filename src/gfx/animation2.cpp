/*
 * Shows one frame of a strip of equal frames on a single texture. load reads the timing, mode and
 * frame count, keeps the sprite's current rectangle as the base rectangle, and records the atlas
 * sub-texture area when the texture is named through an atlas. update hands setFrame to the shared
 * playback code as the way to show each new frame. setFrame works out the frame's rectangle from
 * the base rectangle and that area, then passes it to setRect.
 */
#include "gfx/animation2.h"

#include <algorithm>
#include <cstdint>

#include "gfx/texturesregistry.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml.h"

#include "safeguards.h"

// gfxSprite(node) has already set the sprite's rectangle by the time load copies it as the base
// rectangle.
gfxAnimation2::gfxAnimation2(const Engine::iXML& node) : gfxSprite(node) { load(node); }

gfxAnimation2::gfxAnimation2(const Engine::iXML* parent, const std::string& child) : gfxSprite(parent, child)
{
    Engine::iXML* entry = nullptr;
    // Without a matching child, load never runs: the strip keys are not read and m_baseRect keeps
    // its default.
    if (parent != nullptr && parent->getChild(child, entry) && entry != nullptr)
        load(*entry);
}

gfxAnimation2::~gfxAnimation2() = default;

void gfxAnimation2::load(const Engine::iXML& node)
{
    // 30 frames per second when the node has no "fps" key.
    float fps = 30.0f;
    gfxReadFloat(node, L"fps", fps);
    m_playback.frameTime = gfxFrameTime(fps);
    // Starting from the current mode lets a node without "mode" keep it, while setMode still
    // recomputes the step.
    std::uint32_t mode = m_playback.mode;
    gfxReadUInt(node, L"mode", mode);
    setMode(mode);
    gfxReadInt(node, L"frames", m_playback.frameCount);
    // Every frame is computed from this copy, because setFrame keeps overwriting the sprite's own
    // rectangle.
    m_baseRect = m_rect;
    readSubTexture(node);
}

// Rows of a strip on an atlas wrap inside its sub-texture, not the whole atlas image.
void gfxAnimation2::readSubTexture(const Engine::iXML& node)
{
    std::string name;
    if (!gfxReadString(node, L"texture", name))
        return;
    TexturesRegistry::getInstance()->resolveTexture(name);
    // Cleared before the atlas check, so an area from an earlier load does not survive a load that
    // names a texture outside any atlas.
    m_subTexture = gfxRect{};
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (name.empty() || resources == nullptr || !resources->isAtlasTexture(name))
        return;
    const Engine::SubTextureInfo& info = resources->getAtlasTextureInfo(name);
    m_subTexture = {info.x, info.y, info.width, info.height, false};
}

void gfxAnimation2::update(float dt)
{
    // The playback code is given setFrame as the way to show whatever frame it moves to.
    gfxAdvancePlayback(m_playback, dt, [this](std::int32_t frame) { setFrame(frame); });
}

void gfxAnimation2::setPlaying(bool playing)
{
    if (m_playback.frameCount > 1)
        m_playback.playing = playing;
}

void gfxAnimation2::setMode(std::uint32_t mode)
{
    m_playback.mode = mode;
    m_playback.step = gfxModeStep(mode);
}

void gfxAnimation2::setFrame(std::int32_t index)
{
    const std::int32_t count = m_playback.frameCount;
    if (count <= 0)
        return;
    // The remainder keeps the sign of the index, so index -1 with 8 frames gives -1, corrected to
    // 7; index 10 gives 2.
    std::int32_t frame = index % count;
    if (frame < 0)
        frame += count;
    m_playback.currentFrame = frame;

    gfxRect rect = m_baseRect;
    const std::int64_t w = getWidth(), h = getHeight();
    // A sprite with no size cannot step across the strip, so it shows the base rectangle.
    if (w == 0 || h == 0) {
        setRect(rect);
        return;
    }
    // With a base x of 16 and frames 32 wide, frame 3 starts at 16 + 96 = 112 on the base row.
    rect.x = m_baseRect.x + static_cast<float>(frame * w);
    // The strip's rows are those of the sub-texture or of the texture's image;
    // without a texture there are no rows to wrap onto.
    std::int64_t imageWidth = 0;
    float left = 0.0f;
    if (!m_subTexture.empty) {
        imageWidth = Engine::truncateToInt(m_subTexture.width);
        left = m_subTexture.x;
    } else if (m_texture != nullptr) {
        imageWidth = m_texture->getImageWidth();
    }
    // Without a known image width nothing can wrap, and the frame stays on the base row even past
    // the edge.
    if (imageWidth <= 0) {
        setRect(rect);
        return;
    }
    // Frames on the first row; frame 0 is the base rectangle wherever it lies.
    const std::int64_t firstRow = std::max<std::int64_t>(1, Engine::truncateToInt(static_cast<float>(imageWidth) - (m_baseRect.x - left)) / w);
    // Continuing that example, frame 3 would start at x 256, which is past 192, so it wraps: rest
    // 0 over 4 columns puts it at x 0 one row down, and frame 7 lands at x 0 two rows down.
    if (frame >= firstRow && rect.x - left > static_cast<float>(imageWidth - w)) {
        // A texture narrower than one frame still has one column.
        const std::int64_t columns = std::max<std::int64_t>(1, imageWidth / w);
        const std::int64_t rest = frame - firstRow;
        rect.x = left + static_cast<float>((rest % columns) * w);
        rect.y = m_baseRect.y + static_cast<float>((rest / columns + 1) * h);
    }
    setRect(rect);
}
