// The rules of what units leave on the ground, start and play: the pictures
// their tracks and wrecks name, the shoot period, the body's size (their
// target radius comes from it), the fading pictures, the enemy health bar,
// the effects their hits and deaths start and the sounds they play.
#include <cmath>
#include <set>
#include <string>

#include "gamerules.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kDissolvings = "game/dissolvings.xml";
const char* const kHealthBar = "game/healthbar.xml";
const char* const kSounds = "sounds/soundmanager.xml";
// Both effect lists are checked against the same names, so the simplified list must define every
// effect as well.
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};

// Started with createEffect: the effects manager keeps them until they end, so they must end.
const char* const kEndingEffects[] = {"hit_soldier", "hit_tecnics", "hit_air",
                                      "exploding_soldier", "exploding_technics", "exploding_planes"};
// Started and owned by a unit for as long as it lives: they may loop.
const char* const kUnitOwnedEffects[] = {"enemy_in_fire", "enemy_smoke"};

// Each of these must exist in the sounds document.
const char* const kUnitSounds[] = {
    "unit_soldier_step", "unit_moto_engine", "unit_tank_light_engine", "unit_tank_heavy_engine",
    "unit_sau_engine", "unit_machine_engine_2", "unit_aircraft_engine_1", "lost_life",
    "ras_god_killsolders", "ras_god_technika", "ras_god_loose", "explode_unit_soldier",
    "explode_unit_soldier_bonus0", "explode_unit_ground", "explode_unit_moto_bonus",
    "explode_unit_tank_light_bonus", "explode_unit_tank_heavy_bonus", "explode_unit_truck_bonus",
    "explode_unit_air", "explode_unit_fighter_bonus", "explode_unit_bomber_bonus", "unit_hedgehog_putting",
    "fire_unit_tank_hit",
};

// Played looped and stopped by their handles: without a "max_count" a play
// keeps no handle, and the sound would never stop.
const char* const kLoopedSounds[] = {
    "unit_soldier_step", "unit_moto_engine", "unit_tank_light_engine", "unit_tank_heavy_engine",
    "unit_sau_engine", "unit_machine_engine_2", "unit_aircraft_engine_1", "unit_hedgehog_putting",
};

} // namespace

