/*
 * Keeps a list of texts that rise and fade, each wrapped in the configured prefix and suffix.
 * update lowers every item's alpha and position, and render draws the remaining items with the one
 * shared font.
 */
#include "ui/floatingtext.h"

#include "gfx/font.h"
#include "gfx/helpers.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

cFloatingText::cFloatingText() = default;

cFloatingText::cFloatingText(const Engine::iXML& node)
{
    gfxReadFloat(node, L"speed", m_speed);
    gfxReadFloat(node, L"speed_alpha", m_speedAlpha);
    m_before = gfxAttribute(node, L"string_before");
    m_after = gfxAttribute(node, L"string_after");
    m_font = std::make_unique<gfxFont>(&node, "font");
}

cFloatingText::~cFloatingText() = default;

void cFloatingText::add(const std::wstring& text, const float* position)
{
    sItem item;
    item.text = m_before + text + m_after;
    // Without a position, the item keeps the default position of its vector.
    if (position != nullptr)
        item.position = {position[0], position[1]};
    m_items.push_back(std::move(item));
}

void cFloatingText::addNumber(std::int32_t value, const float* position) { add(intToWString(value), position); }

void cFloatingText::addText(const char* text, const float* position) { add(charsToWString(text), position); }

void cFloatingText::update(float dt)
{
    for (auto it = m_items.begin(); it != m_items.end();) {
        it->alpha -= m_speedAlpha * dt;
        // With a "speed_alpha" of 2, an item reaches alpha 0 after 0.5 s and is removed before it
        // moves that frame.
        if (it->alpha <= 0.0f) {
            it = m_items.erase(it);
            continue;
        }
        it->position.y -= m_speed * dt;
        ++it;
    }
}

void cFloatingText::render()
{
    if (!m_font)
        return;
    for (const sItem& item : m_items) {
        // The font is shared, so its alpha is reset for every item.
        m_font->setAlpha(item.alpha);
        m_font->drawText(item.position, item.text);
    }
}
