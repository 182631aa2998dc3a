// The rules of the bullet kinds, the rocket launcher, the chances of what a
// kill leaves and the templates of the obstacles dead units leave.

#include <sstream>
#include <string>
#include <vector>

#include "gamerules.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kBullets = "game/bullets.xml";
const char* const kHierarchy = "game/towers_hierarchy.xml";
const char* const kTowers = "game/towers.xml";
const char* const kTemplates = "game/towers_world_0.xml";
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
// The kind children a shell may carry. checkBulletKinds needs at least one of them.
const char* const kKinds[] = {"flame", "fireball", "bullet", "shotgun", "piercing", "bomb_bullet"};
// The game caps a fireball's row of effects at this many.
constexpr long long kMaxFireballCount = 16;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

/** The comma-separated numbers; false when one is not a number or there are none. */
bool numbers(const std::string& text, std::vector<double>& out)
{
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (double value = 0; readNumber(item, value))
            out.push_back(value);
        else
            return false;
    return !out.empty();
}

/** Whether every number of the attribute lies within [low, high]; an absent attribute passes. */
bool within(const Engine::iXML* node, const wchar_t* key, double low, double high, std::string& text)
{
    text = attributeOf(node, key);
    if (text.empty())
        return true;
    std::vector<double> values;
    // A single bad item fails the whole attribute. For example, with the range 0 to 1, "0.2,0.7"
    // passes and "0.2,1.5" fails.
    bool good = numbers(text, values);
    for (const double value : values)
        good = good && value >= low && value <= high;
    return good;
}

/** A fireball's effect entries of one list: found, and whether one of them plays for ever. */
void effectEntries(const Engine::iXML* list, const std::string& name, bool& found, bool& endless)
{
    // Every entry with the name counts, so a duplicate set to loop -1 makes the effect endless
    // even if another entry with that name ends.
    for (const cChild& entry : childrenOf(Engine::xmlChild(list, "particles"), "particles")) {
        if (attributeOf(entry.node, L"name") != name)
            continue;
        found = true;
        endless = endless || attributeOf(entry.node, L"loop") == "-1";
    }
}

} // namespace

void cGameRules::checkBulletKinds()
{
    const Engine::iXML* root = document(kBullets);
    // Every child of the bullets file's root is one shell. The path starts empty, so reports name
    // the shell directly.
    for (const cChild& shell : childrenOf(root, "")) {
        bool kind = false;
        for (const char* name : kKinds)
            kind = kind || Engine::xmlChild(shell.node, name) != nullptr;
        if (!kind)
            problem(kBullets, shell.path, "no kind child (flame, fireball, bullet, shotgun, piercing, bomb_bullet): no bullet is made");
        std::string text;
        // Only a shotgun's cone is read as degrees each side of the aim; other kinds use the angle otherwise.
        if (isLaunchDamageBullet(shell.name) && !within(shell.node, L"shoot_angle", 0, 180, text))
            problem(kBullets, shell.path, "shoot_angle " + quoted(text) + " needs degrees from 0 to 180");
        // "piercing" is checked on every shell, whatever its kind, as shares from 0 to 1.
        if (!within(shell.node, L"piercing", 0, 1, text))
            problem(kBullets, shell.path, "piercing " + quoted(text) + " needs shares from 0 to 1");
        if (const Engine::iXML* fireball = Engine::xmlChild(shell.node, "fireball"))
            checkFireball(fireball, pathOf(shell.path, "fireball"));
    }
}

void cGameRules::checkFireball(const Engine::iXML* fireball, const std::string& path)
{
    long long count = 0;
    const std::string text = attributeOf(fireball, L"count");
    // The count is optional, but if given it must be a whole number from 1 to kMaxFireballCount.
    // "0", "17" and "2.5" fail.
    if (!text.empty() && (!readInteger(text, count) || count < 1 || count > kMaxFireballCount))
        problem(kBullets, path, "count " + quoted(text) + " needs a whole number from 1 to 16");
    const std::string name = attributeOf(fireball, L"name");
    // The effect must be in both particle lists. A missing effect is reported against the bullets
    // file, and one that loops forever against the list that holds it.
    for (const char* list : kEffectLists) {
        bool found = false;
        bool endless = false;
        effectEntries(document(list), name, found, endless);
        if (!found)
            problem(kBullets, path, "effect " + quoted(name) + " is not in " + list);
        else if (endless)
            problem(list, "particles", "effect " + quoted(name) + " loops for ever: the fireball using it would never end");
    }
}

