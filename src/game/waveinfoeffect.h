#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gfxSprite;

/**
 * The number of a new wave in large digits in the middle of the screen: it
 * grows along a sine curve to "scale_factor" while it fades in, holds for
 * "flat_time" and fades out. Its look comes from "game/digits.xml". A digit
 * without a sprite is left out of the number.
 */
class cWaveInfoEffect {
public:
    static constexpr const char* kFileName = "game/digits.xml";
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kGrowing = 1;
    static constexpr std::int32_t kHolding = 2;
    static constexpr std::int32_t kFading = 3;
    /** pi/2 as a float: the phase stops there, at the full scale. */
    static constexpr float kMaxPhase = 1.5707964f;

    cWaveInfoEffect();
    virtual ~cWaveInfoEffect();

    /** Shows the number anew from scale and opacity 0. */
    void start(std::int32_t number);
    void update(float dt);
    void render();

    std::int32_t getState() const { return m_state; }
    float getAlpha() const { return m_alpha; }
    float getScale() const { return m_scale; }
    float getPhase() const { return m_phase; }
    const std::string& getText() const { return m_text; }
    /** The sprite of a digit value; null when the file gave none. */
    gfxSprite* getDigit(std::size_t value) const { return value < m_digitSprites.size() ? m_digitSprites[value].get() : nullptr; }
    float getScaleFactor() const { return m_scaleFactor; }

    cWaveInfoEffect(const cWaveInfoEffect&) = delete;
    cWaveInfoEffect& operator=(const cWaveInfoEffect&) = delete;

private:
    void load();

    std::int32_t m_state = kIdle;
    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
    float m_alpha = 0.0f;
    float m_scale = 0.0f;
    float m_phase = 0.0f;
    float m_holdTime = 0.0f;
    float m_scaleFactor = 2.0f;
    float m_scaleTime = 1.0f;
    float m_alphaTimeUp = 1.0f;
    float m_alphaTimeDown = 1.0f;
    float m_flatTime = 1.0f;
    std::string m_text;
    std::vector<std::unique_ptr<gfxSprite>> m_digitSprites;
};
