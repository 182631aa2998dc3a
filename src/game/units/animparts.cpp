/*
 * Builds an animated unit detail from its XML node and keeps it on the unit: setTransform takes
 * the unit's position, heading and rotation matrix, update advances the frames, and draw renders
 * at the stored world point and heading.
 */
#include "game/units/animparts.h"

#include "game/parse.h"
#include "gfx/animation2.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

cAnimParts::cAnimParts(const Engine::iXML& node) : m_sprite(std::make_unique<gfxAnimation2>(node))
{
    parseVector(m_position, node.getAttribute(L"position"));
    m_sprite->setPlaying(true);
}

cAnimParts::~cAnimParts() = default;

void cAnimParts::setTransform(const Engine::cVector2& position, float angle, const cMatrix& matrix)
{
    m_angle = angle;
    const auto& m = matrix.m_m;
    // The mount offset is turned by the matrix's upper 2x2 part and added to the unit position.
    m_worldPosition.x = position.x + m[0][0] * m_position.x + m[0][1] * m_position.y;
    m_worldPosition.y = position.y + m[1][0] * m_position.x + m[1][1] * m_position.y;
}

void cAnimParts::update(float dt) { m_sprite->update(dt); }

void cAnimParts::draw(const float& scale) const
{
    m_sprite->draw(m_worldPosition.x, m_worldPosition.y, m_angle, scale, scale);
}

void cAnimParts::setColor(std::uint32_t color) { m_sprite->setColor(color); }
