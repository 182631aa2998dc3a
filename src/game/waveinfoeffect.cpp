/*
 * Shows a wave number as a centred row of digit sprites that grows, holds and fades away. start
 * sets the text and zeroes the animation, update drives a four-state machine (idle, growing,
 * holding, fading) by dt, and render lays the digits out from the current scale and opacity. The
 * timings and the digit sprites are read once, when the effect is constructed.
 */
#include "game/waveinfoeffect.h"

#include <algorithm>
#include <cmath>

#include "game/datadocument.h"
#include "game/parse.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Caps the sprites read at one per decimal digit.
constexpr std::uint32_t kMaxDigits = 10;

} // namespace

cWaveInfoEffect::cWaveInfoEffect()
{
    load();
    gfxRenderer::getInstance();
    m_screenWidth = g_screenWidth;
    m_screenHeight = g_screenHeight;
}

cWaveInfoEffect::~cWaveInfoEffect() = default;

void cWaveInfoEffect::load()
{
    // With no document the header's timing defaults stay and no digit sprite exists, so render
    // draws nothing.
    const Engine::iXML* document = openDataDocument(kFileName);
    if (document == nullptr)
        return;
    Engine::iXML* node = nullptr;
    if (document->getChild("prefs", node)) {
        parseFloat(m_scaleFactor, node->getAttribute(L"scale_factor"));
        parseFloat(m_scaleTime, node->getAttribute(L"scale_time"));
        parseFloat(m_alphaTimeUp, node->getAttribute(L"alpha_time_up"));
        parseFloat(m_alphaTimeDown, node->getAttribute(L"alpha_time_down"));
        parseFloat(m_flatTime, node->getAttribute(L"flat_time"));
    }
    if (document->getChild("digits", node)) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(node->getNamedCount(), kMaxDigits));
        m_digitSprites.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Engine::iXML* entry = nullptr;
            if (!node->getChildAt(i, entry))
                continue;
            std::uint32_t name = 0;
            parseUInt(name, entry->getAttribute(L"name"));
            // A name beyond the count wraps: with 10 digits, name 13 fills slot 3, and with 5
            // digits, name 7 fills slot 2.
            const std::uint32_t slot = name % count;
            if (m_digitSprites[slot]) {
                // A slot defined twice keeps its first sprite.
                Engine::trace("(WW) Digit %d already defined", static_cast<int>(slot));
                continue;
            }
            m_digitSprites[slot] = std::make_unique<gfxSprite>(*entry);
        }
    }
    releaseDataDocument(kFileName);
}

void cWaveInfoEffect::start(std::int32_t number)
{
    // A negative number's '-' is kept in the text, but render skips it as not a digit.
    m_text = std::to_string(number);
    m_state = kGrowing;
    m_alpha = 0.0f;
    m_scale = 0.0f;
    m_phase = 0.0f;
    m_holdTime = 0.0f;
}

void cWaveInfoEffect::update(float dt)
{
    if (m_state == kIdle)
        return;
    // The phase grows by dt / scaleTime and stops at pi/2, so the scale rises to scaleFactor and
    // stays there through holding and fading; with scaleTime 1 and factor 2, after 0.5 s the phase
    // is 0.5 and the scale about 0.96.
    m_phase = std::min(m_phase + dt / m_scaleTime, kMaxPhase);
    m_scale = std::sin(m_phase) * m_scaleFactor;
    switch (m_state) {
    case kGrowing:
        m_alpha += dt / m_alphaTimeUp;
        // Scale, not opacity, ends the fade-in.
        if (m_scale >= 1.0f) {
            // Opacity is capped only here, so if the scale reaches 1 first, holding begins below
            // full opacity.
            m_alpha = std::min(m_alpha, 1.0f);
            m_state = kHolding;
        }
        break;
    case kHolding:
        m_holdTime += dt;
        if (m_holdTime >= m_flatTime)
            m_state = kFading;
        break;
    default:
        // The fading state.
        m_alpha -= dt / m_alphaTimeDown;
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_state = kIdle;
        }
        break;
    }
}

void cWaveInfoEffect::render()
{
    if (m_state == kIdle)
        return;
    // Picks up a new screen size only while the effect is showing.
    if (g_screenSizeChanged != 0) {
        m_screenWidth = g_screenWidth;
        m_screenHeight = g_screenHeight;
    }
    std::vector<gfxSprite*> row;
    float width = 0.0f;
    float height = 0.0f;
    for (const char c : m_text) {
        // Characters without a digit sprite are left out of both the measured width and the
        // drawing.
        gfxSprite* sprite = c >= '0' && c <= '9' ? getDigit(static_cast<std::size_t>(c - '0')) : nullptr;
        if (sprite == nullptr)
            continue;
        row.push_back(sprite);
        width += static_cast<float>(sprite->getWidth()) * m_scale;
        height = std::max(height, static_cast<float>(sprite->getHeight()) * m_scale);
    }
    // The total scaled width and the tallest scaled height centre the row on the screen.
    float x = (static_cast<float>(m_screenWidth) - width) * 0.5f;
    const float y = (static_cast<float>(m_screenHeight) - height) * 0.5f;
    for (gfxSprite* sprite : row) {
        sprite->setAlpha(m_alpha);
        sprite->draw(x, y, 0.0f, m_scale, m_scale);
        x += static_cast<float>(sprite->getWidth()) * m_scale;
    }
}
