#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class iXML;
}
class gfxAnimation2;

/**
 * The shadow of a flying unit: a copy of its picture tinted with the shadow
 * colour and drawn a fixed distance below it. A unit without an "aircraft"
 * description keeps a shadow that is never loaded and never drawn.
 *
 * Besides "shown" it knows a descent (the drawn altitude sinks by dt each
 * step down to "altitude_lower") and a climb (back up to "altitude"); no
 * unit switches a shadow into them yet.
 */
class cAircraftShadow {
public:
    static constexpr std::int32_t kStateNotLoaded = 0;
    static constexpr std::int32_t kStateShown = 1;
    static constexpr std::int32_t kStateDescending = 2;
    static constexpr std::int32_t kStateClimbing = 3;

    /** The picture is the unit's child of that name, or the unit's own node when it is empty. */
    explicit cAircraftShadow(std::string spriteName);
    virtual ~cAircraftShadow();

    /** Reads the unit's "aircraft" child; without one the shadow stays not loaded. */
    void load(const Engine::iXML& unit);
    void update(float dt);
    /** At (x, y + altitude), turned by the angle. */
    void draw(float x, float y, float angle, float scale) const;

    void setState(std::int32_t state) { m_state = state; }
    std::int32_t getState() const { return m_state; }
    float getAltitudeNow() const { return m_altitudeNow; }
    float getAltitude() const { return m_altitude; }
    float getLowerAltitude() const { return m_lowerAltitude; }
    const gfxAnimation2* getSprite() const { return m_sprite.get(); }

    cAircraftShadow(const cAircraftShadow&) = delete;
    cAircraftShadow& operator=(const cAircraftShadow&) = delete;

private:
    float m_altitudeNow = 0.0f;
    float m_altitude = 0.0f;
    float m_lowerAltitude = 0.0f;
    std::int32_t m_state = kStateNotLoaded;
    std::unique_ptr<gfxAnimation2> m_sprite;
    std::string m_spriteName;
};
