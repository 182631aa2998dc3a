/*
 * Drives a tower gun through building, stepping and firing. The constructor reads the node's keys
 * into per-level lists and builds the recoil picture and up to two muzzle flashes. Each update
 * advances the recoil, runs the reload and per-bullet countdowns, takes one turning step and fires
 * when all three allow. fire advances the salvo, swaps barrels, rolls the debuffs and asks the
 * bullets manager for a bullet. setTarget only fixes the aim angle, and createGun picks the class
 * by tower type.
 */
#include "game/weapons/gun.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/game.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/weapons/controltowergun.h"
#include "game/weapons/gunanimated.h"
#include "game/weapons/katysha.h"
#include "gfx/animation2.h"
#include "gfx/geometry.h"
#include "mathutil.h"
#include "trace.h"
#include "gui/countdown.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Null without an exploding manager or a name; the muzzle offset goes to the particle emitter,
// while setPosition later gives the emitter its world point.
std::unique_ptr<cEmitter> fireEffect(const std::string& name, const Engine::cVector2& offset, bool forced)
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || name.empty())
        return nullptr;
    std::unique_ptr<cEmitter> effect(effects->createEffectIfVisible(name.c_str(), nullptr, forced));
    if (effect && effect->getParticleEmitter() != nullptr)
        effect->getParticleEmitter()->SetPosition(offset.x, offset.y, 0.0f);
    return effect;
}

// With no game state the game counts as running.
bool isPaused() { return g_gameState != nullptr && g_gameState->m_paused; }

} // namespace

// Without a tower the node stays null: rollDebuffs then rolls nothing, and bullets get no node.
cGun::cGun(const Engine::iXML& node, cTowerBase* tower)
    : m_node(tower != nullptr ? tower->getNode() : nullptr), m_owner(tower)
{
    parseVector(m_position, node.getAttribute(L"position"));
    parseVector(m_position2, node.getAttribute(L"position2"));
    parseWord(m_bulletName, node.getAttribute(L"bullet_name"));
    parseFloat(m_rotationSpeed, node.getAttribute(L"rotation_speed"));
    parseFloat(m_forestalling, node.getAttribute(L"forestalling"));
    std::string fireName;
    parseWord(fireName, node.getAttribute(L"fire_name"));
    // Each list starts from its default, one bullet per salvo and 0.1 seconds between bullets,
    // before the node's list is read over it.
    m_bulletsPerSalvo.fill(1);
    m_bulletsPerSalvo.fromString(node.getAttribute(L"bullet_count_per_time"));
    m_nextBulletDelay.fill(0.1f);
    m_nextBulletDelay.fromString(node.getAttribute(L"next_bullet_delay"));
    // One second, which matches the reload time until setAttackSpeed replaces both.
    m_reload = std::make_unique<cCountDown>(1.0f);
    // The flash is forced: it is part of the gun, not decoration. It waits quiet for the first shot.
    m_fireEffect = fireEffect(fireName, m_position, true);
    if (m_fireEffect)
        m_fireEffect->setPhase(cEmitter::kPhaseHeld);
    std::string fireName2;
    parseWord(fireName2, node.getAttribute(L"fire_name2"));
    // Unlike the first flash, the second is not forced and is not put on hold here.
    m_fireEffect2 = fireEffect(fireName2, m_position2, false);
    m_animated = std::make_unique<cGunAnimated>(node);
}

cGun::~cGun() = default;

float cGun::getReloadRemaining() const { return m_reload->getRemaining(); }

void cGun::setPosition(const Engine::cVector2& point)
{
    m_placement = point;
    const float at[2] = {point.x, point.y};
    // Only the emitters' world point moves here; placeFireEffects sets their muzzle offsets and
    // angle each step.
    for (cEmitter* effect : {m_fireEffect.get(), m_fireEffect2.get()})
        if (effect != nullptr)
            effect->setPosition(at);
}

void cGun::setAttackSpeed(float speed)
{
    // A speed of 2 gives 0.5 seconds from one salvo start to the next.
    m_reloadTime = 1.0f / speed;
    m_reload->setDuration(m_reloadTime);
}

