/*
 * Checks the game's world, unit and tower data and appends one "file: element: rule" line per
 * fault to the caller's vector. The free helpers walk children with element paths and read numbers
 * and file names strictly. cGameRules keeps each parsed document and each decoded picture's size
 * for the whole run, so files several checks read are loaded once. run() reads the configured
 * world numbers once and passes them to the world, tower, interceptor and reachability checks.
 * checkWorlds also fills m_frame with the world size and cell size.
 */
#include "gamecheck.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>

#include "filemanager.h"
#include "gamerules.h"
#include "gfx/xmlvalues.h"
#include "image.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

const char* const kComplexity = "game/complexity.xml";
const char* const kScoreRanges = "game/mission_score_ranges.xml";
const char* const kGameConfigs = "game/game_configs.xml";
const char* const kWorlds = "game/worlds.xml";
const char* const kBullets = "game/bullets.xml";

// The children whose presence makes a bullet description one of the kinds the bullets manager builds.
const char* const kBulletKinds[] = {"flame", "fireball", "bullet", "shotgun", "piercing", "bomb_bullet"};

} // namespace

// ---------------------------------------------------------------- helpers

std::vector<cChild> childrenOf(const Engine::iXML* parent, const std::string& parentPath)
{
    // Builds the result in two passes: first it collects the children, then it gives each one its
    // path. A null parent gives an empty list, which every caller then walks as having no
    // children.
    std::vector<cChild> out;
    if (parent == nullptr)
        return out;
    std::map<std::string, size_t> counts;
    const size_t n = parent->getNamedCount();
    for (size_t i = 0; i < n; ++i) {
        Engine::iXML* node = nullptr;
        std::string name;
        // A position where getChildAt fails or gives a null node is skipped, so the list can be
        // shorter than the count.
        if (parent->getChildAt(i, node, &name) && node != nullptr)
            out.push_back({name, node, ""});
    }
    for (const cChild& child : out)
        ++counts[child.name];
    // Counts per name, so indexes start at 0 for each name in child order. For children a, b, a
    // under "x", the paths are "x/a[0]", "x/b" and "x/a[1]"; a lone name gets no index.
    std::map<std::string, size_t> seen;
    for (cChild& child : out) {
        std::string step = child.name;
        if (counts[child.name] > 1)
            step.append("[").append(std::to_string(seen[child.name]++)).append("]");
        child.path = pathOf(parentPath, step);
    }
    return out;
}

std::string pathOf(const std::string& parentPath, const std::string& name)
{
    // "root" counts as no parent, so pathOf("root", "units") gives "units" while pathOf("worlds",
    // "w") gives "worlds/w".
    return parentPath.empty() || parentPath == "root" ? name : parentPath + "/" + name;
}

std::string attributeOf(const Engine::iXML* node, const wchar_t* name)
{
    // A null node reads as empty text, which readInteger and readNumber both reject.
    return node == nullptr ? std::string() : toString(node->getAttribute(name));
}

