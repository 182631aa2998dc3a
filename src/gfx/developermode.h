#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vector2.h"

/**
 * The developer overlay owned by the renderer. The game logs texts to it and
 * asks it to draw from many places; both do nothing in this build.
 */
class gfxDeveloperMode final {
public:
    gfxDeveloperMode() = default;

    void log(const char* text) { (void)text; }
    void draw() {}
    /** Debug shapes in screen pixels; like the rest of the overlay they draw nothing in this build. */
    void drawLine(const Engine::cVector2& from, const Engine::cVector2& to, std::uint32_t color, float width)
    {
        (void)from, (void)to, (void)color, (void)width;
    }
    void drawRect(const Engine::cVector2& at, float width, float height, std::uint32_t color)
    {
        (void)at, (void)width, (void)height, (void)color;
    }
    void drawCircle(const Engine::cVector2& centre, float radius, std::uint32_t color)
    {
        (void)centre, (void)radius, (void)color;
    }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

private:
    std::vector<std::string> m_lines;
    bool m_active = false;

public:
    gfxDeveloperMode(const gfxDeveloperMode&) = delete;
    gfxDeveloperMode& operator=(const gfxDeveloperMode&) = delete;
};