Engine::cVector2 cGun::getSize() const
{
    const gfxAnimation2& sprite = m_animated->getSprite();
    return Engine::cVector2(static_cast<float>(sprite.getWidth()), static_cast<float>(sprite.getHeight()));
}

// ---------------------------------------------------------------- aiming

cEnemyBase* cGun::findTarget(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                             const cNode* node, const std::vector<cEnemyBase*>& taken)
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr)
        return nullptr;
    const auto level = static_cast<std::int32_t>(m_level);
    return enemies->findTarget(position, maxRange, minRange, node, level, taken);
}

void cGun::aimAt(const cEnemyBase& target)
{
    // The target's position m_forestalling ahead; the angle is measured from the placement, so a
    // lead point of (10,10) seen from the origin gives pi/4.
    const Engine::cVector2 lead = target.getPositionAt(m_forestalling);
    m_aimAngle = std::atan2(lead.y - m_placement.y, lead.x - m_placement.x);
}

void cGun::stopFireEffects()
{
    for (cEmitter* effect : {m_fireEffect.get(), m_fireEffect2.get()})
        if (effect != nullptr)
            effect->setPhase(cEmitter::kPhaseHeld);
}

// Only the aim angle changes here; the head turns in later update steps, and a running salvo's
// count is dropped there once the target is null.
void cGun::setTarget(cEnemyBase* target)
{
    m_target = target;
    if (target != nullptr)
        aimAt(*target);
    else
        stopFireEffects();
}

bool cGun::turnTowardsAim(float dt)
{
    // The tolerance and the speed both go in as radians, and rotateTowards moves m_rotation in
    // place.
    return rotateTowards(dt, m_aimAngle, kAimTolerance * kRadiansPerDegree, m_rotationSpeed * kRadiansPerDegree,
                         m_rotation);
}

Engine::cVector2 cGun::getMuzzlePoint() const
{
    // The offset (10,0) at rotation pi/2 lands at (placement.x, placement.y + 10).
    const float c = std::cos(m_rotation);
    const float s = std::sin(m_rotation);
    return Engine::cVector2(m_placement.x + m_position.x * c - m_position.y * s,
                            m_placement.y + m_position.x * s + m_position.y * c);
}

// ---------------------------------------------------------------- one step

float cGun::update(float dt)
{
    // Outside a mission nothing moves, not even the recoil.
    if (g_game == nullptr || getEnemyManager() == nullptr)
        return 0.0f;
    m_animated->update(dt);
    // While paused the countdowns stand still, so no shot leaves, but the head and the recoil
    // still move.
    const bool ready = !isPaused() && runCountdowns(dt);
    if (m_target == nullptr && m_salvoCounter > 0)
        m_salvoCounter = 0;
    // The head turns every step, towards the last aim angle even when there is no target.
    const bool aimed = turnTowardsAim(dt);
    // Taken before fire, so this shot leaves from the barrel side that was in use before fire
    // flips it.
    const Engine::cVector2 muzzle = getMuzzlePoint();
    if (aimed && m_target != nullptr && ready)
        fire(muzzle);
    placeFireEffects();
    return 0.0f;
}

bool cGun::runCountdowns(float dt)
{
    m_reload->update(dt);
    // The reload restarts at each salvo start and runs alongside the salvo, so the reload time
    // spans one salvo start to the next. With no target it waits at zero, and the next target
    // opens a salvo on its first step.
    if (m_reload->getRemaining() <= 0.0f && m_target != nullptr) {
        // A new salvo: its first bullet is due at once.
        m_nextBullet = std::make_unique<cCountDown>(m_nextBulletDelay[m_level]);
        m_reload->restart();
    }
    // With no salvo open, no bullet is due.
    if (!m_nextBullet)
        return false;
    m_nextBullet->update(dt);
    return m_nextBullet->getRemaining() <= 0.0f;
}