bool cGameRules::isLaunchDamageBullet(const std::string& name)
{
    // Looked up by name, so a name with no description is not a launch-damage bullet.
    const Engine::iXML* description = Engine::xmlChild(document(kBullets), name);
    if (description == nullptr)
        return false;
    // The kind is the first child found in this order: a flame, fireball or plain child comes first.
    for (const char* kind : {"flame", "fireball", "bullet"})
        if (Engine::xmlChild(description, kind) != nullptr)
            return false;
    // Only shotgun or piercing kinds count, and only when none of the three kinds above is also
    // present.
    return Engine::xmlChild(description, "shotgun") != nullptr || Engine::xmlChild(description, "piercing") != nullptr;
}

void cGameRules::checkLauncher(const cChild& gun)
{
    // Only "katysha" guns are launchers. Every other gun passes without a check.
    if (attributeOf(gun.node, L"type") != "katysha")
        return;
    const std::string shells = attributeOf(gun.node, L"shells");
    std::vector<double> values;
    // Missing shells pass. Any given value must be an odd whole number of at least 1, so "1,3,5"
    // passes while "2", "3.5" and "0" fail.
    bool good = shells.empty() || numbers(shells, values);
    for (const double value : values)
        good = good && value >= 1 && static_cast<long long>(value) == value && static_cast<long long>(value) % 2 == 1;
    if (!good)
        problem(kTowers, gun.path, "shells " + quoted(shells) + " needs odd whole numbers of at least 1");
    const std::string bullet = attributeOf(gun.node, L"bullet_name");
    const Engine::iXML* description = Engine::xmlChild(document(kBullets), bullet);
    if (description == nullptr) {
        problem(kTowers, gun.path, "the launcher's bullet_name " + quoted(bullet) + " has no description: it never fires");
        // Without a shell description there is no range or speed to check, so checking stops after
        // the report.
        return;
    }
    // The shells' flight time and the target area come from these two.
    hasLevelsAbove0(kBullets, description, bullet, L"range", "range of a rocket shell");
    hasLevelsAbove0(kBullets, description, bullet, L"speed", "speed of a rocket shell");
}

void cGameRules::checkKillChances(const Engine::iXML* node, const std::string& path)
{
    std::string text;
    // Each chance, with all its comma-separated values, must lie from 0 to 1. An absent chance
    // passes.
    for (const wchar_t* key : {L"explode_chance", L"antitank_chance", L"wire_chance", L"crit_chance", L"kill_chance"})
        if (!within(node, key, 0, 1, text))
            problem(kHierarchy, path, toString(key) + " " + quoted(text) + " needs chances from 0 to 1");
    for (const wchar_t* key : {L"explode_chance_unit_id", L"antitank_chance_unit_id", L"wire_chance_unit_id"}) {
        text = attributeOf(node, key);
        if (text.empty())
            continue;
        std::vector<double> values;
        // A unit-class list must hold exactly eight values, each 0 or 1. Seven or nine values
        // fail.
        bool good = numbers(text, values) && values.size() == 8;
        for (const double value : values)
            good = good && (value == 0 || value == 1);
        if (!good)
            problem(kHierarchy, path, toString(key) + " " + quoted(text) + " needs eight values of 0 or 1, one per unit class");
    }
}

void cGameRules::checkDeadUnitObstacles()
{
    // The templates come from the first world's towers file. When it is missing, required reports
    // it and nothing else is checked.
    const Engine::iXML* root = required(kTemplates);
    if (root == nullptr)
        return;
    for (const char* level : {"level_2", "level_4"}) {
        const Engine::iXML* node = root;
        std::string path;
        // The walk stops at the first missing step. Its path already includes that step's name, so
        // the report points at the missing element.
        for (const char* name : {"common", "towers", "tower_a", level, "construction"}) {
            node = Engine::xmlChild(node, name);
            path = pathOf(path, name);
            if (node == nullptr)
                break;
        }
        // level is a plain C string, so it is compared through std::string rather than by pointer.
        // level_2 leaves barbed wire and level_4 a hedgehog.
        const char* what = level == std::string("level_2") ? "barbed wire" : "hedgehog";
        if (node == nullptr)
            problem(kTemplates, path, std::string("no template: dead units never leave ") + what);
        else if (!isSized(Engine::xmlChild(node, "sprite")))
            problem(kTemplates, pathOf(path, "sprite"), std::string("the ") + what + " needs a sized sprite");
    }
}

} // namespace DataCheck
