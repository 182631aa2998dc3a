#pragma once

#include <string>
#include <vector>

/**
 * The developer overlay owned by the renderer. The game logs texts to it and
 * asks it to draw from many places; both do nothing in this build.
 */
class gfxDeveloperMode final {
public:
    gfxDeveloperMode() = default;

    void log(const char* text) { (void)text; }
    void draw() {}
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

private:
    std::vector<std::string> m_lines;
    bool m_active = false;

public:
    gfxDeveloperMode(const gfxDeveloperMode&) = delete;
    gfxDeveloperMode& operator=(const gfxDeveloperMode&) = delete;
};
