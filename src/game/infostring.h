#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cInfoString;
class gfxSprite;

/** One symbol of the banner's text: where its first column starts in the owner's mask. */
class cMySymbol {
public:
    cMySymbol(const cInfoString* owner, const std::uint8_t* column) : m_owner(owner), m_column(column) {}
    virtual ~cMySymbol() = default;

    const cInfoString* m_owner;
    const std::uint8_t* m_column;
};

/**
 * A dot-matrix banner configured by "game/infostring.xml": a text of symbols
 * from a font mask, each lit dot one sprite, that slides in from the right
 * edge, waves, holds for a second and slides out to the left.
 */
class cInfoString {
public:
    static constexpr const char* kFileName = "game/infostring.xml";
    static constexpr float kSpeed = 900.0f;
    static constexpr float kHoldTime = 1.0f;

    /** Reads the looks and the font mask; without them the banner shows nothing. */
    cInfoString();
    virtual ~cInfoString();

    /** Starts a banner with the formatted text; characters without a symbol are left out. */
    void show(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /** The number with at least two digits. */
    void showNumber(std::int32_t number);
    void update(float dt);
    void render();

    bool isActive() const { return m_active; }
    std::int32_t getPhase() const { return m_phase; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    /** The shown text's characters that have a symbol, in order. */
    const std::string& getText() const { return m_shown; }
    const std::vector<std::uint8_t>& getMask() const { return m_mask; }
    std::int32_t getSymbolWidth() const { return m_symbolWidth; }
    std::int32_t getSymbolHeight() const { return m_symbolHeight; }
    std::int32_t getStride() const { return m_stride; }
    float getDotsDelta() const { return m_dotsDelta; }
    const std::vector<cMySymbol>& getSymbols() const { return m_text; }

    cInfoString(const cInfoString&) = delete;
    cInfoString& operator=(const cInfoString&) = delete;

private:
    void loadMask(const std::string& file);
    void setText(const std::string& text);
    /** Where the text stands centred. */
    float centredX() const;

    bool m_active = false;
    std::int32_t m_phase = 0;
    std::unique_ptr<gfxSprite> m_dot;
    std::vector<std::uint8_t> m_mask;
    std::int32_t m_symbolWidth = 0;
    std::int32_t m_symbolHeight = 0;
    std::int32_t m_stride = 0;
    float m_amplitude = 0.0f;
    float m_dotsDelta = 0.0f;
    std::string m_symbols;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_wavePhase = 0.0f;
    float m_holdTime = 0.0f;
    std::vector<cMySymbol> m_text;
    std::string m_shown;
};
