#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;

/**
 * The picture of a tower's gun with its recoil: each shot slides the barrel
 * along its facing by up to "animation_delta" units at "animation_speed"
 * units per second and then back to its place.
 */
class cGunAnimated {
public:
    static constexpr std::int32_t kAtRest = 0;
    static constexpr std::int32_t kMovingOut = 1;
    static constexpr std::int32_t kMovingBack = 2;

    /** The sprite and the recoil keys of the gun's node; the sprite plays from the start. */
    explicit cGunAnimated(const Engine::iXML& node);
    virtual ~cGunAnimated();

    /** Advances the frames and the recoil. */
    void update(float dt);
    /** Starts a recoil when the barrel is at rest; a running one goes on. */
    void startRecoil();
    /** At the point turned by the angle, moved along the angle by the recoil. */
    void draw(const Engine::cVector2& point, float angle, float scale);

    std::int32_t getState() const { return m_state; }
    float getOffset() const { return m_offset; }
    const gfxAnimation2& getSprite() const { return *m_sprite; }

    cGunAnimated(const cGunAnimated&) = delete;
    cGunAnimated& operator=(const cGunAnimated&) = delete;

private:
    std::int32_t m_state = kAtRest;
    float m_offset = 0.0f;
    float m_animationSpeed = 25.0f;
    float m_animationDelta = 2.0f;
    std::unique_ptr<gfxAnimation2> m_sprite;
};
