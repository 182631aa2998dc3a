/*
 * Runs a rocket launcher that shells a stretch of its target's path rather than the unit itself.
 * Once its own reload is within the aiming time of ending, aimAt picks a centre on the path ahead
 * of the unit and locks the salvo. update then turns the launcher and, after the aiming wait,
 * launches a wave every delta_time: first one shell at the centre, then pairs spread further out
 * each way. draw marks the landing points until the first wave leaves.
 */
#include "game/weapons/katysha.h"

#include <cmath>

#include "app/gamestate.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "pfxparticles/PfxInterfaces.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kBulletsFile = "game/bullets.xml";

bool isPaused() { return g_gameState != nullptr && g_gameState->m_paused; }

} // namespace

// Defaults come first; range and speed then come from the entry named after bullet_name, and an
// error thrown while the file is read is traced and leaves them undescribed.
cKatysha::cKatysha(const Engine::iXML& node, cTowerBase* tower) : cGun(node, tower)
{
    m_aimingTime.fill(10.0f);
    m_shells.fill(3);
    m_deltaTime.fill(0.3f);
    m_range.fill(10.0f);
    m_speed.fill(100.0f);
    m_shells.fromString(node.getAttribute(L"shells"));
    bool described = false;
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance) {
        try {
            if (Engine::iXML* bullets = resources->getXML(kBulletsFile)) {
                Engine::iXML* description = nullptr;
                if (!m_bulletName.empty() && bullets->getChild(m_bulletName, description)) {
                    m_range.fromString(description->getAttribute(L"range"));
                    m_speed.fromString(description->getAttribute(L"speed"));
                    described = true;
                }
                resources->releaseResource(kBulletsFile);
            }
        } catch (const char* error) {
            Engine::trace("(EE) %s: %s", kBulletsFile, error);
        }
    }
    // Without a description both drop to 0, and a speed of 0 makes aimAt refuse every salvo.
    if (!described) {
        m_range.fill(0.0f);
        m_speed.fill(0.0f);
    }
    m_deltaTime.fromString(node.getAttribute(L"delta_time"));
    m_aimingTime.fromString(node.getAttribute(L"aiming_time"));
    std::string areaName;
    parseWord(areaName, node.getAttribute(L"target_area_pfx_name"));
    if (cExplodingManager* effects = getExplodingManager(); effects != nullptr && !areaName.empty()) {
        const float origin[2] = {0.0f, 0.0f};
        m_targetAreaEffect.reset(effects->createEffectIfVisible(areaName.c_str(), origin, false));
    }
    parseWord(m_fireName, node.getAttribute(L"fire_name"));
}

cKatysha::~cKatysha() = default;

// Always at least one shell, whatever the list holds.
std::int32_t cKatysha::getShells() const { return m_shells[m_level] < 1 ? 1 : m_shells[m_level]; }

void cKatysha::setTarget(cEnemyBase* target)
{
    // Ignored while a salvo runs, so the landing points stay put.
    if (!m_salvoRunning)
        cGun::setTarget(target);
}

void cKatysha::aimAt(iTarget* target)
{
    auto* enemy = dynamic_cast<cEnemyBase*>(target);
    cPath* path = enemy != nullptr ? enemy->getPath() : nullptr;
    const float speed = m_speed[m_level];
    // A shell that cannot fly (a user's description with no speed) never
    // lands: no salvo rather than a flight time of infinity.
    if (path == nullptr || !(speed > 0.0f)) {
        Engine::trace("(WW) rocket launcher: no salvo without a path or a shell speed");
        return;
    }
    // Half the stretch of path the shells cover, in path samples.
    const float halfSpan = kSamplesPerUnit * m_range[m_level] * static_cast<float>(getShells());
    m_targetPath = path;
    const float flightTime = (enemy->getPosition() - m_placement).length() / speed;
    // The unit's distance along the path, moved ahead by how far it goes during the flight and the
    // aiming wait, less the half span. With a half span of 30, a distance of 100 and 2 seconds at
    // 20 per second, the centre is 110; on a 120-point path 110 + 30 overshoots, so the centre is
    // clamped to 90.
    m_centre = enemy->getDistance() - halfSpan + (flightTime + m_aimingTime[m_level]) * enemy->getCurrentSpeed();
    const auto count = static_cast<float>(path->getPointCount());
    if (m_centre - halfSpan < 0.0f)
        m_centre = halfSpan;
    else if (m_centre + halfSpan > count)
        m_centre = count - halfSpan;
    m_aimingRemaining = m_aimingTime[m_level];
    m_salvoRunning = true;
    Engine::cVector2 point;
    // A centre off the path aims at the origin instead.
    if (!path->getPointAt(m_centre, point))
        point = Engine::cVector2();
    m_aimAngle = std::atan2(point.y - m_placement.y, point.x - m_placement.x);
}

