/*
 * Moves a particle effect across the screen. anchorPoint turns points measured from an edge into
 * screen points. The constructor reads three points, the flying time and the effect name. start
 * computes a straight velocity and, where the points allow, a parabola through the middle point.
 * update then advances x at that velocity and derives y from the curve, moving the emitter along.
 */
#include "game/flyingeffect.h"

#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

Engine::cVector2 anchorPoint(const Engine::cVector2& point, std::int32_t mode)
{
    const float w = static_cast<float>(g_screenWidth);
    const float h = static_cast<float>(g_screenHeight);
    // The halves use integer division, so an odd width of 801 gives 400, not 400.5.
    const float halfW = static_cast<float>(g_screenWidth / 2);
    const float halfH = static_cast<float>(g_screenHeight / 2);
    Engine::cVector2 p = point;
    switch (mode) {
    case 1: p.x = w - p.x; break;
    case 2: p.x = w - p.x; p.y = h - p.y; break;
    case 3: p.y = h - p.y; break;
    case 4: p.x = halfW + p.x; p.y = halfH + p.y; break;
    case 5: p.x = halfW + p.x; break;
    case 6: p.x = w - p.x; p.y = halfH + p.y; break;
    case 7: p.x = halfW + p.x; p.y = h - p.y; break;
    case 8: p.y = halfH + p.y; break;
    default: break;
    }
    // The view offset is added for every mode, including unknown ones.
    if (const gfxRenderer* renderer = gfxRenderer::getInstance())
        p += renderer->getViewOffset();
    return p;
}

namespace {

void readPoint(const Engine::iXML& node, const char* name, Engine::cVector2& position, std::int32_t& anchor)
{
    Engine::iXML* child = nullptr;
    if (!node.getChild(name, child) || child == nullptr)
        return;
    gfxReadVector(*child, L"position", position);
    gfxReadInt(*child, L"anchor", anchor);
}

} // namespace

cFlyingEffect::cFlyingEffect(const Engine::iXML* parent, const char* child)
{
    Engine::iXML* node = nullptr;
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr)
        return;
    gfxReadBool(*node, L"not_straight_line", m_notStraightLine);
    readPoint(*node, "start_position", m_start, m_startAnchor);
    readPoint(*node, "middle_position", m_middle, m_middleAnchor);
    readPoint(*node, "finish_position", m_finish, m_finishAnchor);
    gfxReadFloat(*node, L"flying_time", m_flyingTime);
    // Setting elapsed to the full flying time leaves the effect idle until start is called.
    m_elapsed = m_flyingTime;
    std::string name;
    gfxReadString(*node, L"name", name);
    if (cExplodingManager* effects = getExplodingManager(); effects != nullptr && !name.empty()) {
        // The emitter is created at m_position before any flight has set it; start and update move
        // it afterwards.
        const float point[2] = {m_position.x, m_position.y};
        m_emitter.reset(effects->createEffectIfVisible(name.c_str(), point, false));
    }
}

cFlyingEffect::~cFlyingEffect() = default;

void cFlyingEffect::start()
{
    m_startAnchored = m_start + m_startOffset;
    m_finishAnchored = m_finish + m_finishOffset;
    const Engine::cVector2 s = anchorPoint(m_startAnchored, m_startAnchor);
    const Engine::cVector2 f = anchorPoint(m_finishAnchored, m_finishAnchor);
    m_origin = s;
    m_position = s;
    // A flight of no duration lands at once: there is nothing to divide by.
    m_velocity = m_flyingTime > 0.0f ? (f - s) / m_flyingTime : Engine::cVector2();
    if (m_flyingTime <= 0.0f)
        m_position = f;
    m_elapsed = 0.0f;
    const Engine::cVector2 d1 = anchorPoint(m_middle, m_middleAnchor) - s;
    const Engine::cVector2 d2 = f - s;
    // The parabola needs three distinct x; otherwise the flight goes straight.
    m_curveValid = d1.x != 0.0f && d2.x != 0.0f && d2.x - d1.x != 0.0f;
    if (m_curveValid) {
        // Solves y = a·u² + b·u through (0,0), d1 and d2. For example, d1 = (1,1) and d2 = (2,0)
        // give a = (0 - 1·2/1)/((2-1)·2) = -1 and b = 1 - (-1)·1 = 2, so y(1) = 1 and y(2) = 0.
        m_curveA = (d2.y - d1.y * d2.x / d1.x) / ((d2.x - d1.x) * d2.x);
        m_curveB = d1.y / d1.x - m_curveA * d1.x;
    }
    if (m_emitter)
        m_emitter->reset();
}

void cFlyingEffect::update(float dt)
{
    // Nothing moves after the flight ends or before the first start.
    if (m_elapsed >= m_flyingTime)
        return;
    if (isCurved()) {
        // On the curve only x follows the velocity; y is recomputed from x, so the y part of the
        // velocity goes unused.
        m_position.x += m_velocity.x * dt;
        const float u = m_position.x - m_origin.x;
        m_position.y = m_origin.y + m_curveA * u * u + m_curveB * u;
    } else {
        m_position += m_velocity * dt;
    }
    if (m_emitter) {
        const float xy[2] = {m_position.x, m_position.y};
        m_emitter->setOffset(xy);
    }
    m_elapsed += dt;
}

void cFlyingEffect::render()
{
    if (m_emitter)
        m_emitter->render(-1);
}
