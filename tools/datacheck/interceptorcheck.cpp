// The rules of the interceptors: an entry of "game/interceptors.xml" for
// every control tower name of each world, flight values the game can fly,
// the shells of their cannons, their sounds, the control towers' planes per
// level and their aiming effect.

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamerules.h"
#include "xml.h"

namespace DataCheck {

namespace {

// Every file this check reads. Both particle lists must hold an aiming effect for it to pass.
const char* const kInterceptors = "game/interceptors.xml";
const char* const kHierarchy = "game/towers_hierarchy.xml";
const char* const kTowers = "game/towers.xml";
const char* const kSounds = "sounds/soundmanager.xml";
const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};
// A tower keeps at most this many interceptors: the game caps a larger "planes".
constexpr double kMaxPlanes = 8;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Comma-separated numbers. The whole list is dropped, leaving it empty, as soon as one item is not
// a number, so callers can treat "empty" as "unusable".
std::vector<double> numbers(const std::string& text)
{
    std::vector<double> out;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        double value = 0;
        if (!readNumber(item, value))
            return {};
        out.push_back(value);
    }
    return out;
}

// Every node of the control tower's tree: the root first, then its branches.
void collectNodes(const Engine::iXML* node, const std::string& path, std::vector<cChild>& out)
{
    if (node == nullptr)
        return;
    // The node's name is left empty. Only its element and path are used by the checks below.
    out.push_back({"", const_cast<Engine::iXML*>(node), path});
    const std::vector<cChild> branches = childrenOf(node, path);
    for (size_t i = 0; i < branches.size() && i < 2; ++i)
        collectNodes(branches[i].node, branches[i].path, out);
}

std::set<std::string> namesIn(const Engine::iXML* list, const std::string& element)
{
    std::set<std::string> names;
    // The names of the list's entries under the given element. An entry without a name adds an
    // empty string.
    for (const cChild& entry : childrenOf(Engine::xmlChild(list, element), element))
        names.insert(attributeOf(entry.node, L"name"));
    return names;
}

} // namespace

void cGameRules::checkInterceptors(const std::vector<long long>& worlds)
{
    const Engine::iXML* hierarchy = document(kHierarchy);
    const Engine::iXML* towers = document(kTowers);
    const Engine::iXML* root = document(kInterceptors);
    // Without the hierarchy nothing here can be checked, so every world is skipped.
    if (hierarchy == nullptr)
        return; // the towers' check reports it
    for (long long world : worlds) {
        std::string path;
        const Engine::iXML* entry = worldEntry(kHierarchy, hierarchy, world, &path, false);
        const Engine::iXML* controlRoot = Engine::xmlChild(Engine::xmlChild(entry, "towers"), "tower_b");
        std::vector<cChild> nodes;
        collectNodes(controlRoot, pathOf(pathOf(path, "towers"), "tower_b"), nodes);
        // A world without control towers needs no interceptor entry. A missing interceptors file
        // is therefore reported only once some world has towers, and that report ends the whole
        // check.
        if (nodes.empty())
            continue;
        if (root == nullptr) {
            required(kInterceptors);
            return;
        }
        std::string entryPath;
        const Engine::iXML* planes = worldEntry(kInterceptors, root, world, &entryPath, true);
        std::string towersPath;
        const Engine::iXML* descriptions = worldEntry(kTowers, towers, world, &towersPath, false);
        for (const cChild& node : nodes) {
            const std::string name = attributeOf(node.node, L"tower_name");
            const std::vector<double> counts = numbers(attributeOf(node.node, L"planes"));
            // "planes" must start with three whole numbers from 1 to kMaxPlanes, and items past
            // the third are not checked. For example, "2,3,4" passes, while "2,9,4", "2,3" and
            // "1.5,2,3" fail.
            bool good = counts.size() >= 3;
            for (size_t i = 0; good && i < 3; ++i)
                good = counts[i] >= 1 && counts[i] <= kMaxPlanes && std::floor(counts[i]) == counts[i];
            if (!good)
                problem(kHierarchy, node.path,
                        "planes " + quoted(attributeOf(node.node, L"planes")) + " needs 3 whole numbers from 1 to 8");
            const Engine::iXML* description =
                Engine::xmlChild(Engine::xmlChild(Engine::xmlChild(descriptions, "towers"), "tower_b"), name);
            const std::string aim = attributeOf(description, L"aiming_effect_aim_name");
            // The aiming effect must be named in each particle list. A name missing from both
            // lists gives two reports.
            for (const char* list : kEffectLists)
                if (!aim.empty() && namesIn(document(list), "particles").count(aim) == 0)
                    problem(kTowers, pathOf(pathOf(pathOf(towersPath, "towers"), "tower_b"), name),
                            "aiming_effect_aim_name " + quoted(aim) + " is not in " + list);
            // With no interceptor entry for this world, only the hierarchy and description checks
            // above run.
            if (planes == nullptr)
                continue;
            // A tower with no name finds no entry and is reported the same way as a name that has
            // no entry.
            const Engine::iXML* plane = name.empty() ? nullptr : Engine::xmlChild(planes, name);
            if (plane == nullptr) {
                problem(kInterceptors, entryPath,
                        "no entry for control tower " + quoted(name) + ": it would keep no interceptors");
                continue;
            }
            checkInterceptor(plane, pathOf(entryPath, name));
        }
    }
}