float cKatysha::update(float dt)
{
    bool ready = false;
    // The launcher keeps its own reload rather than cGun's countdowns; while paused nothing counts
    // down.
    if (!isPaused()) {
        if (m_reloadRemaining > 0.0f)
            m_reloadRemaining -= dt;
        else
            ready = true;
        m_aimingRemaining -= dt;
    }
    if (!m_salvoRunning) {
        // Aiming begins once the reload left is below the aiming time, so the aiming wait overlaps
        // the end of the reload.
        if (m_reloadRemaining - m_aimingTime[m_level] < 0.0f && m_target != nullptr)
            aimAt(m_target);
    } else {
        turnTowardsAim(dt);
    }
    if (m_salvoRunning && ready && m_aimingRemaining < 0.0f) {
        launchWave(m_waveIndex);
        m_aimingRemaining = m_deltaTime[m_level];
        ++m_waveIndex;
        // An even count would never meet 2k - 1 exactly: the salvo ends once the waves cover it.
        if (2 * static_cast<std::int64_t>(m_waveIndex) - 1 >= getShells()) {
            // With 3 shells the salvo ends after waves 0 and 1 (three shells); with 4 it also
            // takes wave 2 (five shells).
            m_salvoRunning = false;
            m_reloadRemaining = m_reloadTime;
            m_waveIndex = 0;
            // The unit aimed at when the salvo began may be gone by now: the tower hands a fresh one next step.
            m_target = nullptr;
        }
    }
    return 0.0f;
}

Engine::cVector2 cKatysha::railPoint(float x, float side) const
{
    // x runs along the launcher's facing and side runs across it, both turned by the rotation
    // around the placement.
    const float c = std::cos(m_rotation);
    const float s = std::sin(m_rotation);
    return Engine::cVector2(m_placement.x + x * c - side * s, m_placement.y + x * s + side * c);
}

void cKatysha::launchWave(std::uint32_t k)
{
    if (m_targetPath == nullptr)
        return;
    const Engine::cVector2 size = getSize();
    Engine::cVector2 centre;
    if (!m_targetPath->getPointAt(m_centre, centre))
        centre = Engine::cVector2();
    // Every shell of the salvo gets the centre's flight time, so each pair lands together.
    const float flightTime = (centre - m_placement).length() / m_speed[m_level];
    if (k == 0) {
        launchShell(0.0f, m_centre, flightTime, true);
        return;
    }
    // Wave k lands 2k ranges (in samples) on each side of the centre and leaves k times
    // height/(2·shells) off the axis: with 3 shells and a height of 30, wave 1 leaves 5 units to
    // each side.
    const float d = 2.0f * m_range[m_level] * kSamplesPerUnit * static_cast<float>(k);
    const float side = static_cast<float>(k) * size.y / (2.0f * static_cast<float>(getShells()));
    launchShell(-side, m_centre - d, flightTime, false);
    launchShell(side, m_centre + d, flightTime, false);
}

void cKatysha::launchShell(float side, float landing, float flightTime, bool atOwnSpeed)
{
    Engine::cVector2 target;
    // A landing before the path's start or off its end launches nothing, not even a flash.
    if (!m_targetPath->getPointAt(landing, target) || landing < 0.0f)
        return;
    // Shells leave from the front edge of the sprite, and startFireEffect puts the flash at the
    // back edge.
    const Engine::cVector2 start = railPoint(getSize().x * 0.5f, side);
    cBulletsManager* bullets = getBulletsManager();
    cBulletBase* shell =
        bullets != nullptr ? bullets->createBullet(m_bulletName, start, target, m_node, m_level, nullptr) : nullptr;
    if (shell != nullptr) {
        // A flight time of 0 (the centre under the launcher) keeps the description's speed.
        if (!atOwnSpeed && flightTime > 0.0f)
            shell->setSpeed((start - target).length() / flightTime);
        shell->setOwner(m_owner);
    }
    startFireEffect(side);
}

void cKatysha::startFireEffect(float side) const
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || m_fireName.empty())
        return;
    const Engine::cVector2 back = railPoint(-getSize().x * 0.5f, side);
    const float at[2] = {back.x, back.y};
    if (cEmitter* effect = effects->createEffect(m_fireName.c_str(), at, false))
        effect->setDirection(m_rotation);
}

void cKatysha::draw(std::int32_t layer, float scale)
{
    cGun::draw(layer, scale);
    if (!m_targetAreaEffect)
        return;
    // The marker's scale grows with the level's range.
    if (PfxParticles::IPfxParticleEmitter* emitter = m_targetAreaEffect->getParticleEmitter())
        emitter->SetScale(2.0f * m_range[m_level] / 106.0f);
    // The landing marks show only while the first wave is being aimed.
    if (!m_salvoRunning || m_waveIndex != 0 || m_targetPath == nullptr)
        return;
    // i runs from -half to half, one mark per landing point: 3 shells give 3 marks and 4 shells
    // give 5, the same as the shells the waves launch.
    const std::int32_t half = getShells() / 2;
    for (std::int32_t i = -half; i <= half; ++i) {
        Engine::cVector2 point;
        if (!m_targetPath->getPointAt(m_centre + 2.0f * m_range[m_level] * kSamplesPerUnit * static_cast<float>(i), point))
            continue;
        const float at[2] = {point.x, point.y};
        m_targetAreaEffect->setPosition(at);
        m_targetAreaEffect->render(-1);
    }
}