void cGun::fire(const Engine::cVector2& muzzle)
{
    ++m_salvoCounter;
    // The counter is widened to a signed type before it is compared with the int list, so a count
    // of 0 or less ends every salvo after one bullet. With 3 per salvo, shots 1 and 2 rearm the
    // bullet delay and shot 3 closes the salvo until the next reload.
    if (static_cast<std::int64_t>(m_salvoCounter) < m_bulletsPerSalvo[m_level]) {
        m_nextBullet->setDuration(m_nextBulletDelay[m_level]);
        m_nextBullet->restart();
    } else {
        m_nextBullet.reset();
        m_salvoCounter = 0;
    }
    m_animated->startRecoil();
    // Twin barrels: with a flash to show it, the next shot leaves from the other side.
    if (m_fireEffect) {
        m_fireEffect->reset();
        m_position.y = -m_position.y;
    }
    if (m_fireEffect2) {
        m_fireEffect2->reset();
        m_position2.y = -m_position2.y;
    }
    // The bullet is aimed at the lead point again rather than along the head's angle.
    const Engine::cVector2 aim = m_target->getPositionAt(m_forestalling);
    // The debuffs are rolled before, and whether or not, the bullets manager makes a bullet.
    rollDebuffs();
    cBulletsManager* bullets = getBulletsManager();
    if (bullets == nullptr)
        return;
    if (cBulletBase* bullet = bullets->createBullet(m_bulletName, muzzle, aim, m_node, m_level, m_target))
        bullet->setOwner(m_owner);
}

void cGun::rollDebuffs()
{
    cEnemyManager* enemies = getEnemyManager();
    if (m_node == nullptr || enemies == nullptr)
        return;
    const auto unitClass = static_cast<unsigned>(m_target->getClassIndex());
    const auto level = static_cast<int>(m_level);
    float factor = 1.0f;
    float time = 0.0f;
    float probability = 0.0f;
    // Each getter fills factor, time and probability for the target's class and the gun's level;
    // the defense call overwrites the slow's values.
    m_node->getSlow(unitClass, level, factor, time, probability);
    // A time of 0 turns the effect off; a probability of 0.25 passes about a quarter of the
    // uniform draws, and each effect makes its own draw.
    if (time > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f))
        enemies->applySlow(m_target, factor, time);
    m_node->getDefense(unitClass, level, factor, time, probability);
    if (time > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f))
        enemies->applyDefense(m_target, factor, time);
}

void cGun::placeFireEffects()
{
    // Runs after fire in the same step, so the flashes move to the barrel side that fire has just
    // flipped to.
    const std::pair<cEmitter*, const Engine::cVector2*> effects[] = {{m_fireEffect.get(), &m_position},
                                                                      {m_fireEffect2.get(), &m_position2}};
    for (const auto& [effect, offset] : effects) {
        if (effect == nullptr)
            continue;
        effect->setAngle(m_rotation);
        if (effect->getParticleEmitter() != nullptr)
            effect->getParticleEmitter()->SetPosition(offset->x, offset->y, 0.0f);
    }
}

void cGun::draw(std::int32_t layer, float /*scale*/)
{
    // Layer 0 draws the gun at its placement and rotation, layer 1 draws the flashes, and any
    // other layer draws nothing.
    if (layer == 0) {
        m_animated->draw(m_placement, m_rotation, 1.0f);
        return;
    }
    if (layer != 1)
        return;
    for (cEmitter* effect : {m_fireEffect.get(), m_fireEffect2.get()})
        if (effect != nullptr)
            effect->render(-1);
}

// ---------------------------------------------------------------- factory

cGun* createGun(cTowerBase* tower, const std::int32_t& type, const Engine::iXML& node)
{
    // Types 0 and 3 share the plain gun; type 2 reads the node's own "type" key to choose.
    switch (type) {
    case 0:
    case 3:
        return new cGun(node, tower);
    case 1:
        return new cControlTowerGun(tower, node);
    case 2: {
        std::string kind;
        parseWord(kind, node.getAttribute(L"type"));
        if (kind != "katysha")
            return new cGun(node, tower);
        return new cKatysha(node, tower);
    }
    default:
        return nullptr;
    }
}
