#include "sfmlreference.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include "../platform/src/gpu/glwindow.h"

#include <X11/Xlib.h> // after the platform's headers: Xlib defines None

namespace bench {

struct cSfmlSpriteRenderer::State {
    sf::RenderTexture target;
    sf::Texture texture;
    sf::Sprite sprite;
};

cSfmlSpriteRenderer::cSfmlSpriteRenderer(int width, int height, bool sameHeap)
{
    // Without a display SFML's first context aborts the process instead of reporting.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        throw std::runtime_error("SFML needs an X display: run the benchmark under xvfb-run");
    // SFML closes its display when its last object goes, and an X server with
    // no client left resets, refusing connections for a moment: the next
    // benchmark's SFML would then abort. One connection held for the process's
    // life keeps the server from resetting between runs.
    static Display* const held = XOpenDisplay(nullptr);
    if (held == nullptr)
        throw std::runtime_error(std::string("SFML: cannot open the X display ") + display);
    if (sameHeap)
        Platform::gpu::keepDriverBuffersMapped();
    m_state = std::make_unique<State>();
    if (!m_state->target.create(static_cast<unsigned>(width), static_cast<unsigned>(height)))
        throw std::runtime_error("SFML: cannot create an 800x600 render texture");
    std::vector<std::uint8_t> pixels(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The device side's checker: opaque white, or grey at alpha 0xC0.
            const bool white = ((x / 8 + y / 8) % 2) != 0;
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = white ? 0xFF : 0x80;
            p[3] = white ? 0xFF : 0xC0;
        }
    if (!m_state->texture.create(32, 32))
        throw std::runtime_error("SFML: cannot create a 32x32 texture");
    m_state->texture.update(pixels.data());
    m_state->texture.setSmooth(true);
    m_state->sprite.setTexture(m_state->texture);
    m_state->sprite.setOrigin(16.0f, 16.0f);
}

cSfmlSpriteRenderer::~cSfmlSpriteRenderer() = default;

void cSfmlSpriteRenderer::drawFrame(const Platform::gpu::reference::Sprite* sprites, std::size_t count)
{
    sf::RenderTexture& target = m_state->target;
    sf::Sprite& sprite = m_state->sprite;
    target.clear(sf::Color::Black);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& s = sprites[i];
        sprite.setPosition(s.x, s.y);
        sprite.setRotation(s.angleDegrees);
        sprite.setScale(s.size / 32.0f, s.size / 32.0f);
        sprite.setColor(sf::Color((s.tint >> 16) & 0xFF, (s.tint >> 8) & 0xFF, s.tint & 0xFF, s.tint >> 24));
        target.draw(sprite);
    }
    target.display();
    // Reading a pixel waits until the frame is really drawn, like the other renderers do.
    std::uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
}

} // namespace bench
