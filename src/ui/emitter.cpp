/*
 * Drives one particle effect through its plays. Each update advances the kit emitter by a clamped
 * step, then a small state machine in m_phase decides whether a play has ended and, while plays
 * remain, waits restartDelay seconds before reset starts the next one. setLoop sets the play count
 * and pause, and with a random pause it puts the emitter into the waiting phase first. The whole
 * effect is placed through m_transform, which is handed to the kit after every change, while
 * m_point only moves where new particles appear. External emitters also sit in g_extEmitters and
 * take themselves out of it when deleted.
 */
#include "ui/emitter.h"

#include <algorithm>

#include "game/game.h"
#include "mathutil.h"

std::vector<cEmitter*> g_extEmitters;

namespace {

constexpr float kMaxStep = 0.3f;
constexpr float kGraceTime = 1.0f;


} // namespace

// Removal moves the last entry into the gap, so the list's order is not kept, and only the first
// match is taken out.
void unregisterEmitter(cEmitter* emitter)
{
    const auto it = std::find(g_extEmitters.begin(), g_extEmitters.end(), emitter);
    if (it == g_extEmitters.end())
        return;
    *it = g_extEmitters.back();
    g_extEmitters.pop_back();
}

cEmitter::cEmitter(PfxParticles::IPfxParticleEmitter* emitter, const float* point, bool external, std::string name, bool accelerated,
                   bool ignoreGamePause)
    : m_emitter(emitter), m_external(external ? 1 : 0), m_transform(std::make_unique<cMatrix>()), m_name(std::move(name)),
      m_accelerated(accelerated), m_ignoreGamePause(ignoreGamePause)
{
    // Effects turn in the screen's plane, whose normal points away from the viewer.
    m_transform->setAxis(0.0f, 0.0f, 1.0f);
    setOffset(point);
}

cEmitter::~cEmitter()
{
    m_emitter.reset();
    if (m_external != 0)
        unregisterEmitter(this);
}

float cEmitter::restartDelay() const
{
    if (!m_random)
        return static_cast<float>(m_period);
    // A range below one second holds no whole second to pick: no delay.
    return m_period < 1 ? 0.0f : static_cast<float>(Engine::randomInt(0, m_period));
}

bool cEmitter::update(float dt)
{
    // Example: a scaled step of 2 s after a stall advances the effect by only 0.3 s, so the
    // particles do not leap.
    const float step = std::min(dt * g_playStepScale, kMaxStep);
    m_time += step;
    m_emitter->Prepare(m_time, step);
    if (m_point)
        m_emitter->Move(m_time, step, (*m_point)[0], (*m_point)[1], 0.0f, m_phase == 0 ? 1 : 0);
    else
        m_emitter->MoveInPlace(m_time, step);
    if (m_phase == 0) {
        if (m_timer > 0.0f)
            m_timer -= step;
        // After the grace time a play has ended once its particles are gone.
        if (m_timer <= 0.0f && !m_emitter->HasParticles()) {
            // Example: with loop 3 the first play ends with 2 left and the emitter waits. After
            // the third play m_loop is 0, nothing restarts, and isAlive soon reports false. A loop
            // of -1 is never counted down.
            if (m_loop > 0)
                --m_loop;
            if (m_loop == -1 || m_loop > 0) {
                m_timer = restartDelay();
                m_phase = 1;
            }
        }
    } else if (m_phase == 1) {
        m_timer -= step;
        if (m_timer <= 0.0f)
            reset();
    }
    return isAlive();
}

void cEmitter::reset()
{
    m_phase = 0;
    m_time = 0.0f;
    m_timer = kGraceTime;
    m_emitter->Reset();
}

void cEmitter::render(std::int32_t budget)
{
    if (budget < 0)
        m_emitter->RenderAll();
    else
        m_emitter->Render(budget, 1);
}

void cEmitter::setPosition(const float* xy)
{
    // The translation sits in the last column of the first two rows, and the kit only sees it once
    // the matrix is set again.
    m_transform->m_m[0][3] = xy[0];
    m_transform->m_m[1][3] = xy[1];
    m_emitter->SetWorldMatrix(m_transform->data());
}

void cEmitter::setAngle(float angle)
{
    m_transform->setAxisRotation(angle);
    m_emitter->SetWorldMatrix(m_transform->data());
}

void cEmitter::setOffset(const float* xy)
{
    if (xy != nullptr)
        m_point = std::array<float, 2>{xy[0], xy[1]};
    else
        m_point.reset();
}

void cEmitter::setDirection(float angle) { m_emitter->SetAngle(angle); }

void cEmitter::setLoop(std::int32_t loop, float period, bool random)
{
    m_loop = loop;
    m_random = random;
    // Only whole seconds count, so a period of 2.7 is kept as 2.
    m_period = Engine::truncateToInt(period);
    // A random start waits first; without a whole second to pick from it starts at once.
    if (m_random && m_period >= 1) {
        m_phase = 1;
        m_timer = restartDelay();
    }
}

bool cEmitter::isAlive() const
{
    if (m_loop > 0 || m_loop == -1)
        return true;
    if (m_timer > 0.0f)
        return true;
    return m_emitter->HasParticles();
}

std::int32_t cEmitter::getNumParticles() const { return m_emitter->GetNumParticles(); }