bool readInteger(const std::string& text, long long& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // The whole text must parse: "12x" stops early and is rejected, and so are leading spaces, a
    // '+' sign and values out of range (from_chars reports an error).
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool readNumber(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool isRelativeName(const std::string& name)
{
    // Rejects names that start at a root and any name with a colon, such as a drive letter.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Uses <= so the segment after a trailing slash is also visited. For "a/../b" the segments are
    // "a", ".." and "b", so it returns false; "..x" is only a name and passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (std::string_view(name).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// ---------------------------------------------------------------- the rules

cGameRules::cGameRules(Engine::iFileManager& files, std::vector<std::string>& problems)
    : m_files(files), m_problems(problems)
{
}

cGameRules::~cGameRules() = default;

void cGameRules::problem(const std::string& file, const std::string& element, const std::string& rule)
{
    // An empty element is written as "root", so every line has three parts.
    m_problems.push_back(file + ": " + (element.empty() ? "root" : element) + ": " + rule);
}

bool cGameRules::exists(const std::string& name) const
{
    // Lower-cases a copy because the file index looks names up in lower case.
    std::string lower = name;
    return m_files.isIndexed(stringToLower(lower));
}

Engine::iXML* cGameRules::document(const std::string& name)
{
    // A missing or unparsable file is cached as null, so it is tried only once. The cache key is
    // the name exactly as the caller gives it.
    auto found = m_documents.find(name);
    if (found == m_documents.end()) {
        std::unique_ptr<Engine::cXML> loaded;
        if (exists(name)) {
            loaded = std::make_unique<Engine::cXML>(name);
            if (!loaded->lastError().empty())
                loaded.reset();
        }
        found = m_documents.emplace(name, std::move(loaded)).first;
    }
    return found->second.get();
}

Engine::iXML* cGameRules::required(const std::string& name)
{
    Engine::iXML* root = document(name);
    // Reports only a missing file: a null root for a file that exists means it did not parse, and
    // that is not reported here.
    if (root == nullptr && !exists(name))
        problem(name, "root", "the file is missing");
    return root;
}

bool cGameRules::checkFileName(const std::string& file, const std::string& element, const std::string& what,
                               const std::string& name)
{
    // Checks the name's form before looking it up, so an absolute or ".." name is reported as
    // such, not as missing.
    if (!isRelativeName(name)) {
        problem(file, element, what + " \"" + name + "\" is not a relative name");
        return false;
    }
    if (!exists(name)) {
        problem(file, element, what + " \"" + name + "\" is missing");
        return false;
    }
    return true;
}

// Every picture a description names must be there, wherever it sits.
void cGameRules::checkTextures(const std::string& file, const Engine::iXML* node, const std::string& path)
{
    const std::string texture = attributeOf(node, L"texture");
    if (!texture.empty())
        checkFileName(file, path, "texture", texture);
    // Recurses through every descendant, so a texture nested at any depth is checked, with its own
    // path.
    for (const cChild& child : childrenOf(node, path))
        checkTextures(file, child.node, child.path);
}

bool cGameRules::imageSize(const std::string& name, int& width, int& height)
{
    auto found = m_images.find(name);
    // A picture that fails to read or decode is cached as 0×0, so later calls return false without
    // reading it again.
    if (found == m_images.end()) {
        std::pair<int, int> size{0, 0};
        std::vector<uint8_t> bytes;
        Engine::cImage image;
        std::string lower = name;
        if (Engine::readWholeFile(stringToLower(lower), bytes) && Engine::decodeTextureImage(bytes.data(), bytes.size(), image))
            size = {image.width, image.height};
        found = m_images.emplace(name, size).first;
    }
    width = found->second.first;
    height = found->second.second;
    return width > 0 && height > 0;
}

void cGameRules::run()
{
    checkComplexity();
    checkScoreRanges();
    // Empty when "game/game_configs.xml" is missing. The checks that take this list then have no
    // world to check.
    const std::vector<long long> worlds = configuredWorlds();
    checkWorlds(worlds);
    checkTowers(worlds);
    checkStopPoints();
    checkTowerEffectsAndSounds();
    checkBullets();
    checkInterceptors(worlds);
    checkDissolvings();
    checkHealthBar();
    checkUnitEffects();
    checkUnitSounds();
    checkReachable(worlds);
}

void cGameRules::checkComplexity()
{
    const Engine::iXML* root = required(kComplexity);
    if (root == nullptr)
        return;
    for (const char* row : {"easy", "hard"}) {
        const Engine::iXML* factors = Engine::xmlChild(root, row);
        if (factors == nullptr) {
            problem(kComplexity, "root", std::string("no \"") + row + "\" element");
            continue;
        }
        for (const wchar_t* key : {L"factor_health", L"factor_hit_power", L"factor_speed_attack", L"factor_speed_move"}) {
            double value = 0;
            // !(value > 0) also rejects NaN, which from_chars accepts as "nan".
            if (!readNumber(attributeOf(factors, key), value) || !(value > 0))
                problem(kComplexity, row, toString(key) + " must be above 0");
        }
    }
}

void cGameRules::checkScoreRanges()
{
    const Engine::iXML* root = required(kScoreRanges);
    if (root == nullptr)
        return;
    // Counts every child, whatever its name; a wrong count is reported, but the ranges that are
    // there are still checked.
    const std::vector<cChild> ranges = childrenOf(root, "root");
    if (ranges.size() != 5)
        problem(kScoreRanges, "root", std::to_string(ranges.size()) + " ranges, 5 needed");
    // A range that fails to parse leaves previous at the last good range. With maxima 10, 20 and
    // 20, the third range is reported, because 20 is not above 20.
    long long previous = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        long long low = -1, high = -1;
        if (!readInteger(attributeOf(ranges[i].node, L"value_min"), low) ||
            !readInteger(attributeOf(ranges[i].node, L"value_max"), high)) {
            problem(kScoreRanges, ranges[i].path, "value_min and value_max must be whole numbers");
            continue;
        }
        if (low > high)
            problem(kScoreRanges, ranges[i].path,
                    "value_min " + std::to_string(low) + " above value_max " + std::to_string(high));
        if (i > 0 && high <= previous)
            problem(kScoreRanges, ranges[i].path,
                    "value_max " + std::to_string(high) + " not above the previous range's " + std::to_string(previous));
        previous = high;
    }
}

std::vector<long long> cGameRules::configuredWorlds()
{
    std::vector<long long> worlds;
    const Engine::iXML* root = required(kGameConfigs);
    if (root == nullptr)
        return worlds;
    // A missing "worlds" element makes childrenOf return nothing, which ends in "no world is
    // configured".
    const Engine::iXML* records = Engine::xmlChild(root, "worlds");
    for (const cChild& record : childrenOf(records, "worlds")) {
        long long number = 0;
        if (!readInteger(attributeOf(record.node, L"world_number"), number) || number < 0)
            problem(kGameConfigs, record.path, "world_number must be a whole number of 0 or more");
        else
            worlds.push_back(number);
    }
    if (worlds.empty())
        problem(kGameConfigs, "worlds", "no world is configured");
    return worlds;
}

void cGameRules::checkWorlds(const std::vector<long long>& worlds)
{
    const Engine::iXML* root = required(kWorlds);
    if (root == nullptr)
        return;
    checkTextures(kWorlds, root, "root");
    const std::string size = attributeOf(root, L"world_size");
    // The first comma or space splits the two numbers. "1024,768" gives 1024 and 768, but "1024,
    // 768" fails, because " 768" starts with a space that from_chars does not skip.
    const size_t comma = size.find_first_of(", ");
    if (comma == std::string::npos || !readNumber(size.substr(0, comma), m_frame.worldWidth) ||
        !readNumber(size.substr(comma + 1), m_frame.worldHeight))
        problem(kWorlds, "root", "world_size must be two numbers such as \"1024,768\"");
    long long cellSize = 0;
    if (!readInteger(attributeOf(Engine::xmlChild(root, "cell"), L"cell_size"), cellSize) || cellSize <= 0)
        problem(kWorlds, "cell", "cell_size must be above 0");
    m_frame.cellSize = double(cellSize);
    checkGlowingCells(Engine::xmlChild(root, "cell"));

    const std::vector<cChild> entries = childrenOf(Engine::xmlChild(root, "worlds"), "worlds");
    // Each configured world needs exactly one entry. With duplicates, the count is reported and
    // only the first entry is checked.
    for (long long world : worlds) {
        std::vector<const cChild*> found;
        for (const cChild& entry : entries) {
            long long number = 0;
            if (readInteger(attributeOf(entry.node, L"world_number"), number) && number == world)
                found.push_back(&entry);
        }
        if (found.size() != 1)
            problem(kWorlds, "worlds",
                    found.empty() ? "no entry for configured world " + std::to_string(world)
                                  : std::to_string(found.size()) + " entries for world " + std::to_string(world));
        if (!found.empty())
            checkWorldEntry(world, *found.front());
    }
}

// The anti-tank lesson makes the cells that take every platform glow while
// nothing is being placed: the glow adds a green to the frame those cells
// show (frame 4). Bare pixels, or pixels at full colour already, show none.
void cGameRules::checkGlowingCells(const Engine::iXML* cell)
{
    // Alpha must be at least kCover and green at most kRoom for a pixel to count. The code reads
    // pixel[3] as alpha and pixel[1] as green.
    constexpr std::uint8_t kCover = 38;
    constexpr std::uint8_t kRoom = 200;
    constexpr long long kGlowingFrame = 4;
    gfxRect rect;
    std::string texture = attributeOf(cell, L"texture");
    std::vector<uint8_t> bytes;
    Engine::cImage image;
    // A cell without its picture is reported by the texture check.
    if (cell == nullptr || !gfxReadRect(*cell, L"rect", rect) || rect.width < 1.0f || rect.height < 1.0f ||
        !Engine::readWholeFile(stringToLower(texture), bytes) || !Engine::decodeTextureImage(bytes.data(), bytes.size(), image) ||
        image.format != Engine::ePixelFormat::A8R8G8B8)
        return;
    long long frames = 1;
    if (!readInteger(attributeOf(cell, L"frames"), frames) || frames < 1)
        frames = 1;
    const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
    // Frames sit side by side and frame 4 wraps by the frame count. With 3 frames, width 32 and
    // rect.x 0, frame 4 % 3 = 1 starts at x 32; with a single frame it is the rect itself.
    const int left = static_cast<int>(rect.x) + static_cast<int>(kGlowingFrame % frames) * width, top = static_cast<int>(rect.y);
    long long lit = 0;
    for (int y = top; y < top + height && y < image.height; ++y)
        for (int x = left; x < left + width && x < image.width; ++x) {
            const std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>(y) * image.pitch + static_cast<std::size_t>(x) * 4];
            if (pixel[3] >= kCover && pixel[1] <= kRoom)
                ++lit;
        }
    // For a 32×32 rect, 1024 pixels, at least 256 must be lit.
    if (lit * 4 < static_cast<long long>(width) * height)
        problem(kWorlds, "cell", "frame 4 shows the cells for every platform while nothing is placed, and the anti-tank lesson makes "
                                 "them glow: at least a quarter of it must be covered (alpha 38 or more) in a colour below full green, "
                                 "or the glow shows nothing");
}

// The game takes a world's first entry: its units and its level.
void cGameRules::checkWorldEntry(long long world, const cChild& entry)
{
    const std::string units = attributeOf(entry.node, L"units_path");
    const std::string level = attributeOf(entry.node, L"path");
    std::set<std::string> unitNames;
    // Units come first so the level can be checked against their names; a bad units file leaves
    // the set empty.
    if (checkFileName(kWorlds, entry.path, "units file", units))
        unitNames = checkUnits(units);
    if (checkFileName(kWorlds, entry.path, "level file", level))
        checkLevel(world, level, unitNames);
}

std::set<std::string> cGameRules::checkUnits(const std::string& file)
{
    std::set<std::string> names;
    const Engine::iXML* root = document(file);
    if (root == nullptr)
        return names;
    checkTextures(file, root, "root");
    const Engine::iXML* section = Engine::xmlChild(root, "units");
    if (section == nullptr) {
        problem(file, "root", "no \"units\" element");
        return names;
    }
    std::map<long long, std::string> ids;
    for (const cChild& unit : childrenOf(section, "units")) {
        names.insert(unit.name);
        long long id = -1, kind = -1;
        // Keeps the first unit with each id, so a repeat names that first unit.
        if (!readInteger(attributeOf(unit.node, L"internal_id"), id) || id < 0 || id > 7)
            problem(file, unit.path, "internal_id must be 0 to 7");
        else if (!ids.emplace(id, unit.name).second)
            problem(file, unit.path, "internal_id " + std::to_string(id) + " repeated (also " + ids[id] + ")");
        if (!readInteger(attributeOf(unit.node, L"kind"), kind) || kind < 0 || kind > 3)
            problem(file, unit.path, "kind must be 0 to 3");
        for (const wchar_t* key : {L"speed", L"health"}) {
            double value = 0;
            if (!readNumber(attributeOf(unit.node, key), value) || !(value > 0))
                problem(file, unit.path, toString(key) + " must be above 0");
        }
        const Engine::iXML* body = Engine::xmlChild(unit.node, "base");
        if (body == nullptr || attributeOf(body, L"texture").empty())
            problem(file, unit.path, "no \"base\" sprite with a texture");
        checkCannons(file, unit.node, unit.path);
        checkUnitRules(file, unit);
        // Only kind 2 gets the aircraft rules.
        if (kind == 2)
            checkAircraftRules(file, unit);
    }
    // A second pass, run once every unit name is collected, so a carried part may name a unit
    // listed later.
    for (const cChild& unit : childrenOf(section, "units"))
        checkCarriedParts(file, unit, names);
    return names;
}

void cGameRules::checkCannons(const std::string& file, const Engine::iXML* unit, const std::string& path)
{
    const std::string cannonsPath = pathOf(path, "cannons");
    for (const cChild& cannon : childrenOf(Engine::xmlChild(unit, "cannons"), cannonsPath)) {
        const std::string bullet = attributeOf(cannon.node, L"bullet_name");
        if (!isBullet(bullet))
            problem(file, cannon.path, "bullet_name \"" + bullet + "\" is no description with a kind child in " + kBullets);
        else if (isLaunchDamageBullet(bullet))
            problem(file, cannon.path, "bullet_name \"" + bullet + "\" is a shotgun or piercing round, which only towers fire");
        // The aircraft flag compares the raw kind text with "2".
        checkCannonRules(file, cannon, attributeOf(unit, L"kind") == "2");
    }
}

bool cGameRules::isBullet(const std::string& name)
{
    const Engine::iXML* description = Engine::xmlChild(document(kBullets), name);
    // An empty name is rejected even when a matching child was found.
    if (name.empty() || description == nullptr)
        return false;
    for (const char* kind : kBulletKinds)
        if (Engine::xmlChild(description, kind) != nullptr)
            return true;
    return false;
}

// ---------------------------------------------------------------- entry

void checkGameRules(Engine::iFileManager& files, std::vector<std::string>& problems)
{
    // The rules and their caches last only for this call; problems are appended to the caller's
    // vector.
    cGameRules rules(files, problems);
    rules.run();
}

} // namespace DataCheck
