/*
 * Builds a bullet from its XML description and flies it in a straight line from its start point to
 * its target point, one update step at a time, with sounds and effects at launch and on arrival.
 * Both constructors run load. load sets the heading and distances from the two points, reads the
 * per-level range, power and speed, and then reads the sound, sprite and effect children in that
 * order. update runs the flight: it fires the start effect once and calls the overridable moveTo.
 * On arrival it plays the end sound and, once only, applies damage, hands experience to the owner
 * and starts the end effect. Subclasses share the protected fields and reuse advance and
 * moveFlyEffect.
 */
#include "game/bullets/bulletbase.h"

#include <cmath>
#include <numbers>

#include "app/gamestate.h"
#include "game/bullets/bulletsmanager.h"
#include "game/gamesounds.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "mathutil.h"
#include "textconv.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Returns the named child, or null when getChild finds none, so a caller can test for the child
// and use it in one condition.
const Engine::iXML* childOf(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

/** The list's value at the level; the values not given are 0. */
float levelOf(const Engine::iXML& node, const wchar_t* key, std::uint32_t level)
{
    cArray<float, 3> values;
    values.fromString(node.getAttribute(key));
    // The level picks one of the three per-level values; for values 10, 20 and 30, level 1 gives
    // 20.
    return values[level];
}

void play(const std::string& sound)
{
    // Nothing plays without a sound manager or for an empty name, so a description with no sound
    // attribute stays silent.
    if (g_gameSoundManager != nullptr && !sound.empty())
        g_gameSoundManager->play(sound.c_str(), false);
}

/** A holiday world's own version of the sound, when the game has one. */
std::string holidayName(const std::string& name)
{
    // Without a game state, world 0 is asked about. A result of 0 keeps the plain name.
    const std::uint32_t holiday = cWorld::isHolidayWorld(g_gameState != nullptr ? g_gameState->m_currentWorld : 0);
    if (holiday == 0 || g_gameSoundManager == nullptr)
        return name;
    // For holiday 2 and "shot" this looks up "feast2_shot" and falls back to "shot" when the sound
    // manager has no such sound.
    const std::string feast = "feast" + std::to_string(holiday) + "_" + name;
    return g_gameSoundManager->hasSound(feast.c_str()) ? feast : name;
}

/** The first word of the attribute, in its holiday version; empty when absent. */
std::string soundName(const Engine::iXML& sound, const wchar_t* key)
{
    std::string name;
    parseWord(name, sound.getAttribute(key));
    // An empty name skips the holiday lookup, so callers can still test for empty to see that the
    // attribute is absent.
    return name.empty() ? name : holidayName(name);
}

} // namespace

void cBulletBase::startEffect(const std::string& name, const Engine::cVector2& at, float direction)
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || name.empty())
        return;
    // The effects manager takes the point as an array of two floats.
    const float point[2] = {at.x, at.y};
    if (cEmitter* effect = effects->createEffect(name.c_str(), point, false))
        effect->setDirection(direction);
}

// Keeps the tower's level table and level, which levelValue reads on each hit; the target class
// stays kClassEnemies.
cBulletBase::cBulletBase(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                         std::uint32_t level, cNode* towerLevels)
    : m_startPoint(start), m_position(start), m_targetPoint(target), m_towerLevels(towerLevels), m_level(level)
{
    load(description, level);
}

// Power is scaled after load because load overwrites m_power. The level table stays null, so
// damageEnemies returns early and levelValue gives 0.
cBulletBase::cBulletBase(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                         float damageFactor, std::int32_t targetClass)
    : m_startPoint(start), m_position(start), m_targetPoint(target), m_targetClass(targetClass)
{
    load(description, 0);
    m_power *= damageFactor;
}

cBulletBase::~cBulletBase() = default;

// ---------------------------------------------------------------- reading

void cBulletBase::load(const Engine::iXML& description, std::uint32_t level)
{
    // m_position still equals the start point here. For example, from (0,0) to (3,4) the total
    // distance is 5 and the heading is atan2(4,3).
    const Engine::cVector2 way = m_targetPoint - m_position;
    m_direction = std::atan2(way.y, way.x);
    m_rotation = m_direction;
    m_totalDistance = way.length();
    m_remainingDistance = m_totalDistance;
    m_range = levelOf(description, L"range", level);
    m_power = levelOf(description, L"power", level);
    m_speed = levelOf(description, L"speed", level);
    // readSounds plays the launch sound at once unless the sound is held for the end.
    if (const Engine::iXML* sound = childOf(description, "sound"))
        readSounds(*sound);
    if (const Engine::iXML* bullet = childOf(description, "bullet"))
        readSprite(*bullet);
    // Both names are cleared first, so a description without an effect child leaves them empty and
    // startEffect then does nothing.
    m_startEffect.clear();
    m_endEffect.clear();
    if (const Engine::iXML* effect = childOf(description, "effect"))
        readEffects(*effect);
    // readSprite stored scale_max here, and this turns it into the amount above the minimum: a
    // minimum of 0.5 and a maximum of 1.5 give 1.0. Without a bullet child both defaults are 1, so
    // the range is 0 and moveTo never changes the scale.
    m_scaleRange -= m_minScale;
    parseFloat(m_rangePowerLoss, description.getAttribute(L"range_power_loss"));
}

