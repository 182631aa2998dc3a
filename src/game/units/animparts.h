#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cMatrix;
class gfxAnimation2;

/** An animated detail of a unit (a rotor, a looping light), mounted at a point of the unit and carried along. */
class cAnimParts {
public:
    /** Reads "position" and the animation keys of the node and starts the frames. */
    explicit cAnimParts(const Engine::iXML& node);
    virtual ~cAnimParts();

    /** Follows the unit: its heading, and the mount turned by its matrix. */
    void setTransform(const Engine::cVector2& position, float angle, const cMatrix& matrix);
    void update(float dt);
    void draw(const float& scale) const;
    void setColor(std::uint32_t color);

    const Engine::cVector2& getWorldPosition() const { return m_worldPosition; }
    float getAngle() const { return m_angle; }
    const gfxAnimation2& getSprite() const { return *m_sprite; }

    cAnimParts(const cAnimParts&) = delete;
    cAnimParts& operator=(const cAnimParts&) = delete;

private:
    std::unique_ptr<gfxAnimation2> m_sprite;
    float m_angle = 0.0f;
    Engine::cVector2 m_position;
    Engine::cVector2 m_worldPosition;
};
