#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/fontfile.h"
#include "gfx/object.h"

namespace Engine {
class cTexture;
class iXML;
} // namespace Engine

/**
 * Text drawn with a bitmap font: a texture of glyph images and a font file
 * mapping character codes to rectangles of it. Lays text out in an optional
 * box (alignment, word wrap, line spacing), rotates it, cuts it with "..."
 * when it leaves the box, shrinks itself to fit, and translates its text
 * through the string table. Glyph tables are shared between fonts of the
 * same font name.
 *
 * Alignment: 0 centre, 2 right (bottom vertically), anything else left (top).
 */
class gfxFont final : public gfxObject {
public:
    /** A font loaded from the node. */
    explicit gfxFont(const Engine::iXML& node);
    /** A font loaded from the parent's first child of that name; without it the defaults and no glyphs. */
    gfxFont(const Engine::iXML* parent, const std::string& child);
    /** Releases the texture and the font's share of its glyph table. */
    ~gfxFont() override;

    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    const bool& getUseFilter() const override { return m_useFilter; }
    void setUseFilter(const bool& useFilter) override { m_useFilter = useFilter; }
    const std::uint32_t& getColor() const override { return m_color; }
    void setColor(const std::uint32_t& color) override { m_color = color; }
    /** The colour's alpha byte / 255. */
    float getAlpha() const override { return static_cast<float>(m_color >> 24) / 255.0f; }
    void setAlpha(float alpha) override;
    void reload() override;
    virtual void setMultiline(bool multiline) { m_multiline = multiline; }
    /** The box (width, height); (0, 0) means no box. */
    virtual void setSize(const Engine::cVector2& size) { m_size = size; }
    virtual const Engine::cVector2& getSize() const { return m_size; }
    /** Radians. */
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual float getAngle() const { return m_angle; }

    /** Reads the node's keys in order; empty ones keep their values. */
    void loadSettings(const Engine::iXML& node);
    /** Shares the cached glyph table of the font name, or reads the font file and caches it. */
    void loadFont();
    /** Translates (when localized), turns each "/n" into a line feed and fits the text when auto scaling. */
    void setString(const std::wstring& text);
    const std::wstring& getString() const { return m_text; }
    /** The text translated when the font is localized, else unchanged. */
    std::wstring translate(const std::wstring& text) const;

    /** Width of the first line; mode 1 stops at the first space (one word). */
    float measureWidth(std::wstring_view text, int mode) const;
    /** Height of the text's lines; mode 1 breaks at every space. */
    float measureHeight(std::wstring_view text, int mode) const;
    /** True for a space or a code with a glyph. */
    bool hasGlyph(wchar_t code) const;
    /** Lowers the multiplier in 0.01 steps until the first line fits the box width, then the lines its height. */
    void autoScale();

    void drawString(const Engine::cVector2& position, std::wstring_view text);
    void drawText(const Engine::cVector2& position, const std::wstring& text) { drawString(position, text); }
    /** The font's own text at a position. */
    void drawAt(const Engine::cVector2& position) { drawString(position, m_text); }
    /** The font's own text at its own position. */
    void draw() { drawString(m_position, m_text); }

    float getMultiplier() const { return m_multiplier; }
    void setMultiplier(float multiplier) { m_multiplier = multiplier; }
    float getLineHeight() const { return m_lineHeight; }
    std::uint32_t getAlign() const { return m_align; }
    void setAlign(std::uint32_t align, std::uint32_t alignVertical)
    {
        m_align = align;
        m_alignVertical = alignVertical;
    }
    void setAutoReduce(bool on) { m_autoReduce = on; }
    void setAutoScale(bool on) { m_autoScale = on; }
    void setLocalized(bool on) { m_localized = on; }
    const std::string& getFontName() const { return m_fontName; }
    Engine::cTexture* getTexture() const { return m_texture; }

private:
    const gfxFontGlyph* glyph(wchar_t code) const;
    float spaceStep() const { return (m_intersymbol + m_spaceWidth) * m_multiplier; }
    float glyphStep(const gfxFontGlyph& g) const { return (g.advance + m_intersymbol) * m_multiplier; }
    void drawGlyph(const gfxFontGlyph& g, float x, float y);
    void releaseGlyphs();
    void loadTexture(const std::string& name);
    float textureWidth() const;
    float textureHeight() const;

    Engine::cTexture* m_texture = nullptr;
    float m_multiplier = 1.0f;
    float m_spaceWidth = 10.0f;
    float m_lineHeight = 0.0f;
    float m_angle = 0.0f;
    float m_intersymbol = 0.0f;
    float m_interlinear = 0.0f;
    bool m_localized = true;
    std::uint32_t m_color = 0xFFFFFFFFu;
    Engine::cVector2 m_position;
    std::uint32_t m_align = 0;
    std::uint32_t m_alignVertical = 0;
    std::wstring m_text;
    bool m_useFilter = true;
    bool m_autoReduce = false;
    bool m_autoScale = false;
    std::string m_fontName;
    bool m_multiline = false;
    Engine::cVector2 m_size;
    const gfxGlyphTable* m_glyphs = nullptr;
    /** The table of a font file that could not be read: empty and not shared. */
    std::unique_ptr<gfxGlyphTable> m_ownGlyphs;
    /** The name under which this font holds a share of the cache, when it holds one. */
    std::string m_cachedName;
    bool m_cached = false;
};

/** Number of font names in the shared glyph cache (for checks). */
std::size_t gfxFontCacheSize();
