#include "game/constructions/pushgroup.h"

#include <algorithm>
#include <vector>

#include "game/constructions/hedgehog.h"
#include "game/units/collisionobject.h"
#include "game/units/tankbase.h"
#include "trace.h"

#include "safeguards.h"

namespace {

/** Faster than any vehicle: the limit before the slowest one is found. */
constexpr float kNoLimit = 1.0e11f;

cHedgehog* asHedgehog(iCollisionObject* object) { return dynamic_cast<cHedgehog*>(object); }

float pressureOf(iCollisionObject* object)
{
    const auto* tank = dynamic_cast<const cTankBase*>(object);
    return tank != nullptr ? tank->getPressure() : 0.0f;
}

} // namespace

cPushGroup::cPushGroup(iCollisionObject* object)
{
    m_members.push_back(object);
    push();
}

cPushGroup::cPushGroup(cPushGroup& behind, cPushGroup& ahead)
{
    m_members.insert(m_members.end(), ahead.m_members.begin(), ahead.m_members.end());
    m_members.insert(m_members.end(), behind.m_members.begin(), behind.m_members.end());
    ahead.m_members.clear();
    behind.m_members.clear();
    push();
}

bool cPushGroup::contains(const iCollisionObject* object) const
{
    return std::find(m_members.begin(), m_members.end(), object) != m_members.end();
}

iCollisionObject* cPushGroup::getPusherOf(const iCollisionObject* member) const
{
    const auto it = std::find(m_members.begin(), m_members.end(), member);
    if (it == m_members.end() || std::next(it) == m_members.end())
        return nullptr;
    return *std::next(it);
}

std::vector<std::unique_ptr<cPushGroup>> cPushGroup::remove(iCollisionObject* member)
{
    std::vector<std::unique_ptr<cPushGroup>> split;
    const auto it = std::find(m_members.begin(), m_members.end(), member);
    if (it == m_members.end())
        return split;
    for (auto behind = std::next(it); behind != m_members.end(); ++behind)
        split.push_back(std::make_unique<cPushGroup>(*behind));
    m_members.erase(it, m_members.end());
    push();
    return split;
}

void cPushGroup::pushSingle(iCollisionObject* member)
{
    if (member->getCollisionType() == kCollisionHedgehog) {
        if (cHedgehog* hedgehog = asHedgehog(member))
            hedgehog->setPushSpeed(0.0f);
    }
    // A free vehicle drives at its own speed, a free hedgehog stands.
    member->setSpeed(member->getBaseSpeed());
}

void cPushGroup::push()
{
    if (m_members.empty())
        return;
    if (m_members.size() == 1) {
        pushSingle(m_members.front());
        return;
    }
    float pressures = 0.0f;
    float resistances = 0.0f;
    float limit = kNoLimit;
    bool allMoving = true;
    cHedgehog* first = nullptr;
    // A hedgehog at the stop point in front of the front-most vehicle: the
    // vehicles press against it through whatever hedgehogs lie between.
    bool stopAhead = false;
    // Hedgehogs behind the back-most vehicle (a stack that ran into vehicles
    // from another road where roads meet): nothing pushes them, so they
    // stand and neither resist nor hold the vehicles ahead of them.
    std::vector<iCollisionObject*> trailing;
    bool pushed = false;
    cPath* previousPath = nullptr;
    // From the back: each hedgehog follows the path of the member behind it,
    // and the leading hedgehog is the one right in front of the front-most vehicle.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        iCollisionObject* member = *it;
        if (member->getCollisionType() == kCollisionHedgehog) {
            cHedgehog* hedgehog = asHedgehog(member);
            if (hedgehog != nullptr) {
                hedgehog->setPushSpeed(0.0f);
                if (pushed) {
                    resistances += hedgehog->getResistance();
                    stopAhead = stopAhead || hedgehog->touchesStopPoint();
                }
            }
            member->setSpeed(0.0f);
            member->moveToPath(previousPath);
            if (!pushed) {
                trailing.push_back(member);
                previousPath = member->getPath();
                continue;
            }
            if (first == nullptr)
                first = hedgehog;
        } else {
            pushed = true;
            pressures += pressureOf(member);
            limit = std::min(limit, member->getBaseSpeed());
            first = nullptr;
            stopAhead = false;
        }
        allMoving = allMoving && member->isMoving();
        previousPath = member->getPath();
    }
    float speed = limit;
    bool wears = true;
    if (first != nullptr) {
        const auto livingDistance = static_cast<float>(first->getLivingDistance());
        const float v = livingDistance * pressures / (first->getLivingTime() * resistances);
        Engine::trace("sum_pressure= %f, sum_resist=%f, living_dist=%d, living_time=%f, final speed is %f",
                      static_cast<double>(pressures), static_cast<double>(resistances),
                      static_cast<int>(first->getLivingDistance()), static_cast<double>(first->getLivingTime()),
                      static_cast<double>(v));
        // The stop point holds the group still, but the hedgehog the vehicles
        // press wears on, also when the one at the stop point is further
        // ahead: else a stack of hedgehogs there would hold them for ever.
        if (allMoving || stopAhead) {
            const float deathSpeed = first->getMaxHitPoints() * v / livingDistance;
            Engine::trace("first hedgehog resist=%f, death speed is %f", static_cast<double>(first->getResistance()),
                          static_cast<double>(deathSpeed));
            first->setPushSpeed(deathSpeed);
            speed = v;
        } else {
            first->setPushSpeed(0.0f);
            speed = 0.0f;
            wears = false;
        }
    }
    if (wears) {
        if (!allMoving) {
            speed = 0.0f;
        } else if (speed > limit) {
            Engine::trace("average speed %f > than min speed %f", static_cast<double>(speed), static_cast<double>(limit));
            speed = limit;
        }
    }
    for (iCollisionObject* member : m_members)
        if (std::find(trailing.begin(), trailing.end(), member) == trailing.end())
            member->setSpeed(speed);
}
