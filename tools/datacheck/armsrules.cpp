// The rules of what units carry: their cannons (aiming, per-level lists,
// ranges and counts), the effects they hold, the troops a carrier releases
// and the shadow of a flying unit.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "gamerules.h"
#include "xml.h"

namespace DataCheck {

namespace {

// Each per-level list must hold exactly this many values, one per level.
constexpr size_t kLevels = 3;
const char* const kAimingTypes[] = {"radius", "sector", "sau"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Up to the end, numbers each followed by one separator character.
bool readValues(const std::string& text, std::vector<double>& out)
{
    out.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(',', start);
        double value = 0;
        if (!readNumber(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value))
            return false;
        out.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !out.empty();
}

} // namespace

void cGameRules::checkCannonRules(const std::string& file, const cChild& cannon, bool aircraft)
{
    const std::string aiming = attributeOf(cannon.node, L"aiming_type");
    bool known = false;
    for (const char* type : kAimingTypes)
        known = known || aiming == type;
    if (!known)
        problem(file, cannon.path, "aiming_type " + quoted(aiming) + " is none of radius, sector, sau: it never fires");
    struct Rule {
        const wchar_t* key;
        const char* name;
        double least;
        bool strict;
    };
    // strict means the values must be above least, and otherwise at least least. For example,
    // bullet_count_per_time "1,1,2" passes, while half_attack_sector "0,5,5" fails.
    const Rule rules[] = {{L"attack_radius", "attack_radius", 0, true},
                          {L"attack_speed", "attack_speed", 0, false},
                          {L"bullet_count_per_time", "bullet_count_per_time", 1, false},
                          {L"next_bullet_delay", "next_bullet_delay", 0, false},
                          {L"half_attack_sector", "half_attack_sector", 0, true}};
    for (const Rule& rule : rules) {
        const std::string text = attributeOf(cannon.node, rule.key);
        // The other keys are optional, but attack_radius is required: its empty text reads no
        // values and is reported.
        if (text.empty() && rule.key != std::wstring(L"attack_radius"))
            continue;
        std::vector<double> values;
        // A list of the wrong length already fails here, so the loop below cannot make it good.
        bool good = readValues(text, values) && values.size() == kLevels;
        for (const double value : values)
            good = good && (rule.strict ? value > rule.least : value >= rule.least);
        if (!good)
            problem(file, cannon.path, std::string(rule.name) + " " + quoted(text) + " needs 3 values " +
                                           (rule.strict ? "above " : "of at least ") + std::to_string(int(rule.least)));
    }
    const std::string rotation = attributeOf(cannon.node, L"rotation_speed");
    double speed = 0;
    // Only a present rotation_speed is checked; !(speed > 0) also rejects a NaN.
    if (!rotation.empty() && (!readNumber(rotation, speed) || !(speed > 0)))
        problem(file, cannon.path, "rotation_speed must be above 0");
    if (aircraft) {
        const std::string type = attributeOf(cannon.node, L"type");
        // The text is compared as written, so "00" or " 1" also fails.
        if (type != "0" && type != "1")
            problem(file, cannon.path, "an aircraft's cannon needs type 0 (main) or 1 (second)");
    }
}

void cGameRules::checkCarriedParts(const std::string& file, const cChild& unit, const std::set<std::string>& units)
{
    // Named effects are collected so later checks can look them up; an unnamed one is reported and
    // skipped.
    for (const cChild& effect : childrenOf(childOf(unit.node, "effects"), pathOf(unit.path, "effects"))) {
        const std::string name = attributeOf(effect.node, L"name");
        if (name.empty())
            problem(file, effect.path, "an effect needs a name");
        else
            m_carriedEffects.insert(name);
    }
    if (const Engine::iXML* carrier = childOf(unit.node, "troop_carrier")) {
        const std::string path = pathOf(unit.path, "troop_carrier");
        long long count = 0;
        // A negative or unreadable count is reported.
        if (!readInteger(attributeOf(carrier, L"count"), count) || count < 0)
            problem(file, path, "count must be a whole number of 0 or more");
        const std::string troops = attributeOf(carrier, L"contain_id");
        // The troops and wreck are checked only when the carrier releases at least one troop;
        // units holds the ids of the units in this file.
        if (count > 0 && units.count(troops) == 0)
            problem(file, path, "contain_id " + quoted(troops) + " is no unit of this file");
        if (count > 0 && childOf(carrier, "base_destroyed") == nullptr)
            problem(file, path, "no \"base_destroyed\" wreck animation");
    }
    if (const Engine::iXML* aircraft = childOf(unit.node, "aircraft")) {
        const std::string color = attributeOf(aircraft, L"shadow_color");
        // The colour must be 6 or 8 characters long and all hex digits; an empty colour is
        // accepted as absent. Each char is cast to unsigned char because isxdigit needs a
        // non-negative value.
        bool hex = color.size() == 6 || color.size() == 8;
        for (const char c : color)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c)) != 0;
        if (!color.empty() && !hex)
            problem(file, pathOf(unit.path, "aircraft"), "shadow_color " + quoted(color) + " needs 6 or 8 hex digits");
    }
}

} // namespace DataCheck
