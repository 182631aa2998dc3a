#pragma once

#include <memory>
#include <string>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cEmitter;
class cMatrix;

/**
 * One particle effect a unit carries (smoke, exhaust, sparks), held at a
 * fixed offset in the unit's own frame and turned with it. When the effects
 * manager declines to start it, the smoke stays quiet for the unit's life.
 */
class cSmoke {
public:
    /** Reads "position" and "name" and starts the effect at (x, y). */
    cSmoke(const Engine::iXML& node, float x, float y);
    virtual ~cSmoke();

    /** Particles appear at the unit position plus the offset turned with the unit. */
    void place(const Engine::cVector2& position, const cMatrix& matrix);
    /** The unit's heading, handed to the effect. */
    void setAngle(float angle);
    /** Draws the effect as it stands; nothing when it never started. */
    void draw();

    const Engine::cVector2& getOffset() const { return m_offset; }
    const std::string& getName() const { return m_name; }
    cEmitter* getEmitter() const { return m_emitter.get(); }

    cSmoke(const cSmoke&) = delete;
    cSmoke& operator=(const cSmoke&) = delete;

private:
    Engine::cVector2 m_offset;
    std::unique_ptr<cEmitter> m_emitter;
    std::string m_name;
};
