// The rules of the engineers' descriptions: what they throw, their figure,
// their stock per level and the values of the construction they throw, the
// effects and sounds it starts, and the stop point their missions need.

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamerules.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kTowers = "game/towers.xml";
const char* const kSounds = "sounds/soundmanager.xml";
// Each effect a construction names is looked up in both lists and reported for each list that
// lacks it.
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
// Construction kind bits: 1 an obstacle (hedgehog), 2 wire values.
constexpr unsigned kHedgehogBit = 1;
// The bits combine: "barb_wire_hedgehog" gives 3, so both the wire and the hedgehog values are
// checked.
constexpr unsigned kWireBit = 2;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// An unknown type gives 0. checkEngineer reports it, and checkConstruction then checks neither the
// wire nor the hedgehog values.
unsigned kindOf(const std::string& type)
{
    if (type == "hedgehog")
        return kHedgehogBit;
    if (type == "barb_wire")
        return kWireBit;
    if (type == "barb_wire_hedgehog")
        return kHedgehogBit | kWireBit;
    return 0;
}

/** The blank- or comma-separated numbers; false when one is not a number. */
bool readValues(const std::string& text, std::vector<double>& out)
{
    // Commas become blanks, so "1,2 3" splits into three items. Values are appended to out, which
    // callers pass empty. A false return may leave the earlier items in it.
    std::string items = text;
    for (char& c : items)
        if (c == ',')
            c = ' ';
    std::stringstream stream(items);
    std::string item;
    while (stream >> item) {
        double value = 0;
        // Each item must read whole as a number and be finite.
        if (!readNumber(item, value) || !std::isfinite(value))
            return false;
        out.push_back(value);
    }
    return true;
}

// Each rule's text is what the message prints after "needs numbers" when a value fails.
constexpr cValueRule kAbove0{0, false, 0, false, "above 0"};
constexpr cValueRule kShare{0, true, 1, true, "within 0 to 1"};
constexpr cValueRule kAtLeast1{1, true, 0, false, "1 or more"};

} // namespace

bool cGameRules::checkEngineerValues(const Engine::iXML* node, const std::string& path, const wchar_t* key,
                                     const cValueRule& rule)
{
    const std::string text = attributeOf(node, key);
    if (text.empty())
        return true; // the default holds
    std::vector<double> values;
    // A text of only blanks or commas reads no values and fails. With kShare, "0.5, 1.2" reads two
    // values; 1.2 lies outside 0 to 1, so good turns false and stays false through the loop.
    bool good = readValues(text, values) && !values.empty();
    for (double value : values)
        good = good && (rule.inclusiveLow ? value >= rule.low : value > rule.low) && (!rule.bounded || value <= rule.high);
    if (!good)
        problem(kTowers, path, toString(key) + " " + quoted(text) + " needs numbers " + rule.text);
    // Callers use the result to read the values again only when they passed.
    return good;
}

// An engineer's node under tower_a, tagged "engineer".
void cGameRules::checkEngineer(long long world, const Engine::iXML* description, const std::string& path)
{
    // The world is noted before any check, so even a faulty engineer makes its world's missions
    // need a stop point.
    m_engineerWorlds.insert(world);
    const std::string type = attributeOf(description, L"type");
    const unsigned kind = kindOf(type);
    if (kind == 0)
        problem(kTowers, path, "type " + quoted(type) + " is not \"hedgehog\", \"barb_wire\" or \"barb_wire_hedgehog\": it throws nothing");

    const Engine::iXML* animation = Engine::xmlChild(description, "animation");
    if (animation == nullptr || !isSized(animation)) {
        problem(kTowers, pathOf(path, "animation"), "the engineer's figure needs a rect wider and taller than 0");
    } else {
        // Absent "frames" and "throw_frame" read as 1 and 0. "throw_frame" must lie in 0 to frames
        // minus 1: with frames 8, a throw_frame of 8 fails. A bad "frames" value skips the
        // "throw_frame" check.
        long long frames = 1, frame = 0;
        const std::string framesText = attributeOf(animation, L"frames");
        const std::string frameText = attributeOf(animation, L"throw_frame");
        if (!framesText.empty() && (!readInteger(framesText, frames) || frames < 1))
            problem(kTowers, pathOf(path, "animation"), "frames " + quoted(framesText) + " must be 1 or more");
        else if (!frameText.empty() && (!readInteger(frameText, frame) || frame < 0 || frame >= frames))
            problem(kTowers, pathOf(path, "animation"),
                    "throw_frame " + quoted(frameText) + " is not below its " + std::to_string(frames) +
                        " frames: the construction would stay in the engineer's hands");
    }

    std::vector<double> most;
    const std::string mostText = attributeOf(description, L"max_constructions");
    // Stock is compared level by level only after the values passed kAtLeast1. With "2 3 2", index
    // 2 holds 2, below 3, and is reported as a drop at level 2.
    if (checkEngineerValues(description, path, L"max_constructions", kAtLeast1) && readValues(mostText, most))
        for (size_t i = 1; i < most.size(); ++i)
            if (most[i] < most[i - 1])
                problem(kTowers, path, "max_constructions " + quoted(mostText) + " drops at level " + std::to_string(i) +
                                           ": an upgrade would take stock away");
    checkEngineerValues(description, path, L"reload_time", kAbove0);
    checkEngineerSound(description, path, L"throw_sound");

    // Without a construction nothing further can be checked, so it returns after the report.
    const Engine::iXML* construction = Engine::xmlChild(description, "construction");
    if (construction == nullptr) {
        problem(kTowers, path, "no \"construction\" element: it throws nothing");
        return;
    }
    checkConstruction(construction, pathOf(path, "construction"), kind);
}