// The values a fall, a chase and a patrol divide by or fly with.
void cGameRules::checkInterceptor(const Engine::iXML* entry, const std::string& path)
{
    // Each named sound must be an entry of the sound manager's list. An absent sound attribute is
    // not checked.
    const std::set<std::string> sounds = namesIn(document(kSounds), "sounds");
    for (const wchar_t* key : {L"falling_sound", L"explosion_sound"}) {
        const std::string sound = attributeOf(entry, key);
        if (!sound.empty() && sounds.count(sound) == 0)
            problem(kInterceptors, path, "sound " + quoted(sound) + " is not in " + kSounds);
    }
    const Engine::iXML* plane = Engine::xmlChild(entry, "interceptor");
    const std::string planePath = pathOf(path, "interceptor");
    if (plane == nullptr) {
        problem(kInterceptors, path, "no \"interceptor\" element");
        return;
    }
    if (!isSized(plane))
        problem(kInterceptors, planePath, "the sprite has no size");
    for (const wchar_t* key : {L"health", L"acceleration_to_target_speed_deg", L"rotation_to_target_speed_deg",
                               L"falling_speed", L"acceleration_falling_speed"}) {
        std::string name;
        // The keys are plain ASCII literals, so narrowing each wide character gives the readable
        // name used in reports.
        for (const wchar_t* c = key; *c != 0; ++c)
            name += static_cast<char>(*c);
        hasLevelsAbove0(kInterceptors, plane, planePath, key, name);
    }
    for (const wchar_t* key : {L"acceleration_patrolling_speed", L"acceleration_to_battle_speed_deg"}) {
        const std::string text = attributeOf(plane, key);
        double value = 0;
        // These two are optional, but any value given must read as a number above 0. The !(value >
        // 0) form also rejects a value that is not a number.
        if (!text.empty() && (!readNumber(text, value) || !(value > 0))) {
            std::string name;
            for (const wchar_t* c = key; *c != 0; ++c)
                name += static_cast<char>(*c);
            problem(kInterceptors, planePath, name + " " + quoted(text) + " is not above 0");
        }
    }
    const std::string radius = attributeOf(plane, L"patrolling_radius");
    const std::vector<double> vector = numbers(radius);
    // An optional radius must be exactly two numbers with a non-zero length. "3,4" (length 5)
    // passes; "0,0" and "3" fail.
    if (!radius.empty() && (vector.size() != 2 || !(std::hypot(vector[0], vector[1]) > 0)))
        problem(kInterceptors, planePath, "patrolling_radius " + quoted(radius) + " is no vector longer than 0");
    double low = 0;
    double high = 0;
    const std::string minText = attributeOf(plane, L"scale_min");
    const std::string maxText = attributeOf(plane, L"scale_max");
    // Both scales must read and satisfy 0 < min <= max. For example, 0.5 and 1.5 pass, 0 and 1
    // fail, and 2 and 1 fail.
    if (!readNumber(minText, low) || !readNumber(maxText, high) || !(low > 0) || low > high)
        problem(kInterceptors, planePath,
                "scale_min " + quoted(minText) + " and scale_max " + quoted(maxText) + " need 0 < scale_min <= scale_max");
    for (const cChild& cannon : childrenOf(Engine::xmlChild(plane, "cannons"), pathOf(planePath, "cannons"))) {
        const std::string bullet = attributeOf(cannon.node, L"bullet_name");
        // Each cannon's shell must be a bullet that isBullet accepts.
        if (!isBullet(bullet))
            problem(kInterceptors, cannon.path, "bullet_name " + quoted(bullet) + " is no shell of game/bullets.xml");
        const std::string type = attributeOf(cannon.node, L"type");
        // The type is matched as exact text, so "00" or " 1" also fail.
        if (type != "0" && type != "1")
            problem(kInterceptors, cannon.path, "type " + quoted(type) + " is not 0 (main) or 1 (second)");
    }
}

} // namespace DataCheck
