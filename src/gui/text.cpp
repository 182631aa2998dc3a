/*
 * Wraps a bitmap font as a widget. load builds the font and reads the layer, prefix and suffix;
 * setText joins the three translated pieces; each accessor forwards to the font or falls back to a
 * neutral value when there is none. guiTextUrgent adds a pulse: update moves an alpha between 0
 * and 1 at the given speed and writes it into the font colour's top byte, over the pulse colour's
 * red, green and blue.
 */
#include "gui/text.h"

#include "gfx/font.h"
#include "gfx/xmlvalues.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

guiText::guiText(std::int32_t id, const Engine::iXML& node) : guiObject(id) { load(node); }

guiText::guiText(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiObject(id)
{
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        load(*node);
    else
        Engine::trace("(EE) guiText, not found: %s", child.c_str());
}

guiText::~guiText() = default;

void guiText::load(const Engine::iXML& node)
{
    m_font = std::make_unique<gfxFont>(node);
    gfxReadFloat(node, L"deep", m_deep);
    // An empty value leaves the earlier prefix unchanged.
    if (const std::wstring& text = gfxAttribute(node, L"string_before"); !text.empty())
        m_stringBefore = text;
    if (const std::wstring& text = gfxAttribute(node, L"string_after"); !text.empty())
        m_stringAfter = text;
}

void guiText::render()
{
    if (m_font)
        renderAt(m_font->getPosition() + m_offset);
}

void guiText::renderAt(const Engine::cVector2& point)
{
    if (m_font)
        m_font->drawAt(point);
}

void guiText::setText(const std::wstring& text)
{
    if (m_font)
        m_font->setString(m_font->translate(m_stringBefore) + m_font->translate(text) + m_font->translate(m_stringAfter));
}

const std::wstring& guiText::getText() const
{
    // A static empty string keeps the returned reference valid after the call when there is no
    // font.
    static const std::wstring kNone;
    return m_font ? m_font->getString() : kNone;
}

void guiText::setColor(std::uint32_t color)
{
    m_color = color;
    if (m_font)
        m_font->setColor(color);
}

const Engine::cVector2& guiText::getPosition() const
{
    static const Engine::cVector2 kOrigin;
    return m_font ? m_font->getPosition() : kOrigin;
}

void guiText::setPosition(float x, float y)
{
    if (m_font)
        m_font->setPosition({x, y});
}

std::int32_t guiText::getAnchor() const { return m_font ? m_font->getAnchor() : 0; }

void guiText::setAnchor(std::int32_t anchor)
{
    if (m_font)
        m_font->setAnchor(anchor);
}

bool guiText::isAnchorRelativeParent() const { return m_font && m_font->getAnchorRelativeParent(); }

void guiText::setAnchorRelativeParent(bool relative)
{
    if (m_font)
        m_font->setAnchorRelativeParent(relative);
}

void guiText::reload()
{
    if (m_font)
        m_font->reload();
}

Engine::cVector2 guiText::getSize() const { return m_font ? m_font->getSize() : Engine::cVector2(); }

void guiText::setSize(const Engine::cVector2& size)
{
    if (m_font)
        m_font->setSize(size);
}

float guiText::getTextWidth() const { return m_font ? m_font->measureWidth(m_font->getString(), 0) : 0.0f; }

// guiText's constructor has already built the font from this node; this load reads only the pulse
// settings.
guiTextUrgent::guiTextUrgent(std::int32_t id, const Engine::iXML& node) : guiText(id, node) { load(node); }

guiTextUrgent::guiTextUrgent(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiText(id, parent, child)
{
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        load(*node);
}

guiTextUrgent::~guiTextUrgent() = default;

void guiTextUrgent::load(const Engine::iXML& node)
{
    gfxReadFloat(node, L"speed", m_speed);
    if (const std::wstring& color = gfxAttribute(node, L"color"); !color.empty())
        m_pulseColor = gfxParseColor(color, 1.0f);
}

std::int32_t guiTextUrgent::update(float dt)
{
    const float step = m_speed * dt;
    if (m_rising) {
        m_alpha += step;
        // With speed 2 at 60 frames per second, each step adds about 0.033, so alpha reaches 1 in
        // half a second and falls back to 0 in another half.
        if (m_alpha >= 1.0f) {
            m_alpha = 1.0f;
            m_rising = false;
        }
    } else {
        m_alpha -= step;
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_rising = true;
        }
    }
    // A speed of 0 or less from the data would drive the pulse out of 0..1: the byte must not wrap.
    const float a = m_alpha * 255.0f;
    // With m_alpha 0.5, a is 127.5 and truncates to the byte 127.
    const std::uint32_t alpha = a > 0.0f ? (a < 255.0f ? static_cast<std::uint32_t>(a) : 255u) : 0u;
    if (m_font)
        m_font->setColor((alpha << 24) + (m_pulseColor & 0xFFFFFFu));
    return m_id;
}

void guiTextUrgent::reset()
{
    m_alpha = 1.0f;
    m_rising = true;
}
