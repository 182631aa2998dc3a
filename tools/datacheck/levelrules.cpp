// The layout rules of a world's level file: what the level loader would drop or
// misread without a word (short paths, a mask of the wrong size, orphaned
// satellites, placements without templates, missions that never clear).

#include <cctype>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "gamerules.h"
#include "gfx/xmlvalues.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A missing section (null node) counts as having no children.
size_t countChildren(const Engine::iXML* node) { return node == nullptr ? 0 : node->getNamedCount(); }

// How the level loader reads a value: text that is not what it expects reads
// as 0 without a word, so every value present must be whole.
enum class eValue { Integer, Decimal, Point, Integers, Colour };

// Pairs an attribute with the form the loader expects it in. The tables below list, per element
// kind, the values badValues checks.
struct cLevelValue {
    const wchar_t* key;
    eValue kind;
};

// money_finish is read as a list of up to five whole numbers, per readsAs.
constexpr cLevelValue kMissionValues[] = {{L"money_start", eValue::Integer}, {L"lives", eValue::Integer}, {L"money_finish", eValue::Integers}};
constexpr cLevelValue kBackgroundValues[] = {{L"box_exploding_pos", eValue::Point}, {L"tower_place_on_box", eValue::Point}};
constexpr cLevelValue kPlaceValues[] = {{L"position", eValue::Point}};
constexpr cLevelValue kObjectValues[] = {{L"id", eValue::Integer}, {L"position", eValue::Point}};
constexpr cLevelValue kCrossroadValues[] = {{L"position", eValue::Point}, {L"radius", eValue::Decimal}};
constexpr cLevelValue kEntryValues[] = {
    {L"order", eValue::Integer},          {L"color", eValue::Colour},           {L"path_id", eValue::Integer},
    {L"boss", eValue::Integer},           {L"start_time", eValue::Decimal},     {L"count", eValue::Integer},
    {L"delta_time", eValue::Decimal},     {L"factor_money", eValue::Decimal},   {L"factor_speed_move", eValue::Decimal},
    {L"factor_speed_attack", eValue::Decimal}, {L"factor_hit_power", eValue::Decimal}, {L"factor_health", eValue::Decimal},
    {L"factor_perk", eValue::Decimal},
};

bool isHexColour(const std::string& text)
{
    // Takes 1 to 8 hex digits with no prefix: "ff00ff" passes, "#ff00ff" fails.
    return !text.empty() && text.size() <= 8 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Numbers apart by exactly one separator character, as the loader's readers take them.
bool readsAsNumbers(const std::string& text, size_t most, bool integers)
{
    // Reads up to most numbers, each a run of digits, signs, points and exponent letters, then
    // skips exactly one separator character. Traced on "10,20" with most 2: the first run is "10"
    // (count 1, start 3), the second is "20", whose end reaches the text's end, so the result is
    // true. On "10,20,30" the loop stops after two numbers with start 6, short of the end, so the
    // result is false.
    size_t start = 0, count = 0;
    while (count < most) {
        size_t end = start;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '.' ||
                                      text[end] == 'e' || text[end] == 'E' || text[end] == '+'))
            ++end;
        long long whole = 0;
        double decimal = 0;
        const std::string number = text.substr(start, end - start);
        // Each token goes through the same readInteger or readNumber that readsAs uses for single
        // values.
        if (integers ? !readInteger(number, whole) : !readNumber(number, decimal))
            return false;
        ++count;
        if (end >= text.size())
            return true;
        start = end + 1;
    }
    // Reached only after most numbers have been read; any text left over makes the value fail.
    return start >= text.size();
}

bool readsAs(const std::string& text, eValue kind)
{
    long long whole = 0;
    double decimal = 0;
    switch (kind) {
    case eValue::Integer: return readInteger(text, whole);
    // Rejects infinities and NaN even where readNumber accepts them.
    case eValue::Decimal: return readNumber(text, decimal) && std::isfinite(decimal);
    case eValue::Point: return readsAsNumbers(text, 2, false);
    case eValue::Integers: return readsAsNumbers(text, 5, true);
    case eValue::Colour: return isHexColour(text);
    }
    // Only reached for a value outside the enumeration.
    return false;
}

const char* describe(eValue kind)
{
    switch (kind) {
    case eValue::Integer: return "a whole number";
    case eValue::Decimal: return "a number";
    case eValue::Point: return "two numbers";
    case eValue::Integers: return "whole numbers";
    case eValue::Colour: return "a hexadecimal colour";
    }
    return "";
}

// What is wrong with the values present on the node, one line each.
std::vector<std::string> badValues(const Engine::iXML* node, std::span<const cLevelValue> values)
{
    // Only values present and non-empty are judged. A missing value is left to the rules that
    // require it, such as lives in checkMission.
    std::vector<std::string> reasons;
    for (const cLevelValue& value : values) {
        const std::string text = attributeOf(node, value.key);
        if (!text.empty() && !readsAs(text, value.kind))
            reasons.push_back(toString(value.key) + " " + quoted(text) + " does not read as " + describe(value.kind));
    }
    return reasons;
}

} // namespace

