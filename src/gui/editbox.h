#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/text.h"
#include "gui/countdown.h"

class gfxSprite;

/**
 * A one-line text entry: while shown it takes the characters typed on the
 * input service, keeps the text within the font's box width, optionally only
 * the characters of a filter, and draws a blinking cursor sprite after the
 * text. Characters the font cannot draw, line breaks, characters outside the
 * filter and characters that would overflow the box are dropped.
 *
 * Built from the parent's child of the given name ("filter", and a "cursor"
 * element with its blink period "flash"); without that child it has no font
 * or cursor and ignores typing.
 */
class guiEditBox final : public guiText {
public:
    guiEditBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    /** Stops taking characters. */
    ~guiEditBox() override;

    void render() override;
    /** Blinks the cursor; returns the id. */
    std::int32_t update(float dt) override;
    /** Starts taking typed characters. */
    void onShow() override;
    /** Stops taking typed characters. */
    void onHide() override;
    void setOffset(float x, float y) override;
    void setPosition(float x, float y) override;
    void setText(const std::wstring& text) override;

    /** The input service's character handler: box is the edit box. */
    static bool onCharacter(std::uint16_t code, void* box);

    const std::wstring& getFilter() const { return m_filter; }
    const gfxSprite* getCursor() const { return m_cursor.get(); }
    bool isCursorShown() const { return m_cursor != nullptr && m_blink > 0.0f; }

private:
    void type(std::uint16_t code);
    void placeCursor();

    std::wstring m_filter;
    cCountDown m_blinkTimer{0.5f};
    float m_blink = 1.0f;
    std::unique_ptr<gfxSprite> m_cursor;
    bool m_typing = false;
};
