/*
 * Builds an edit box on guiText. The constructor reads the cursor sprite, its blink period and the
 * filter. onShow and onHide register and remove the static character handler, which passes each
 * code to type. Every change of text, position or offset places the cursor after the text again.
 */
#include "gui/editbox.h"

#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "input.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kLineFeed = 10;
constexpr std::uint16_t kReturn = 13;

} // namespace

guiEditBox::guiEditBox(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiText(id, parent, child)
{
    Engine::iXML* node = nullptr;
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return; // guiText has traced the missing element
    Engine::iXML* cursor = nullptr;
    if (node->getChild("cursor", cursor) && cursor != nullptr) {
        float flash = 0.5f;
        gfxReadFloat(*cursor, L"flash", flash);
        // The period comes from "flash", 0.5 s when absent; m_blink starts positive, so the cursor
        // shows first.
        m_blinkTimer.setDuration(flash);
        m_blink = 1.0f;
        m_cursor = std::make_unique<gfxSprite>(*cursor);
    }
    if (const std::wstring& filter = gfxAttribute(*node, L"filter"); !filter.empty())
        m_filter = filter;
}

guiEditBox::~guiEditBox() { onHide(); }

void guiEditBox::onShow()
{
    if (Engine::iInput* input = Engine::iInput::s_instance) {
        input->addCharHandler(&guiEditBox::onCharacter, this);
        m_typing = true;
    }
}

void guiEditBox::onHide()
{
    // m_typing keeps registration and removal paired, so the destructor's call after an onHide
    // removes nothing a second time.
    if (!m_typing)
        return;
    if (Engine::iInput* input = Engine::iInput::s_instance)
        input->removeCharHandler(&guiEditBox::onCharacter, this);
    m_typing = false;
}

bool guiEditBox::onCharacter(std::uint16_t code, void* box)
{
    if (box != nullptr)
        static_cast<guiEditBox*>(box)->type(code);
    return true;
}

void guiEditBox::type(std::uint16_t code)
{
    if (!m_font)
        return;
    std::wstring text = getText();
    if (code == kBackspace) {
        if (!text.empty())
            text.pop_back();
    } else if (code == kLineFeed || code == kReturn) {
        return;
    } else {
        const auto ch = static_cast<wchar_t>(code);
        if (!m_font->hasGlyph(ch) || (!m_filter.empty() && m_filter.find(ch) == std::wstring::npos))
            return;
        // Measures the text with the new character against the font's box width; a character that
        // would overflow is dropped, not wrapped.
        if (m_font->measureWidth(text + ch, 0) > m_font->getSize().x)
            return;
        text.push_back(ch);
    }
    // Goes through this class's setText, so the cursor follows the new end of the text.
    setText(text);
}

void guiEditBox::setText(const std::wstring& text)
{
    guiText::setText(text);
    placeCursor();
}

void guiEditBox::setPosition(float x, float y)
{
    guiText::setPosition(x, y);
    placeCursor();
}

void guiEditBox::setOffset(float x, float y)
{
    guiText::setOffset(x, y);
    placeCursor();
}

void guiEditBox::placeCursor()
{
    if (!m_cursor || !m_font)
        return;
    const std::uint32_t align = m_font->getAlign();
    const float w = m_font->measureWidth(m_font->getString(), 0);
    // Example with a text width of 40 and a box width of 100: alignment 0 puts the cursor 20 right
    // of the font position, alignment 2 puts it at 100, and any other alignment at 40.
    float x = m_font->getPosition().x + m_offset.x;
    // After the text's last character, wherever the font's alignment puts it.
    if (align == 0)
        x += w / 2.0f;
    else if (align == 2)
        x += m_font->getSize().x;
    else
        x += w;
    m_cursor->setPosition({x, m_font->getPosition().y + m_offset.y});
}

std::int32_t guiEditBox::update(float dt)
{
    if (m_cursor) {
        m_blinkTimer.update(dt);
        if (m_blinkTimer.getRemaining() <= 0.0f) {
            // m_blink flips between 1 and -1 each period; render draws the cursor only while it is
            // positive.
            m_blink = -m_blink;
            m_blinkTimer.restart();
        }
    }
    return m_id;
}

void guiEditBox::render()
{
    guiText::render();
    if (m_cursor && m_blink > 0.0f)
        m_cursor->drawSelf();
}
