/*
 * Converts sector angles from degrees and tests a drag's direction against a sector.
 */
#include "gui/dragsector.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

float guiSectorRadians(float degrees) { return degrees * (kPi / 180.0f); }

bool guiIsDragInSector(const Engine::cVector2& d, float sectorStart, float sectorEnd)
{
    float lo = sectorStart, hi = sectorEnd;
    Engine::cVector2 axis(1.0f, 0.0f);
    // Example: 200 to 340 degrees becomes 20 to 160, measured from the left.
    if (lo >= kPi) {
        lo -= kPi;
        hi -= kPi;
        axis = {-1.0f, 0.0f};
    }
    const float angle = d == Engine::cVector2() ? 0.0f : d.angle(&axis);
    return lo < angle && angle < hi;
}