// Every number the level loader and the waves read from a mission.
void cGameRules::checkMissionValues(const std::string& file, const cChild& mission)
{
    // Reports each bad value of one node under that node's path.
    const auto check = [&](const Engine::iXML* node, const std::string& path, std::span<const cLevelValue> values) {
        for (const std::string& reason : badValues(node, values))
            problem(file, path, reason);
    };
    // Applies the same table to every child of the named list, for example every crossroad of
    // "background/crossroads".
    const auto checkEach = [&](const Engine::iXML* parent, const std::string& parentPath, const char* list,
                               std::span<const cLevelValue> values) {
        for (const cChild& item : childrenOf(Engine::xmlChild(parent, list), pathOf(parentPath, list)))
            check(item.node, item.path, values);
    };
    check(mission.node, mission.path, kMissionValues);
    const Engine::iXML* background = Engine::xmlChild(mission.node, "background");
    const std::string backgroundPath = pathOf(mission.path, "background");
    check(background, backgroundPath, kBackgroundValues);
    checkEach(background, backgroundPath, "extra_tower_places", kPlaceValues);
    checkEach(background, backgroundPath, "objects", kObjectValues);
    checkEach(background, backgroundPath, "crossroads", kCrossroadValues);
    // Each wave's "enemies" entries are checked against the entry table.
    for (const cChild& wave : childrenOf(Engine::xmlChild(mission.node, "waves"), pathOf(mission.path, "waves")))
        checkEach(wave.node, wave.path, "enemies", kEntryValues);
}

void cGameRules::checkLevel(long long world, const std::string& file, const std::set<std::string>& units)
{
    const Engine::iXML* root = document(file);
    // Without a document no checks run for this file.
    if (root == nullptr)
        return;
    checkTextures(file, root, "root");
    const std::vector<cChild> missions = childrenOf(root, "root");
    if (missions.empty())
        problem(file, "root", "no mission");
    for (const cChild& mission : missions)
        checkMission(world, file, mission, units);
}

void cGameRules::checkMission(long long world, const std::string& file, const cChild& mission,
                              const std::set<std::string>& units)
{
    long long lives = 0;
    // An unreadable or missing lives value is reported the same way as 0 or a negative count.
    if (!readInteger(attributeOf(mission.node, L"lives"), lives) || lives <= 0)
        problem(file, mission.path, "lives must be above 0");
    // Filled by checkPaths and read by checkWaves, so the background has to be checked first.
    // Without a background the set stays empty, and every wave entry's path_id is reported as
    // well.
    std::set<long long> pathIds;
    const Engine::iXML* background = Engine::xmlChild(mission.node, "background");
    if (background == nullptr)
        problem(file, mission.path, "no \"background\" element");
    else
        checkBackground(file, background, pathOf(mission.path, "background"), pathIds);
    checkWaves(world, file, mission, units, pathIds);
    checkStopPoint(world, file, mission);
    // Runs even when the background is missing.
    checkMissionValues(file, mission);
}

void cGameRules::checkBackground(const std::string& file, const Engine::iXML* background, const std::string& path,
                                 std::set<long long>& pathIds)
{
    checkMask(file, background, path);
    checkPaths(file, background, path, pathIds);
    const size_t placements = countChildren(Engine::xmlChild(background, "objects"));
    // Placements are only reported when there is at least one and the template list is empty or
    // absent.
    if (placements > 0 && countChildren(Engine::xmlChild(background, "objectslist")) == 0)
        problem(file, pathOf(path, "objects"), "placements without an \"objectslist\" template");
}

// The loader reads the mask only when its size is exactly columns x rows of
// the frame's grid; any other size leaves every cell closed.
void cGameRules::checkMask(const std::string& file, const Engine::iXML* background, const std::string& path)
{
    const Engine::iXML* sprite = Engine::xmlChild(background, "background");
    const std::string texture = attributeOf(sprite, L"texture");
    int width = 0, height = 0;
    // Covers an empty texture name, a missing file and a picture whose size cannot be read. The
    // mask is not checked in any of these cases, since its expected size depends on the picture.
    if (texture.empty() || !exists(texture) || !imageSize(texture, width, height)) {
        problem(file, pathOf(path, "background"), "the background picture " + quoted(texture) + " does not load");
        return;
    }
    const std::string mask = attributeOf(background, L"mask");
    // A cell size of 0 or below would give no grid, so the size check is skipped then.
    if (!checkFileName(file, path, "mask", mask) || m_frame.cellSize <= 0)
        return;
    // Each side uses the fixed 1024 or 768 only when the frame's world size equals it, otherwise
    // the picture's own size. Example: a 1000 x 700 picture, world width 1024, another world
    // height and cell size 32 give ceil(1024/32) = 32 columns and ceil(700/32) = 22 rows, so 704
    // bytes.
    const double frameWidth = m_frame.worldWidth == 1024 ? 1024.0 : double(width);
    const double frameHeight = m_frame.worldHeight == 768 ? 768.0 : double(height);
    const long long columns = static_cast<long long>(std::ceil(frameWidth / m_frame.cellSize));
    const long long rows = static_cast<long long>(std::ceil(frameHeight / m_frame.cellSize));
    std::vector<uint8_t> bytes;
    std::string lower = mask;
    // The file is read under the lower-cased name; the message quotes the name as written.
    Engine::readWholeFile(stringToLower(lower), bytes);
    if (static_cast<long long>(bytes.size()) != columns * rows)
        problem(file, path,
                "mask " + quoted(mask) + " holds " + std::to_string(bytes.size()) + " bytes, " +
                    std::to_string(columns * rows) + " (" + std::to_string(columns) + " x " + std::to_string(rows) +
                    ") needed");
}

