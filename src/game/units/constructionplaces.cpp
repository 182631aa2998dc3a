// The enemy manager's half of the engineer's throw: where the leading enemies are.
#include <algorithm>
#include <limits>

#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kTrooper = 0;
constexpr std::int32_t kTank = 1;
constexpr std::int32_t kAircraft = 2;
constexpr std::int32_t kMotorcycle = 3;

/** Whether a construction of this sort fights the enemy at all. */
bool fights(const cEnemyBase& enemy, bool barbed)
{
    const std::int32_t kind = enemy.getKind();
    if (kind == kAircraft || !enemy.isActive())
        return false;
    return barbed ? kind != kTank && kind != kMotorcycle : kind != kTrooper;
}

/** Samples from the enemy to the end of its main path (a trooper's may differ from the path it walks). */
std::uint32_t remainingOf(const cEnemyBase& enemy, const cPath& mainPath)
{
    const std::uint32_t count = mainPath.getPointCount();
    std::uint32_t sample = 0;
    if (enemy.cEnemyBase::getPath() == &mainPath) {
        const float distance = enemy.getDistance();
        sample = distance > 0.0f ? static_cast<std::uint32_t>(std::min(distance, static_cast<float>(count))) : 0u;
    } else {
        const Engine::cVector2 at = enemy.getPosition();
        // A satellite runs beside its main path: its index is a close start for the walk.
        const float distance = enemy.getDistance();
        const auto start = distance > 0.0f ? static_cast<std::uint32_t>(std::min(distance, static_cast<float>(count))) : 0u;
        sample = mainPath.findNearestPointFrom(at.x, at.y, start);
    }
    return count - std::min(sample, count);
}

const std::vector<cConstructionPlace>* placesOf(const tConstructionPlaces& places, const cPath* path)
{
    const auto found = std::find_if(places.begin(), places.end(), [path](const cPathPlaces& p) { return p.path == path; });
    return found != places.end() ? &found->places : nullptr;
}

} // namespace

cPath* cEnemyManager::pickConstructionPlace(Engine::cVector2& point, float& angle, bool barbed,
                                            const tConstructionPlaces& places) const
{
    std::uint32_t bestEnemy = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t bestPlace = 0;
    cPath* chosen = nullptr;
    for (const auto& owned : m_enemies) {
        const cEnemyBase& enemy = *owned;
        cPath* mainPath = enemy.getPath();
        if (mainPath == nullptr || !fights(enemy, barbed))
            continue;
        const std::uint32_t remaining = remainingOf(enemy, *mainPath);
        if (remaining > bestEnemy)
            continue;
        const std::vector<cConstructionPlace>* list = placesOf(places, mainPath);
        if (list == nullptr)
            continue;
        // Strict: ties go to the first place met.
        for (const cConstructionPlace& place : *list) {
            if (place.free && place.remaining < remaining && place.remaining > bestPlace) {
                point = Engine::cVector2(place.x, place.y);
                bestPlace = place.remaining;
                bestEnemy = remaining;
                chosen = mainPath;
            }
        }
    }
    if (chosen == nullptr) {
        for (const cPathPlaces& list : places) {
            for (const cConstructionPlace& place : list.places) {
                if (place.free && place.remaining > bestPlace) {
                    point = Engine::cVector2(place.x, place.y);
                    bestPlace = place.remaining;
                    chosen = list.path;
                }
            }
        }
    }
    if (chosen != nullptr)
        angle = chosen->getAngleAt(chosen->getPointCount() - bestPlace);
    return chosen;
}
