#include "gui/image.h"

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
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    gfxReadFloat(*node, L"deep", m_deep);
    m_sprite = std::make_unique<gfxSprite>(*node);
}

guiImage::~guiImage() = default;

void guiImage::render()
{
    if (m_sprite) {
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
    if (sprite != m_sprite.get())
        m_sprite.reset(sprite);
}

std::int32_t guiImage::getWidth() const { return m_sprite ? m_sprite->getScaledWidth() : 0; }

std::int32_t guiImage::getHeight() const { return m_sprite ? m_sprite->getScaledHeight() : 0; }
