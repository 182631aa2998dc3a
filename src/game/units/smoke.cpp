/*
 * Starts a unit's named particle effect from its XML node through the exploding manager, then
 * moves it to the unit's position plus the offset turned by the unit's matrix. Each method does
 * nothing when no emitter was made.
 */
#include "game/units/smoke.h"

#include "game/parse.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

cSmoke::cSmoke(const Engine::iXML& node, float x, float y)
{
    parseVector(m_offset, node.getAttribute(L"position"));
    parseWord(m_name, node.getAttribute(L"name"));
    cExplodingManager* effects = getExplodingManager();
    const float at[2] = {x, y};
    // The emitter is made only with a manager and a name, and the manager may decline it when off
    // screen.
    if (effects != nullptr && !m_name.empty())
        m_emitter.reset(effects->createEffectIfVisible(m_name.c_str(), at, false));
}

cSmoke::~cSmoke() = default;

void cSmoke::place(const Engine::cVector2& position, const cMatrix& matrix)
{
    if (!m_emitter)
        return;
    const auto& m = matrix.m_m;
    // Only the 2x2 part of the matrix turns the offset; the unit position supplies the
    // translation.
    const float at[2] = {position.x + m[0][0] * m_offset.x + m[0][1] * m_offset.y,
                         position.y + m[1][0] * m_offset.x + m[1][1] * m_offset.y};
    m_emitter->setOffset(at);
}

void cSmoke::setAngle(float angle)
{
    if (m_emitter)
        m_emitter->setDirection(angle);
}

void cSmoke::draw()
{
    if (m_emitter)
        m_emitter->render(-1);
}