// Paths need four base points: the loader drops a shorter one, and every wave
// entry that names it then spawns nothing.
void cGameRules::checkPaths(const std::string& file, const Engine::iXML* background, const std::string& path,
                            std::set<long long>& pathIds)
{
    auto checkPoints = [&](const cChild& item) {
        // Every child element of the path counts as a base point.
        const size_t points = countChildren(item.node);
        if (points < 4)
            problem(file, item.path, std::to_string(points) + " base points, at least 4 needed");
    };
    for (const cChild& item : childrenOf(Engine::xmlChild(background, "pathes"), pathOf(path, "pathes"))) {
        long long id = 0;
        // A path without a readable id is not added to pathIds, so satellites and wave entries
        // naming it are reported too.
        if (!readInteger(attributeOf(item.node, L"id"), id))
            problem(file, item.path, "no path id");
        else if (!pathIds.insert(id).second)
            problem(file, item.path, "path id " + std::to_string(id) + " repeated");
        // Base points are checked even for a path with a missing or repeated id.
        checkPoints(item);
    }
    for (const cChild& item : childrenOf(Engine::xmlChild(background, "satellite_pathes"), pathOf(path, "satellite_pathes"))) {
        long long owner = 0;
        const std::string text = attributeOf(item.node, L"satellite_of");
        // Owners are matched only against main path ids gathered in the loop above. Satellite ids
        // never enter pathIds, so a wave entry cannot name a satellite.
        if (!readInteger(text, owner) || pathIds.count(owner) == 0)
            problem(file, item.path, "satellite_of " + quoted(text) + " is no main path");
        checkPoints(item);
    }
}

// The loader takes list items in the order of their element names: a list
// keeps its written order only when its items share one name.
void cGameRules::checkOneName(const std::string& file, const std::vector<cChild>& items, const std::string& path)
{
    // An empty list never reaches front(). Only the first differing name is reported, then the
    // check stops.
    for (const cChild& item : items)
        if (item.name != items.front().name) {
            problem(file, path, "items named \"" + items.front().name + "\" and \"" + item.name + "\": a list uses one element name");
            return;
        }
}

// A mission clears after its last wave; without a wave that holds an entry it never does.
void cGameRules::checkWaves(long long world, const std::string& file, const cChild& mission,
                            const std::set<std::string>& units, const std::set<long long>& pathIds)
{
    const std::string wavesPath = pathOf(mission.path, "waves");
    bool anyEntry = false;
    const std::vector<cChild> waves = childrenOf(Engine::xmlChild(mission.node, "waves"), wavesPath);
    checkOneName(file, waves, wavesPath);
    for (const cChild& wave : waves) {
        const std::string enemiesPath = pathOf(wave.path, "enemies");
        const std::vector<cChild> entries = childrenOf(Engine::xmlChild(wave.node, "enemies"), enemiesPath);
        checkOneName(file, entries, enemiesPath);
        for (const cChild& entry : entries) {
            anyEntry = true;
            // Read as the wave reads it.
            std::int32_t count = 0;
            // Only a count that reads and is negative is reported here; unreadable text is left to
            // checkMissionValues.
            if (gfxReadInt(*entry.node, L"count", count) && count < 0)
                problem(file, entry.path, "count " + std::to_string(count) + " is below 0");
            const std::string unit = attributeOf(entry.node, L"enemy_id");
            if (units.count(unit) == 0)
                problem(file, entry.path, "enemy_id " + quoted(unit) + " is no unit of world " + std::to_string(world));
            long long pathId = 0;
            const std::string text = attributeOf(entry.node, L"path_id");
            // An empty path_id is taken as 0 and passes only if a main path has id 0. With main
            // ids {1, 2}, an empty path_id is reported as "0".
            if (!(text.empty() ? pathIds.count(0) : readInteger(text, pathId) && pathIds.count(pathId)))
                problem(file, entry.path, "path_id " + quoted(text.empty() ? "0" : text) + " is no main path");
        }
    }
    if (!anyEntry)
        problem(file, mission.path, "no wave with an entry");
}

} // namespace DataCheck