// Reads "rect" as up to four numbers split on commas or spaces, and requires the third and fourth
// (width and height) to be above 0. For example, "0,0,32,16" gives 32 and 16, so it passes.
// "0,0,32" breaks after three numbers, leaving the height at 0, so it fails. Anything after the
// fourth number is never read.
bool cGameRules::isSized(const Engine::iXML* sprite)
{
    const std::string rect = attributeOf(sprite, L"rect");
    double values[4] = {0, 0, 0, 0};
    size_t start = 0;
    for (double& value : values) {
        const size_t end = rect.find_first_of(", ", start);
        if (!readNumber(rect.substr(start, end == std::string::npos ? std::string::npos : end - start), value))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return values[2] > 0 && values[3] > 0;
}

void cGameRules::checkUnitRules(const std::string& file, const cChild& unit)
{
    if (!isSized(Engine::xmlChild(unit.node, "base")))
        problem(file, unit.path, "the \"base\" sprite needs a rect wider and taller than 0");
    const std::string period = attributeOf(unit.node, L"shoot_period");
    long long value = 0;
    // An absent shoot_period is allowed. A present one must read as an integer of at least 1.
    if (!period.empty() && (!readInteger(period, value) || value < 1))
        problem(file, unit.path, "shoot_period must be a whole number of 1 or more");
    for (const wchar_t* key : {L"track_name", L"wreck_name"}) {
        const std::string name = attributeOf(unit.node, key);
        // Each name must be a child of what document returns for the dissolvings file.
        if (!name.empty() && Engine::xmlChild(document(kDissolvings), name) == nullptr)
            problem(file, unit.path, toString(key) + " \"" + name + "\" is no picture of " + kDissolvings);
    }
    // A vehicle's push speed grows with its pressure: none, or less, stands or reverses its group.
    const std::string pressure = attributeOf(unit.node, L"pressure");
    double push = 0;
    // The !(push > 0) form also rejects NaN.
    if (!pressure.empty() && (!readNumber(pressure, push) || !(push > 0) || !std::isfinite(push)))
        problem(file, unit.path, "pressure must be above 0");
    const std::string parts = attributeOf(unit.node, L"parts_name");
    if (!parts.empty()) {
        // Parts effects are collected here for checkUnitEffects, which requires them to end. Every
        // unit must therefore pass through checkUnitRules before checkUnitEffects runs.
        m_partsEffects.insert(parts);
        // A unit whose internal_id text is exactly "0" also starts the effect with "_additional"
        // appended. The test compares text, so "00" does not match.
        if (attributeOf(unit.node, L"internal_id") == "0")
            m_partsEffects.insert(parts + "_additional");
    }
}

void cGameRules::checkDissolvings()
{
    const Engine::iXML* root = required(kDissolvings);
    if (root == nullptr)
        return;
    long long count = 0;
    const std::string maxCount = attributeOf(root, L"max_count");
    // An absent max_count is allowed. A present one must be an integer of at least 1.
    if (!maxCount.empty() && (!readInteger(maxCount, count) || count < 1))
        problem(kDissolvings, "root", "max_count must be a whole number of 1 or more");
    checkTextures(kDissolvings, root, "root");
    // Every picture needs a texture and a positive size; its timeout is optional but must be above
    // 0 when given.
    for (const cChild& picture : childrenOf(root, "root")) {
        double timeout = 0;
        const std::string text = attributeOf(picture.node, L"timeout");
        if (!text.empty() && (!readNumber(text, timeout) || !(timeout > 0)))
            problem(kDissolvings, picture.path, "timeout must be above 0");
        if (attributeOf(picture.node, L"texture").empty() || !isSized(picture.node))
            problem(kDissolvings, picture.path, "needs a texture and a rect wider and taller than 0");
    }
}

void cGameRules::checkHealthBar()
{
    const Engine::iXML* root = required(kHealthBar);
    if (root == nullptr)
        return;
    checkTextures(kHealthBar, root, "root");
    // Both enemy bar sprites are checked by path, and each fault names "enemy/" plus the part.
    for (const char* part : {"bar_back", "bar_fore"}) {
        const Engine::iXML* sprite = Engine::xmlChild(Engine::xmlChild(root, "enemy"), part);
        if (sprite == nullptr || attributeOf(sprite, L"texture").empty() || !isSized(sprite))
            problem(kHealthBar, std::string("enemy/") + part, "needs a texture and a rect wider and taller than 0");
    }
}

void cGameRules::checkUnitEffects()
{
    // Effects that must end are the fixed hit and death effects plus the collected parts and
    // lock-on effects. Each must exist in every list and must not loop forever. Unit-owned and
    // carried effects only need to exist.
    std::set<std::string> ending(std::begin(kEndingEffects), std::end(kEndingEffects));
    ending.insert(m_partsEffects.begin(), m_partsEffects.end());
    ending.insert(m_lockOnEffects.begin(), m_lockOnEffects.end());
    for (const char* list : kEffectLists) {
        const Engine::iXML* root = document(list);
        if (root == nullptr)
            continue; // the effect lists' own check reports a missing or broken list
        std::set<std::string> names;
        for (const cChild& entry : childrenOf(Engine::xmlChild(root, "particles"), "particles")) {
            const std::string name = attributeOf(entry.node, L"name");
            names.insert(name);
            // loop is compared as text, so only exactly "-1" counts as endless.
            if (ending.count(name) != 0 && attributeOf(entry.node, L"loop") == "-1")
                problem(list, "particles", "effect \"" + name + "\" plays for ever, but it is started as an effect that must end");
        }
        for (const std::string& name : ending)
            if (names.count(name) == 0)
                problem(list, "particles", "no effect \"" + name + "\", which the units start");
        for (const char* name : kUnitOwnedEffects)
            if (names.count(name) == 0)
                problem(list, "particles", std::string("no effect \"") + name + "\", which the units start");
        for (const std::string& name : m_carriedEffects)
            if (names.count(name) == 0)
                problem(list, "particles", "no effect \"" + name + "\", which a unit carries");
    }
}

void cGameRules::checkUnitSounds()
{
    const Engine::iXML* root = required(kSounds);
    if (root == nullptr)
        return;
    std::set<std::string> names;
    std::set<std::string> kept;
    for (const cChild& sound : childrenOf(Engine::xmlChild(root, "sounds"), "sounds")) {
        const std::string name = attributeOf(sound.node, L"name");
        names.insert(name);
        long long count = 0;
        // A sound counts as kept only when its max_count reads as an integer above 0.
        if (readInteger(attributeOf(sound.node, L"max_count"), count) && count > 0)
            kept.insert(name);
    }
    for (const char* name : kUnitSounds)
        if (names.count(name) == 0)
            problem(kSounds, "sounds", std::string("no sound \"") + name + "\", which the units play");
    // A looped sound that is missing altogether was already reported by the loop above and is not
    // reported again here.
    for (const char* name : kLoopedSounds)
        if (names.count(name) != 0 && kept.count(name) == 0)
            problem(kSounds, "sounds", std::string("looped sound \"") + name + "\" needs a max_count of 1 or more, or it never stops");
}

} // namespace DataCheck
