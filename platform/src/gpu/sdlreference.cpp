/*
 * Draws the same rotated, tinted quads through SDL's own accelerated renderer, for comparison. Its
 * SDL handles sit in a State struct hidden behind the header. The constructor sets up video, a
 * hidden window, the renderer and a 32x32 checker texture. drawFrame clears, draws each sprite
 * with a copy of that texture, waits on one pixel read and presents. The destructor releases
 * everything in the reverse order of creation.
 */
#include "sdlreference.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "glwindow.h"

namespace Platform::gpu::reference {

struct cSdlSpriteRenderer::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_RendererInfo info{};
};

cSdlSpriteRenderer::cSdlSpriteRenderer(int width, int height, bool sameHeap) : m_state(std::make_unique<State>())
{
    // The heap tuning has to happen before SDL and the GL driver start allocating.
    if (sameHeap)
        keepDriverBuffersMapped();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    m_state->window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (m_state->window != nullptr)
        m_state->renderer = SDL_CreateRenderer(m_state->window, -1, SDL_RENDERER_ACCELERATED);
    // This path is taken both when the window cannot be made and when the renderer cannot. The
    // destructor will not run after a throw from the constructor, so the window and the video
    // subsystem are released here.
    if (m_state->renderer == nullptr) {
        const std::string why = SDL_GetError();
        if (m_state->window != nullptr)
            SDL_DestroyWindow(m_state->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("SDL accelerated renderer: " + why);
    }
    SDL_GetRendererInfo(m_state->renderer, &m_state->info);
    m_state->texture = SDL_CreateTexture(m_state->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    std::vector<std::uint32_t> pixels(32 * 32);
    // Cells of 8x8 pixels alternate between the two colours, because the parity of x/8 + y/8 flips
    // at each cell edge. The rows are 32 × 4 bytes apart, which is the pitch passed below.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[y * 32 + x] = ((x / 8 + y / 8) % 2) != 0 ? 0xFFFFFFFF : 0xC0808080;
    SDL_UpdateTexture(m_state->texture, nullptr, pixels.data(), 32 * 4);
    SDL_SetTextureBlendMode(m_state->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_state->texture, SDL_ScaleModeLinear);
}

cSdlSpriteRenderer::~cSdlSpriteRenderer()
{
    SDL_DestroyTexture(m_state->texture);
    SDL_DestroyRenderer(m_state->renderer);
    SDL_DestroyWindow(m_state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* cSdlSpriteRenderer::rendererName() const { return m_state->info.name; }

void cSdlSpriteRenderer::drawFrame(const Sprite* sprites, std::size_t count)
{
    SDL_Renderer* r = m_state->renderer;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (std::size_t i = 0; i < count; ++i) {
        const Sprite& s = sprites[i];
        // The tint is split as packed ARGB. For example, 0xFF204060 gives colour modulation (0x20,
        // 0x40, 0x60) and alpha 0xFF.
        SDL_SetTextureColorMod(m_state->texture, (s.tint >> 16) & 0xFF, (s.tint >> 8) & 0xFF, s.tint & 0xFF);
        SDL_SetTextureAlphaMod(m_state->texture, s.tint >> 24);
        // Centres the quad on (x, y). For x = 100 and size = 20, the quad's left edge is at 90.
        const SDL_FRect dst{s.x - s.size * 0.5f, s.y - s.size * 0.5f, s.size, s.size};
        SDL_RenderCopyExF(r, m_state->texture, nullptr, &dst, s.angleDegrees, nullptr, SDL_FLIP_NONE);
    }
    // Reading a pixel waits until the frame is really drawn, like the device side does.
    const SDL_Rect one{0, 0, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(r);
}

} // namespace Platform::gpu::reference
