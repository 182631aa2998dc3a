/*
 * Builds picture widgets from XML. guiImage owns one sprite and passes position, anchor, color and
 * reload on to it; each call does nothing, or returns a default, when no sprite was built.
 * guiAnimation replaces the base sprite with a playing strip animation and advances it in update.
 * guiImageBackground runs a small fade state machine that onShow and onHide start, and each update
 * pushes the resulting alpha to the sprite.
 */
#include "gui/image.h"

#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

guiImage::guiImage(std::int32_t id, const Engine::iXML& node) : guiObject(id)
{
    gfxReadFloat(node, L"deep", m_deep);
    m_sprite = std::make_unique<gfxSprite>(node);
}

guiImage::guiImage(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiObject(id)
{
    Engine::iXML* node = nullptr;
    // When the parent or its child is missing, m_sprite stays empty and "deep" keeps its default,
    // so every sprite call below turns into a no-op.
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    gfxReadFloat(*node, L"deep", m_deep);
    m_sprite = std::make_unique<gfxSprite>(*node);
}

guiImage::~guiImage() = default;

void guiImage::render()
{
    if (m_sprite) {
        // The sprite is drawn at its own position shifted by m_offset, and its stored position is
        // left unchanged.
        const Engine::cVector2 at = m_sprite->getPosition() + m_offset;
        m_sprite->drawAt(at.x, at.y);
    }
}

void guiImage::setColor(std::uint32_t color)
{
    m_color = color;
    if (m_sprite)
        m_sprite->setColor(color);
}

const Engine::cVector2& guiImage::getPosition() const
{
    // A function-local static gives a reference that is still valid after the return when there is
    // no sprite.
    static const Engine::cVector2 kOrigin;
    return m_sprite ? m_sprite->getPosition() : kOrigin;
}

void guiImage::setPosition(float x, float y)
{
    if (m_sprite)
        m_sprite->setPosition({x, y});
}

std::int32_t guiImage::getAnchor() const { return m_sprite ? m_sprite->getAnchor() : 0; }

void guiImage::setAnchor(std::int32_t anchor)
{
    if (m_sprite)
        m_sprite->setAnchor(anchor);
}

bool guiImage::isAnchorRelativeParent() const { return m_sprite && m_sprite->getAnchorRelativeParent(); }

void guiImage::setAnchorRelativeParent(bool relative)
{
    if (m_sprite)
        m_sprite->setAnchorRelativeParent(relative);
}

void guiImage::reload()
{
    if (m_sprite)
        m_sprite->reload();
}

void guiImage::setSprite(gfxSprite* sprite)
{
    // Resetting with the pointer that is already owned would delete it and keep it, so the same
    // sprite is skipped.
    if (sprite != m_sprite.get())
        m_sprite.reset(sprite);
}

std::int32_t guiImage::getWidth() const { return m_sprite ? m_sprite->getScaledWidth() : 0; }

std::int32_t guiImage::getHeight() const { return m_sprite ? m_sprite->getScaledHeight() : 0; }

// ---- animation -------------------------------------------------------------

guiAnimation::guiAnimation(std::int32_t id, const Engine::iXML& node) : guiImage(id, node)
{
    // The base constructor has already built a plain sprite from this node; setSprite deletes it
    // and takes the animation, which is released from its unique_ptr for that.
    auto animation = std::make_unique<gfxAnimation2>(node);
    animation->setPlaying(true);
    setSprite(animation.release());
}

guiAnimation::guiAnimation(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiImage(id, parent, child)
{
    Engine::iXML* node = nullptr;
    // This repeats the base constructor's lookup. When it fails, the base left no sprite and none
    // is added here.
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    auto animation = std::make_unique<gfxAnimation2>(*node);
    animation->setPlaying(true);
    setSprite(animation.release());
}

guiAnimation::~guiAnimation() = default;

std::int32_t guiAnimation::update(float dt)
{
    // setSprite may have put any sprite here; only an animation moves.
    if (auto* animation = dynamic_cast<gfxAnimation2*>(m_sprite.get()))
        animation->update(dt);
    return m_id;
}

// ---- background ------------------------------------------------------------

namespace {

/** Alpha per second of a background fade: a whole fade takes 0.2 s. */
constexpr float kFadeSpeed = 5.0f;

} // namespace

guiImageBackground::guiImageBackground(std::int32_t id, const Engine::iXML& node) : guiImage(id, node) {}

guiImageBackground::guiImageBackground(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiImage(id, parent, child)
{
}

guiImageBackground::~guiImageBackground() = default;

void guiImageBackground::onShow()
{
    // m_instant picks the starting alpha. With it, alpha starts at 1 and the update(0) below ends
    // the fade at once. Without it, alpha starts at 0 and grows in later frames.
    m_alpha = m_instant ? 1.0f : 0.0f;
    m_fade = 1;
    // A zero step leaves alpha unchanged but sends the starting alpha to the sprite at once, so a
    // fading-in picture does not flash at its old alpha.
    update(0.0f);
}

void guiImageBackground::onHide()
{
    m_alpha = m_instant ? 0.0f : 1.0f;
    m_fade = 2;
    update(0.0f);
}

std::int32_t guiImageBackground::update(float dt)
{
    if (m_fade == 0)
        return m_id;
    if (m_fade == 1) {
        // At 60 frames per second dt is about 0.0167, so alpha moves by about 0.083 a frame and
        // reaches its end in about 12 frames. The clamp removes any overshoot and ends the fade.
        m_alpha += kFadeSpeed * dt;
        if (m_alpha >= 1.0f) {
            m_alpha = 1.0f;
            m_fade = 0;
        }
    } else {
        m_alpha -= kFadeSpeed * dt;
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_fade = 0;
        }
    }
    // Once m_fade is back to 0, update returns early, and the sprite keeps the last alpha given
    // here.
    if (m_sprite)
        m_sprite->setAlpha(m_alpha);
    return m_id;
}
