/*
 * Loads, animates and draws a flying unit's shadow. load reads the unit's "aircraft" child, builds
 * the tinted sprite and switches the shadow to shown. update moves the drawn altitude by dt
 * towards the lower altitude while descending, or back towards the full one while climbing, and
 * advances the sprite. draw puts the sprite altitude units along y from the given point. Until
 * load succeeds, update and draw do nothing.
 */
#include "game/units/aircraftshadow.h"

#include <algorithm>
#include <utility>

#include "game/parse.h"
#include "gfx/animation2.h"
#include "xml.h"

#include "safeguards.h"

cAircraftShadow::cAircraftShadow(std::string spriteName) : m_spriteName(std::move(spriteName)) {}

cAircraftShadow::~cAircraftShadow() = default;

void cAircraftShadow::load(const Engine::iXML& unit)
{
    Engine::iXML* aircraft = nullptr;
    if (!unit.getChild("aircraft", aircraft) || aircraft == nullptr)
        return;
    parseFloat(m_altitude, aircraft->getAttribute(L"altitude"));
    m_altitudeNow = m_altitude;
    // Without "altitude_lower" the lower altitude equals the altitude, so a descent leaves the
    // drawn altitude where it is.
    m_lowerAltitude = m_altitude;
    parseFloat(m_lowerAltitude, aircraft->getAttribute(L"altitude_lower"));
    std::uint32_t color = 0xFFFFFFFFu;
    parseColor(color, aircraft->getAttribute(L"shadow_color"));
    if (m_spriteName.empty())
        m_sprite = std::make_unique<gfxAnimation2>(unit);
    else
        m_sprite = std::make_unique<gfxAnimation2>(&unit, m_spriteName);
    m_sprite->setColor(color);
    m_sprite->setPlaying(true);
    m_state = kStateShown;
}

void cAircraftShadow::update(float dt)
{
    if (m_state == kStateNotLoaded)
        return;
    if (m_state == kStateDescending)
        m_altitudeNow = std::max(m_altitudeNow - dt, m_lowerAltitude);
    else if (m_state == kStateClimbing)
        m_altitudeNow = std::min(m_altitudeNow + dt, m_altitude);
    m_sprite->update(dt);
}

void cAircraftShadow::draw(float x, float y, float angle, float scale) const
{
    if (m_state != kStateNotLoaded)
        m_sprite->draw(x, y + m_altitudeNow, angle, scale, scale);
}
