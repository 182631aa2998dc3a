#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "vector2.h"

class gfxFont;

namespace Engine {
class iXML;
}

/**
 * Short texts (the money an enemy was worth) that rise from where they
 * appear and fade away; each lives 1 / "speed_alpha" seconds.
 */
class cFloatingText {
public:
    struct sItem {
        float alpha = 1.0f;
        std::wstring text;
        Engine::cVector2 position;
    };

    /** No font: nothing is drawn. */
    cFloatingText();
    /** "speed", "speed_alpha" (1.0 when absent), "string_before", "string_after" and the child "font". */
    explicit cFloatingText(const Engine::iXML& node);
    virtual ~cFloatingText();

    /** Adds before + the number + after at the position. */
    void addNumber(std::int32_t value, const float* position);
    /** Adds before + the text + after at the position. */
    void addText(const char* text, const float* position);
    /** Fades every item, removes the spent ones and lifts the others. */
    void update(float dt);
    void render();

    const std::list<sItem>& getItems() const { return m_items; }

private:
    void add(const std::wstring& text, const float* position);

    float m_speed = 1.0f;
    float m_speedAlpha = 1.0f;
    std::unique_ptr<gfxFont> m_font;
    std::wstring m_before;
    std::wstring m_after;
    std::list<sItem> m_items;

public:
    cFloatingText(const cFloatingText&) = delete;
    cFloatingText& operator=(const cFloatingText&) = delete;
};
