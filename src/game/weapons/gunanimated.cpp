/*
 * Moves the gun's barrel through a three-state recoil (at rest, sliding out, sliding back) and
 * draws the sprite shifted along its facing by the current offset.
 */
#include "game/weapons/gunanimated.h"

#include <cmath>

#include "game/parse.h"
#include "gfx/animation2.h"
#include "xml.h"

#include "safeguards.h"

cGunAnimated::cGunAnimated(const Engine::iXML& node) : m_sprite(std::make_unique<gfxAnimation2>(node))
{
    parseFloat(m_animationSpeed, node.getAttribute(L"animation_speed"));
    parseFloat(m_animationDelta, node.getAttribute(L"animation_delta"));
    m_sprite->setPlaying(true);
}

cGunAnimated::~cGunAnimated() = default;

void cGunAnimated::update(float dt)
{
    m_sprite->update(dt);
    if (m_state == kMovingOut) {
        m_offset += m_animationSpeed * dt;
        // The offset is clamped at each turn; with the defaults of 25 per second and 2 units, each
        // leg takes 0.08 seconds.
        if (m_offset >= m_animationDelta) {
            m_offset = m_animationDelta;
            m_state = kMovingBack;
        }
    } else if (m_state == kMovingBack) {
        m_offset -= m_animationSpeed * dt;
        if (m_offset <= 0.0f) {
            m_offset = 0.0f;
            m_state = kAtRest;
        }
    }
}

void cGunAnimated::startRecoil()
{
    if (m_state == kAtRest)
        m_state = kMovingOut;
}

void cGunAnimated::draw(const Engine::cVector2& point, float angle, float scale)
{
    Engine::cVector2 at = point;
    if (m_state != kAtRest) {
        at.x += m_offset * std::cos(angle);
        at.y += m_offset * std::sin(angle);
    }
    m_sprite->draw(at.x, at.y, angle, scale, 0.0f);
}