void cBulletBase::readSounds(const Engine::iXML& sound)
{
    // In speed-up mode the fast launch sound is tried first. When it is absent, or the game is not
    // sped up, "name" is used.
    if (g_gameState != nullptr && g_gameState->m_speedUp)
        m_launchSound = soundName(sound, L"name_fast");
    if (m_launchSound.empty())
        m_launchSound = soundName(sound, L"name");
    // The end sound starts empty, so this first read sets it.
    if (m_endSound.empty())
        m_endSound = soundName(sound, L"name_end");
    // With sound_at_end set, the launch sound is held back, and update plays it once on arrival.
    Engine::stringToBool(m_soundAtEnd, sound.getAttribute(L"sound_at_end"));
    if (!m_soundAtEnd)
        play(m_launchSound);
}

void cBulletBase::readSprite(const Engine::iXML& bullet)
{
    // A stream of shells of one kind: the manager reads the picture once, each takes a copy.
    cBulletsManager* bullets = getBulletsManager();
    // Without a bullets manager or a kept sprite, the bullet builds its own sprite from the node.
    const gfxSprite* kept = bullets != nullptr ? bullets->spriteOf(bullet) : nullptr;
    m_sprite = kept != nullptr ? kept->clone() : std::make_unique<gfxSprite>(bullet);
    parseFloat(m_minScale, bullet.getAttribute(L"scale_min"));
    parseFloat(m_scaleRange, bullet.getAttribute(L"scale_max"));
    parseFloat(m_rotationSpeed, bullet.getAttribute(L"rotate_speed"));
    // A spinning picture starts at any angle, so that a stream of them does not look stamped.
    if (m_rotationSpeed > 0.0f)
        m_rotation = Engine::randomFloat(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
}

void cBulletBase::readEffects(const Engine::iXML& effect)
{
    std::string fly;
    parseWord(fly, effect.getAttribute(L"fly_effect"));
    // Any earlier fly effect is dropped. The new one may stay null when the effect is not visible
    // or not named.
    m_flyEffect.reset();
    if (cExplodingManager* effects = getExplodingManager(); effects != nullptr && !fly.empty())
        m_flyEffect.reset(effects->createEffectIfVisible(fly.c_str(), nullptr, false));
    if (m_flyEffect) {
        // The effect is placed at the launch point; moveFlyEffect later shifts it by the offset
        // flown from the start point.
        const float at[2] = {m_position.x, m_position.y};
        m_flyEffect->setPosition(at);
    }
    m_startEffect = toString(effect.getAttribute(L"start_effect"));
    m_endEffect = toString(effect.getAttribute(L"end_effect"));
}

// ---------------------------------------------------------------- flight

bool cBulletBase::update(float step)
{
    // The start effect fires on the first update only, at the launch point, because the bullet has
    // not moved yet.
    if (m_startEffectPending) {
        m_startEffectPending = false;
        startEffect(m_startEffect, m_position, m_direction);
    }
    moveTo(step);
    // The position is not clamped, so the last step can carry the bullet slightly past the target
    // point.
    const bool arrived = m_remainingDistance <= 0.0f;
    if (arrived) {
        if (m_soundAtEnd) {
            m_soundAtEnd = false;
            play(m_launchSound);
        }
        play(m_endSound);
    }
    // m_done limits damage, experience and the end effect to one arrival, even when update is
    // called again.
    if (!m_done && arrived) {
        applyDamage();
        m_done = true;
        // Experience is given after the damage, so the damage just dealt counts.
        giveExperience();
        startEffect(m_endEffect, m_position, m_direction);
    }
    return arrived;
}

void cBulletBase::moveTo(float step)
{
    const float moved = advance(step);
    if (m_remainingDistance > 0.0f && m_scaleRange > 0.0f) {
        // Arcing over the field: largest halfway, by the distance flown before this step.
        m_scale = m_minScale + m_scaleRange * std::sin(std::numbers::pi_v<float> * m_distanceFlown / m_totalDistance);
        // The scale used the distance flown before this step. With a minimum of 0.5 and a range of
        // 1, a quarter of the way gives 0.5 + sin(π/4) ≈ 1.21.
        m_distanceFlown += moved;
    }
    moveFlyEffect(step);
}

float cBulletBase::advance(float step)
{
    const Engine::cVector2 old = m_position;
    const float d = m_speed * step;
    m_position.x += std::cos(m_direction) * d;
    m_position.y += std::sin(m_direction) * d;
    m_rotation += m_rotationSpeed * step;
    // moved equals |speed × step| up to rounding, because the step runs along a unit heading.
    const float moved = (m_position - old).length();
    m_remainingDistance -= moved;
    return moved;
}

void cBulletBase::moveFlyEffect(float step)
{
    if (!m_flyEffect)
        return;
    m_flyEffect->setDirection(m_direction);
    // The offset is measured from the start point, where readEffects placed the effect.
    const Engine::cVector2 offset = m_position - m_startPoint;
    const float at[2] = {offset.x, offset.y};
    m_flyEffect->setOffset(at);
    m_flyEffect->update(step);
}

void cBulletBase::draw()
{
    if (m_sprite)
        m_sprite->draw(m_position.x, m_position.y, m_rotation, m_scale, 0.0f);
    if (m_flyEffect)
        m_flyEffect->render(-1);
}

bool cBulletBase::isGroundTargeted() const
{
    // Classes 1 and 3 are drawn in the air pass; 0, 2 and any other value count as ground.
    return m_targetClass != kClassAirEnemies && m_targetClass != kClassInterceptors;
}
