// The rules of a flying unit (kind 2): it flies over its shadow, never unloads
// troops (it would do so while falling), ramps its speeds up rather than down,
// shrinks while it falls and turns on a circle of a real radius; the lock-on
// effect must end, for the aim effect only starts once it has.
#include <cmath>
#include <string>

#include "gamerules.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Absent keys take the unit's own positive defaults; present ones must be above 0.
const wchar_t* const kPositiveKeys[] = {L"battle_speed_deg", L"acceleration_to_battle_speed_deg", L"falling_speed",
                                        L"acceleration_falling_speed"};

} // namespace

void cGameRules::checkAircraftRules(const std::string& file, const cChild& unit)
{
    if (Engine::xmlChild(unit.node, "aircraft") == nullptr)
        problem(file, unit.path, "an aircraft needs an \"aircraft\" element: without it no shadow is drawn");
    if (Engine::xmlChild(unit.node, "troop_carrier") != nullptr)
        problem(file, unit.path, "an aircraft carries no \"troop_carrier\": it would unload while falling");
    for (const wchar_t* key : kPositiveKeys) {
        const std::string text = attributeOf(unit.node, key);
        double value = 0;
        if (!text.empty() && (!readNumber(text, value) || !(value > 0) || !std::isfinite(value)))
            problem(file, unit.path, toString(key) + " " + quoted(text) + " must be above 0");
    }
    double low = 0, high = 0;
    const std::string minText = attributeOf(unit.node, L"scale_min");
    const std::string maxText = attributeOf(unit.node, L"scale_max");
    if (!readNumber(minText, low) || !readNumber(maxText, high) || !(low > 0) || !(low <= high) || !std::isfinite(high))
        problem(file, unit.path, "scale_min " + quoted(minText) + " and scale_max " + quoted(maxText) +
                                     " need 0 < scale_min <= scale_max");
    const std::string approach = attributeOf(unit.node, L"approach_radius");
    if (!approach.empty()) {
        const size_t comma = approach.find(',');
        double x = 0, y = 0;
        const bool read = readNumber(approach.substr(0, comma), x) &&
                          (comma == std::string::npos || readNumber(approach.substr(comma + 1), y));
        if (!read || !(std::hypot(x, y) > 0) || !std::isfinite(std::hypot(x, y)))
            problem(file, unit.path, "approach_radius " + quoted(approach) + " needs a length above 0");
    }
    const std::string lockOn = attributeOf(unit.node, L"aiming_effect_plane_name");
    if (!lockOn.empty())
        m_lockOnEffects.insert(lockOn);
    const std::string aim = attributeOf(unit.node, L"aiming_effect_aim_name");
    if (!aim.empty())
        m_carriedEffects.insert(aim);
}

} // namespace DataCheck
