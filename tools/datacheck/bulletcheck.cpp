// The rules of the shells towers and units fire: their numbers per level, the
// sounds and effects they start, the muzzle flashes of the guns and the
// attack speed of every tower with a gun.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamerules.h"
#include "xml.h"

namespace DataCheck {

namespace {

const char* const kBullets = "game/bullets.xml";
const char* const kHierarchy = "game/towers_hierarchy.xml";
const char* const kTowers = "game/towers.xml";
const char* const kSounds = "sounds/soundmanager.xml";
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
// Started with createEffect when a hit is critical or kills at once: the effects manager keeps them until they end.
const char* const kHitEffects[] = {"hit_soldier_critical", "tower_death_shot"};
// Every shell reads one value per level.
constexpr size_t kLevels = 3;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

/** The comma-separated numbers; false when one is not a number. */
bool readList(const std::string& text, std::vector<double>& out)
{
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        double value = 0;
        if (!readNumber(item, value))
            return false;
        out.push_back(value);
    }
    return !out.empty();
}

std::set<std::string> namesIn(const Engine::iXML* list, const std::string& element)
{
    std::set<std::string> names;
    for (const cChild& entry : childrenOf(Engine::xmlChild(list, element), element))
        names.insert(attributeOf(entry.node, L"name"));
    return names;
}

} // namespace

bool cGameRules::hasLevelsAbove0(const std::string& file, const Engine::iXML* node, const std::string& path,
                                 const wchar_t* key, const std::string& name)
{
    std::vector<double> values;
    const std::string text = attributeOf(node, key);
    bool positive = readList(text, values) && values.size() >= kLevels;
    for (size_t i = 0; positive && i < kLevels; ++i)
        positive = values[i] > 0;
    if (!positive)
        problem(file, path, name + " " + quoted(text) + " needs " + std::to_string(kLevels) + " values above 0");
    return positive;
}

void cGameRules::checkBullets()
{
    const Engine::iXML* root = document(kBullets);
    if (root == nullptr)
        return; // the towers' check reports a missing file
    const std::set<std::string> sounds = namesIn(document(kSounds), "sounds");
    std::vector<std::set<std::string>> effects;
    for (const char* list : kEffectLists)
        effects.push_back(namesIn(document(list), "particles"));

    for (const cChild& shell : childrenOf(root, "")) {
        if (!isBullet(shell.name))
            continue; // units and guns naming it report it
        hasLevelsAbove0(kBullets, shell.node, shell.path, L"speed", "speed");
        hasLevelsAbove0(kBullets, shell.node, shell.path, L"power", "power");
        const std::string loss = attributeOf(shell.node, L"range_power_loss");
        double value = 0;
        if (!loss.empty() && (!readNumber(loss, value) || value < 0 || value > 1))
            problem(kBullets, shell.path, "range_power_loss " + quoted(loss) + " is not within 0 to 1");
        for (const wchar_t* key : {L"name", L"name_fast", L"name_end"}) {
            const std::string sound = attributeOf(Engine::xmlChild(shell.node, "sound"), key);
            if (!sound.empty() && sounds.count(sound) == 0)
                problem(kBullets, pathOf(shell.path, "sound"), "sound " + quoted(sound) + " is not in " + kSounds);
        }
        for (const wchar_t* key : {L"fly_effect", L"start_effect", L"end_effect"}) {
            const std::string effect = attributeOf(Engine::xmlChild(shell.node, "effect"), key);
            for (size_t i = 0; !effect.empty() && i < effects.size(); ++i)
                if (effects[i].count(effect) == 0)
                    problem(kBullets, pathOf(shell.path, "effect"), "effect " + quoted(effect) + " is not in " + kEffectLists[i]);
        }
    }
    checkBulletKinds();
    checkDeadUnitObstacles();
    for (size_t i = 0; i < effects.size(); ++i)
        for (const char* name : kHitEffects)
            if (effects[i].count(name) == 0)
                problem(kEffectLists[i], "particles", std::string("no effect \"") + name + "\", which the bullets start");
}

// A tower whose description has a gun fires attack_speed times a second; its
// muzzle flash is an effect of both lists.
void cGameRules::checkGunTower(const Engine::iXML* description, const std::string& descriptionPath,
                               const Engine::iXML* node, const std::string& path)
{
    bool fires = false;
    const std::string gunsPath = pathOf(descriptionPath, "guns");
    for (const cChild& gun : childrenOf(Engine::xmlChild(description, "guns"), gunsPath)) {
        fires = fires || !attributeOf(gun.node, L"bullet_name").empty();
        checkLauncher(gun);
        const std::string flash = attributeOf(gun.node, L"fire_name");
        for (const char* list : kEffectLists)
            if (!flash.empty() && namesIn(document(list), "particles").count(flash) == 0)
                problem(kTowers, gun.path, "fire_name " + quoted(flash) + " is not in " + list);
    }
    if (fires)
        hasLevelsAbove0(kHierarchy, node, path, L"attack_speed", "attack_speed of a tower with a gun");
    checkKillChances(node, path);
}

} // namespace DataCheck
