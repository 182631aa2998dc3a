// Fireballs and bombs: the kinds that change how a bullet flies and shows,
// for tower and enemy weapons alike.
#include "game/bullets/bulletkinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/parse.h"
#include "gfx/sprite.h"
#include "mathutil.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/matrix.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Returns the named child, or null when there is none.
const Engine::iXML* childOf(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

} // namespace

// ---------------------------------------------------------------- fireball

cBulletFireball::cBulletFireball(const Engine::iXML& description, const Engine::cVector2& start,
                                 const Engine::cVector2& target, std::uint32_t level, cNode* towerLevels)
    : cBulletBase(description, start, target, level, towerLevels)
{
    // This runs after the base load, so the heading and position are already set from the two
    // points.
    loadFireball(description);
}

cBulletFireball::cBulletFireball(const Engine::iXML& description, const Engine::cVector2& start,
                                 const Engine::cVector2& target, float damageFactor, std::int32_t targetClass)
    : cBulletBase(description, start, target, damageFactor, targetClass)
{
    loadFireball(description);
}

cBulletFireball::~cBulletFireball()
{
    m_effects.clear();
    m_turn.reset();
}

void cBulletFireball::loadFireball(const Engine::iXML& description)
{
    // The matrix is built even without a fireball child, because placeOf always reads it.
    m_turn = std::make_unique<cMatrix>(m_direction);
    const Engine::iXML* fireball = childOf(description, "fireball");
    if (fireball == nullptr)
        return;
    // The count is unsigned: "-1" in a user's file reads as billions of
    // effects, so it is capped at what the data checker allows.
    std::int32_t count = static_cast<std::int32_t>(m_count);
    // Parsing starts from the current count of 1, so that value stays when the attribute is
    // absent.
    parseInt(count, fireball->getAttribute(L"count"));
    // A count of -1 becomes a huge unsigned value and is capped at kMaxCount, which is 16.
    m_count = std::min(static_cast<std::uint32_t>(count), kMaxCount);
    parseFloat(m_spacing, fireball->getAttribute(L"delta"));
    std::string name;
    parseWord(name, fireball->getAttribute(L"name"));
    // This centres the row: a count of 3 and a spacing of 10 give 10, so the offsets are -10, 0
    // and 10.
    m_halfSpread = (static_cast<float>(m_count) - 1.0f) * m_spacing * 0.5f;
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || name.empty())
        return;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Emitted at the effect's own origin, the whole effect then placed: it moves with the bullet, particles and all.
        std::unique_ptr<cEmitter> effect(effects->createEffectIfVisible(name.c_str(), nullptr, false));
        // Effects that are not visible come back null and are skipped, so the row can hold fewer
        // than m_count effects.
        if (!effect)
            continue;
        effect->setAngle(m_direction);
        const Engine::cVector2 place = placeOf(i);
        const float at[2] = {place.x, place.y};
        effect->setPosition(at);
        m_effects.push_back(std::move(effect));
    }
}

Engine::cVector2 cBulletFireball::placeOf(std::uint32_t i) const
{
    // For i = 2, a spacing of 10 and a half spread of 10, the offset is 10 to the left of the
    // flight line.
    const float offset = static_cast<float>(i) * m_spacing - m_halfSpread;
    // The matrix's second column is the flight direction turned a quarter left.
    const Engine::cVector2 across(m_turn->m_m[0][1], m_turn->m_m[1][1]);
    return m_position + across * offset;
}

void cBulletFireball::placeEffects()
{
    // Each effect is placed again from the bullet's current position, so the row moves with the
    // bullet.
    for (std::uint32_t i = 0; i < m_effects.size(); ++i) {
        const Engine::cVector2 place = placeOf(i);
        const float at[2] = {place.x, place.y};
        m_effects[i]->setPosition(at);
    }
}

bool cBulletFireball::update(float step)
{
    // This records whether the bullet was still flying before this step.
    const float before = m_remainingDistance;
    bool finished = false;
    if (before > 0.0f)
        finished = cBulletBase::update(step);
    if (before > 0.0f && !finished)
        placeEffects();
    const bool alive = std::any_of(m_effects.begin(), m_effects.end(), [](const auto& e) { return e->isAlive(); });
    // The flight step returns false even on arrival, so the base's true is not passed on. The
    // landed timer starts with the next update.
    if (before > 0.0f)
        return false;
    m_landedFor += step;
    // With steps of 0.5, the bullet is deleted after 20 landed updates at most, or earlier once no
    // effect is alive.
    return !alive || m_landedFor >= kAfterlife;
}

void cBulletFireball::draw()
{
    cBulletBase::draw();
    for (const auto& effect : m_effects)
        effect->render(5);
}

// ---------------------------------------------------------------- bomb

cBombBullet::cBombBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                         std::uint32_t level, cNode* towerLevels)
    : cBulletBase(description, start, target, level, towerLevels)
{
    loadBomb(description);
}

cBombBullet::cBombBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                         float damageFactor, std::int32_t targetClass)
    : cBulletBase(description, start, target, damageFactor, targetClass)
{
    loadBomb(description);
}

void cBombBullet::loadBomb(const Engine::iXML& description)
{
    const Engine::iXML* bomb = childOf(description, "bomb_bullet");
    if (bomb == nullptr)
        return;
    // This replaces the sprite readSprite made with one read from the bomb_bullet child.
    m_sprite = std::make_unique<gfxSprite>(*bomb);
    parseFloat(m_minScale, bomb->getAttribute(L"scale_min"));
    // For a bomb the range field holds the largest scale itself.
    parseFloat(m_scaleRange, bomb->getAttribute(L"scale_max"));
}

void cBombBullet::moveTo(float step)
{
    const float flownBefore = m_distanceFlown;
    const float moved = advance(step);
    // The scale starts at the largest value and ends at the smallest. With 0.5 and 1.5, halfway
    // gives 1.5 − sin(π/4) × 1.0 ≈ 0.79.
    if (m_remainingDistance > 0.0f && m_scale >= m_minScale) {
        // A zero total distance, where the target is the start point, counts as fully flown.
        const float share = m_totalDistance > 0.0f ? flownBefore / m_totalDistance : 1.0f;
        m_scale = m_scaleRange - Engine::fastSin(std::numbers::pi_v<float> * 0.5f * share) * (m_scaleRange - m_minScale);
        m_distanceFlown += moved;
    }
    moveFlyEffect(step);
}
