#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/object.h"

class gfxFont;

namespace Engine {
class iXML;
}

/**
 * A text widget: one bitmap-font text with an optional fixed prefix and
 * suffix around every text set later (a price made of a prefix, a number and
 * a suffix). Position, anchor and reload are the font's. A text built from a
 * missing element has no font: it draws nothing and its font operations do
 * nothing.
 */
class guiText : public guiObject {
public:
    /** The text from the node. */
    guiText(std::int32_t id, const Engine::iXML& node);
    /** The text from the parent's first child of that name. */
    guiText(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiText() override;

    void render() override;
    /** The widget's tint, handed to the font. */
    void setColor(std::uint32_t color) override;
    const Engine::cVector2& getPosition() const override;
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override;
    void setAnchor(std::int32_t anchor) override;
    bool isAnchorRelativeParent() const override;
    void setAnchorRelativeParent(bool relative) override;
    void reload() override;

    /** The font's current text at the point. */
    virtual void renderAt(const Engine::cVector2& point);
    /** Shows prefix + text + suffix, each piece translated by the font. */
    virtual void setText(const std::wstring& text);
    /** The displayed text, prefix and suffix included. */
    virtual const std::wstring& getText() const;
    /** The new prefix applies from the next setText. */
    virtual void setStringBefore(const std::wstring& text) { m_stringBefore = text; }
    virtual void setStringAfter(const std::wstring& text) { m_stringAfter = text; }

    /** The font's box; (0, 0) without a font. */
    Engine::cVector2 getSize() const;
    void setSize(const Engine::cVector2& size);
    float getTextWidth() const;
    /** Reads a new font from the node, then "deep", "string_before" and "string_after". */
    void load(const Engine::iXML& node);

    gfxFont* getFont() const { return m_font.get(); }
    const std::wstring& getStringBefore() const { return m_stringBefore; }
    const std::wstring& getStringAfter() const { return m_stringAfter; }

protected:
    std::unique_ptr<gfxFont> m_font;
    std::wstring m_stringBefore;
    std::wstring m_stringAfter;
};

/** A text whose alpha pulses from full to none and back (warnings), one cycle taking 2 / speed seconds. */
class guiTextUrgent : public guiText {
public:
    guiTextUrgent(std::int32_t id, const Engine::iXML& node);
    guiTextUrgent(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiTextUrgent() override;

    /** Steps the pulse and colours the font with it; returns the id. */
    std::int32_t update(float dt) override;
    /** Full alpha, rising (so the next frames hold full alpha, then fade). */
    void reset() override;
    /** "speed" (alpha per second) and "color" (its red, green and blue are used). */
    void load(const Engine::iXML& node);

    float getPulse() const { return m_alpha; }

private:
    float m_speed = 1.0f;
    float m_alpha = 1.0f;
    bool m_rising = true;
    std::uint32_t m_pulseColor = 0xFFFFFFFFu;
};