void cGameRules::checkConstruction(const Engine::iXML* construction, const std::string& path, unsigned kind)
{
    // The sprite must have a size above 0. The values below are checked only when present, as
    // checkEngineerValues accepts an absent one.
    if (!isSized(Engine::xmlChild(construction, "sprite")))
        problem(kTowers, pathOf(path, "sprite"), "the construction's sprite needs a rect wider and taller than 0");
    checkEngineerValues(construction, path, L"self_radius", kAbove0);
    // Wire and hedgehog values are checked only for the kind bits they belong to; "self_radius"
    // and "damage" are checked for every kind.
    if ((kind & kWireBit) != 0) {
        checkEngineerValues(construction, path, L"slow_coof", kShare);
        checkEngineerValues(construction, path, L"damage_sec", kAbove0);
    }
    checkEngineerValues(construction, path, L"damage", kShare);
    if ((kind & kHedgehogBit) != 0) {
        checkEngineerValues(construction, path, L"hp", kAbove0);
        checkEngineerValues(construction, path, L"resistance", kAbove0);
        checkEngineerValues(construction, path, L"living_time", kAbove0);
        checkEngineerValues(construction, path, L"living_distance", kAtLeast1);
        checkEngineerValues(construction, path, L"explode_chance", kShare);
    }
    for (const wchar_t* key : {L"deployment_sound", L"destruction_sound"})
        checkEngineerSound(construction, path, key);
    // Both are started as effects that must end: the effects manager keeps them until they do.
    for (const wchar_t* key : {L"dust_name", L"destruction_effect"}) {
        const std::string effect = attributeOf(construction, key);
        if (effect.empty())
            continue;
        // Each list is searched separately. A missing effect is reported against towers.xml once
        // per list lacking it, and a "loop" of "-1" against the list file once per matching entry.
        for (const char* list : kEffectLists) {
            bool found = false;
            for (const cChild& entry : childrenOf(Engine::xmlChild(document(list), "particles"), "particles")) {
                if (attributeOf(entry.node, L"name") != effect)
                    continue;
                found = true;
                if (attributeOf(entry.node, L"loop") == "-1")
                    problem(list, "particles", "effect " + quoted(effect) + " plays for ever, but a construction starts it as an effect that must end");
            }
            if (!found)
                problem(kTowers, path, toString(key) + " " + quoted(effect) + " is not in " + list);
        }
    }
}

void cGameRules::checkEngineerSound(const Engine::iXML* node, const std::string& path, const wchar_t* key)
{
    const std::string sound = attributeOf(node, key);
    if (sound.empty())
        return;
    // The first sound entry with the same name ends the search; when none matches, the sound is
    // reported.
    for (const cChild& entry : childrenOf(Engine::xmlChild(document(kSounds), "sounds"), "sounds"))
        if (attributeOf(entry.node, L"name") == sound)
            return;
    problem(kTowers, path, toString(key) + " " + quoted(sound) + " is not in " + kSounds);
}

// The constructions manager's stop point, short of the base, comes from a
// mission's first extra tower place; without one hedgehogs are pushed into
// the base. Levels are read before towers: the missions are noted, then
// judged once the engineers' worlds are known.
void cGameRules::checkStopPoint(long long world, const std::string& file, const cChild& mission)
{
    const Engine::iXML* places = Engine::xmlChild(Engine::xmlChild(mission.node, "background"), "extra_tower_places");
    // A mission is noted when its background has no "extra_tower_places" element, or one with no
    // children.
    if (places == nullptr || places->getNamedCount() == 0)
        m_missionsWithoutPlaces.push_back({world, file, mission.path});
}

void cGameRules::checkStopPoints()
{
    // Only missions of worlds noted by checkEngineer are reported. This must run after every
    // engineer has been checked, or worlds not yet seen would be passed over.
    for (const cMissionAt& mission : m_missionsWithoutPlaces)
        if (m_engineerWorlds.count(mission.world) != 0)
            problem(mission.file, mission.path,
                    "no extra tower place: the engineers of world " + std::to_string(mission.world) +
                        " need one as the stop point short of the base");
}

} // namespace DataCheck
