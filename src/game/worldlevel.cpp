// Loading one mission of the selected world: money and lives, finish
// rewards, the background with its build grid and mask, the paths, bridges,
// crossroads and extra tower places, the mission manager's objects and the
// waves.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "file.h"
#include "filemanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/missionmanager.h"
#include "game/units/combatmanagers.h"
#include "game/units/path.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "profile.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "xml.h"

namespace {

// More cells than any level needs: a larger grid comes only from a broken file.
constexpr std::int64_t kMaxGridCells = 1 << 20;
// Samples of the path before the one nearest to the nearest extra place.
constexpr unsigned kStopPointBack = 35;
// Start value for the nearest-path search below; squared in findNearestPath it gives 1e26, which a
// float still holds, so any path on the level lies within it.
constexpr float kFarAway = 1e13f;

// Calls visit for each non-null child of the child named list, in order. A missing list visits
// nothing, and the walk ends at the first index getChildAt cannot supply.
template <class F>
void forEachItem(const Engine::iXML& parent, const char* list, F&& visit)
{
    Engine::iXML* items = nullptr;
    if (!parent.getChild(list, items) || items == nullptr)
        return;
    Engine::iXML* item = nullptr;
    for (size_t i = 0; items->getChildAt(i, item); ++i)
        if (item != nullptr)
            visit(*item);
}

Engine::cVector2 readPoint(const Engine::iXML& node, const wchar_t* name)
{
    Engine::cVector2 point(0.0f, 0.0f);
    gfxReadVector(node, name, point);
    return point;
}

std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// Five integers, each followed by one separator character, read as stream
// extraction reads them: the first unreadable one ends the list.
void readRewards(const std::wstring& wide, std::array<std::int32_t, 5>& out)
{
    const std::string text = Engine::xmlValueString(wide);
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    // Example: "100, 50,25" reads 100 and skips the comma, the space before 50 is eaten as
    // whitespace, then 50 and 25 follow. Entries not reached keep what the caller put there, which
    // loadLevel zeroes first.
    for (std::int32_t& value : out) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        // std::from_chars refuses a leading plus sign, which stream extraction accepts, so it is
        // stepped over here.
        if (at < end && *at == '+')
            ++at;
        std::int32_t read = 0;
        const auto result = std::from_chars(at, end, read);
        if (result.ec != std::errc())
            return;
        value = read;
        at = result.ptr;
        // Steps over exactly one separator; a second non-space separator makes the next from_chars
        // fail and ends the list.
        if (at < end)
            ++at;
    }
}

} // namespace

// ---------------------------------------------------------------- the frame

int cWorld::getFrameWidth() const
{
    // When loadWorldSize reports a width of 1024, the frame keeps that width whatever the
    // background; otherwise the frame is the scaled background, or 0 without one.
    loadWorldSize();
    if (g_worldSize[0] == 1024)
        return 1024;
    return m_background != nullptr ? m_background->getScaledWidth() : 0;
}

int cWorld::getFrameHeight() const
{
    loadWorldSize();
    if (g_worldSize[1] == 768)
        return 768;
    return m_background != nullptr ? m_background->getScaledHeight() : 0;
}

int cWorld::getLevelWidth() const
{
    return m_background != nullptr ? m_background->getScaledWidth() : getFrameWidth();
}

int cWorld::getLevelHeight() const
{
    return m_background != nullptr ? m_background->getScaledHeight() : getFrameHeight();
}

void cWorld::getLevelOffset(Engine::cVector2& out) const
{
    if (m_background == nullptr) {
        out = Engine::cVector2(0.0f, 0.0f);
        return;
    }
    // Centres the background on the frame: a background scaled to 1200 x 900 on a 1024 x 768 frame
    // gives (88, 66), and a smaller background gives a negative offset.
    const std::int64_t dx = static_cast<std::int64_t>(m_background->getScaledWidth()) - getFrameWidth();
    const std::int64_t dy = static_cast<std::int64_t>(m_background->getScaledHeight()) - getFrameHeight();
    out = Engine::cVector2(static_cast<float>(dx) * 0.5f, static_cast<float>(dy) * 0.5f);
}

void cWorld::computeGrid(const Engine::cVector2& offset)
{
    const std::int64_t w = getFrameWidth();
    const std::int64_t h = getFrameHeight();
    m_columns = 0;
    m_rows = 0;
    m_gridOrigin = offset;
    // Without a cell size there is no grid: only the extra places take towers.
    if (m_cellSize <= 0 || w <= 0 || h <= 0)
        return;
    // Rounded up so the grid covers the whole frame: a 1024 x 768 frame with 40-pixel cells gives
    // 26 x 20 cells.
    const double columns = std::ceil(static_cast<float>(w) / static_cast<float>(m_cellSize));
    const double rows = std::ceil(static_cast<float>(h) / static_cast<float>(m_cellSize));
    // Checked in double before the int32 conversion, so a tiny cell size cannot overflow the
    // counts or the mask size.
    if (columns * rows > static_cast<double>(kMaxGridCells)) {
        Engine::trace("(EE) A build grid of %.0f x %.0f cells is refused.", columns, rows);
        return;
    }
    m_columns = static_cast<std::int32_t>(columns);
    m_rows = static_cast<std::int32_t>(rows);
    // The overhang is split evenly: 26 columns of 40 cover 1040 pixels, so the origin lies (1024 -
    // 1040) / 2 = -8 pixels from the offset; for the rows, (768 - 800) / 2 = -16.
    m_gridOrigin.x = static_cast<float>((w - std::int64_t{m_columns} * m_cellSize) / 2) + offset.x;
    m_gridOrigin.y = static_cast<float>((h - std::int64_t{m_rows} * m_cellSize) / 2) + offset.y;
}

// The mask is taken only when its size is exactly one byte per cell; any
// other file leaves every cell closed.
void cWorld::loadMask(const std::string& name)
{
    // The mask is reset to zeros at the grid's size before anything can fail, so after this call
    // it holds one byte per cell for canBuildAt and drawCells.
    const size_t size = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_mask.assign(size, 0);
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr || name.empty())
        return;
    uint32_t access = Engine::kFileRead;
    std::unique_ptr<Engine::iFile> file(files->open(name, access));
    if (!file)
        return;
    const std::int32_t bytes = file->getSize();
    if (bytes < 0 || static_cast<size_t>(bytes) != size) {
        Engine::trace("(WW) Mask '%s' holds %d bytes, %d x %d expected.", name.c_str(), bytes, m_columns, m_rows);
        return;
    }
    std::vector<std::uint8_t> read(size);
    // The bytes are kept only when all of them arrive; a short read leaves the zeroed mask. An
    // empty grid skips the read.
    if (size > 0 && file->read(read.data(), static_cast<uint32_t>(size)) == static_cast<std::int32_t>(size))
        m_mask = std::move(read);
}

// ---------------------------------------------------------------- paths

void cWorld::deletePaths()
{
    // Main paths first: they refer to the satellites.
    for (cPath* path : m_paths)
        delete path;
    m_paths.clear();
    for (cPath* path : m_satellites)
        delete path;
    m_satellites.clear();
}

namespace {

// A path item's base points, moved by the offset, and its samples. The
// loader keeps only paths with samples: nothing can move along any other.
cPath* buildPath(const Engine::iXML& item, const Engine::cVector2& offset)
{
    auto* path = new cPath(static_cast<unsigned>(std::min<size_t>(item.getNamedCount(), 4096)));
    std::int32_t id = path->getId();
    gfxReadInt(item, L"id", id);
    path->setId(id);
    Engine::iXML* point = nullptr;
    for (size_t i = 0; item.getChildAt(i, point); ++i)
        if (point != nullptr)
            path->addBasePoint(readPoint(*point, L"point") + offset);
    path->build();
    return path;
}

} // namespace

void cWorld::loadPaths(const Engine::iXML& background, const Engine::cVector2& offset)
{
    // Paths and satellites of the previous mission are freed first, so a reload never keeps them.
    deletePaths();
    forEachItem(background, "pathes", [&](const Engine::iXML& item) {
        cPath* path = buildPath(item, offset);
        if (path->getPointCount() > 0)
            m_paths.push_back(path);
        else
            delete path;
    });
    // Satellites are read after all main paths because findPathSilent searches only m_paths. A
    // satellite whose satellite_of names no loaded main path, or which has no samples, is deleted.
    forEachItem(background, "satellite_pathes", [&](const Engine::iXML& item) {
        cPath* owner = nullptr;
        std::int32_t ownerId = 0;
        if (gfxReadInt(item, L"satellite_of", ownerId))
            owner = findPathSilent(ownerId);
        cPath* satellite = buildPath(item, offset);
        if (owner == nullptr || satellite->getPointCount() == 0) {
            delete satellite;
            return;
        }
        // Also kept in m_satellites so that deletePaths frees it after its owner.
        owner->addSatellite(satellite);
        m_satellites.push_back(satellite);
    });
}

void cWorld::loadBridges(const Engine::iXML& background, const Engine::cVector2& offset)
{
    // Must run after loadPaths: each bridge's enter and exit points are added to every main path
    // already in m_paths, and never to satellites.
    m_bridges.clear();
    forEachItem(background, "bridges", [&](const Engine::iXML& item) {
        auto sprite = std::make_shared<gfxSprite>(item);
        sprite->setPosition(sprite->getPosition() + offset);
        m_bridges.push_back(sprite);
        const Engine::cVector2 enter = readPoint(item, L"enter_pos") + offset;
        const Engine::cVector2 exit = readPoint(item, L"exit_pos") + offset;
        for (cPath* path : m_paths)
            path->addBridge(enter.x, enter.y, exit.x, exit.y);
    });
}

void cWorld::loadCrossroads(const Engine::iXML& background, const Engine::cVector2& offset)
{
    cConstructionsManager* constructions = getConstructionsManager();
    if (constructions == nullptr)
        return;
    constructions->deleteCrossroads();
    forEachItem(background, "crossroads", [&](const Engine::iXML& item) {
        const Engine::cVector2 position = readPoint(item, L"position") + offset;
        float radius = 0.0f;
        gfxReadFloat(item, L"radius", radius);
        constructions->addCrossroad(position.x, position.y, radius);
    });
}

// The stop point of the engineers' hedgehogs comes from the extra place that
// lies nearest to a path: the sample kStopPointBack before its nearest one.
void cWorld::loadExtraTowerPlaces(const Engine::iXML& background, const Engine::cVector2& offset)
{
    cConstructionsManager* constructions = getConstructionsManager();
    // distance is both the search limit and the best distance so far, so a place moves the stop
    // point only when it lies strictly nearer to a path than every earlier place.
    float distance = kFarAway;
    Engine::cVector2 stopPoint(0.0f, 0.0f);
    forEachItem(background, "extra_tower_places", [&](const Engine::iXML& item) {
        const Engine::cVector2 place = readPoint(item, L"position") + offset;
        m_extraTowerPlaces.push_back(place);
        unsigned sample = 0;
        const cPath* path = findNearestPath(place.x, place.y, sample, distance);
        if (path == nullptr)
            return;
        Engine::cVector2 nearest;
        // Example: a first place 120 pixels from sample 50 of a path sets the stop point to sample
        // 15 and the limit to 120; a later place 200 pixels away finds no path within the limit
        // and changes nothing.
        path->getPoint(sample, nearest);
        distance = std::sqrt((nearest.x - place.x) * (nearest.x - place.x) + (nearest.y - place.y) * (nearest.y - place.y));
        // A nearest sample below kStopPointBack keeps the previous stop point, (0, 0) for the
        // first place, and that value is still handed to the constructions manager.
        if (sample >= kStopPointBack)
            path->getPoint(sample - kStopPointBack, stopPoint);
        if (constructions != nullptr)
            constructions->setStopPoint(stopPoint);
    });
    // Levels without the list get a single place from the background's tower_place_on_box
    // attribute, or the offset alone when that attribute is missing too.
    if (m_extraTowerPlaces.empty()) {
        Engine::trace("(WW) Obsolete attribute, see task #10948 for details!");
        m_extraTowerPlaces.push_back(readPoint(background, L"tower_place_on_box") + offset);
    }
}

// A wave that keeps no entry is no wave: the next one takes its number.
void cWorld::loadWaves(const Engine::iXML& mission)
{
    forEachItem(mission, "waves", [&](const Engine::iXML& item) {
        auto wave = std::make_unique<cWave>();
        wave->load(item);
        if (wave->getEntries().empty())
            return;
        wave->resetWaveSchedule();
        m_missionManager->addWave(std::move(wave));
    });
}

cPath* cWorld::findPathSilent(int pathId) const
{
    // With duplicate ids the first main path loaded wins; satellites are never found here.
    const auto it = std::find_if(m_paths.begin(), m_paths.end(), [pathId](const cPath* p) { return p->getId() == pathId; });
    return it != m_paths.end() ? *it : nullptr;
}

void cWorld::getPathPoints(int pathId, std::vector<Engine::cVector2>& out) const
{
    out.clear();
    const cPath* path = findPathSilent(pathId);
    if (path == nullptr)
        return;
    // Example: seven base points come back as the five between the ends; four or fewer come back
    // whole.
    const std::vector<Engine::cVector2>& points = path->getBasePoints();
    // A built path of three or more points carries a made-up control point at either end.
    if (points.size() >= 5)
        out.assign(points.begin() + 1, points.end() - 1);
    else
        out = points;
}

cPath* cWorld::findPath(int pathId) const
{
    cPath* path = findPathSilent(pathId);
    if (path == nullptr)
        Engine::trace("(EE) Path id %d not found.", pathId);
    return path;
}

cPath* cWorld::findNearestPath(float x, float y, unsigned& outIndex, float maxDistance) const
{
    // Compared squared to avoid a square root per path. The limit shrinks to each better match, so
    // the result is the path whose nearest sample lies closest; ties keep the earlier path, and
    // outIndex is written only when a path is found.
    float limit = maxDistance * maxDistance;
    cPath* nearest = nullptr;
    for (cPath* path : m_paths) {
        const unsigned sample = path->findNearestPoint(x, y);
        Engine::cVector2 point;
        if (!path->getPoint(sample, point))
            continue;
        const float squared = (point.x - x) * (point.x - x) + (point.y - y) * (point.y - y);
        if (squared < limit) {
            limit = squared;
            nearest = path;
            outIndex = sample;
        }
    }
    return nearest;
}

// ---------------------------------------------------------------- loading

bool cWorld::loadLevel(int missionIndex)
{
    if (m_levelXml == nullptr) {
        Engine::trace("(EE) No level file is open for world %d.", m_worldIndex);
        return false;
    }
    std::string sound;
    gfxReadString(*m_levelXml, L"sound", sound);
    // The sound starts only for mission 0 and replaces any sound held before; later missions leave
    // m_sound as it is.
    if (missionIndex == 0 && !sound.empty()) {
        Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance;
        delete m_sound;
        m_sound = sounds != nullptr ? sounds->createSound(sound, false) : nullptr;
        if (m_sound != nullptr)
            sounds->playSound(m_sound);
    }
    Engine::iXML* mission = nullptr;
    // The sound step above runs even for an index that names no mission; such an index returns
    // false before money, lives or objects are touched.
    if (missionIndex < 0 || !m_levelXml->getChildAt(static_cast<size_t>(missionIndex), mission) || mission == nullptr)
        return false;

    std::int32_t money = 0;
    gfxReadInt(*mission, L"money_start", money);
    // Missing lives count as 0. The value stays in m_maxLives for the box-health fraction in
    // onBaseHit and is stored in the profile as the mission's starting lives.
    m_maxLives = 0;
    gfxReadInt(*mission, L"lives", m_maxLives);
    if (g_gameState != nullptr) {
        g_gameState->setMoney(money);
        g_gameState->m_lives = m_maxLives;
    }
    Engine::cProfile::setInt(getProfileKey(kKeyMissionLivesStart), m_maxLives);
    // Zeroed first because readRewards leaves the entries it does not reach unchanged.
    m_moneyFinish.fill(0);
    readRewards(gfxAttribute(*mission, L"money_finish"), m_moneyFinish);

    delete m_missionManager;
    m_missionManager = new cMissionManager();
    // Cleared here because loadExtraTowerPlaces only appends.
    m_extraTowerPlaces.clear();

    Engine::iXML* background = nullptr;
    if (mission->getChild("background", background) && background != nullptr) {
        // A mission without a background child keeps the previous background, grid, mask, paths
        // and bridges.
        delete m_background;
        m_background = new gfxSprite(background, "background");
        Engine::cVector2 offset;
        // Order matters below: the offset precedes every position, the grid precedes the mask
        // whose size it fixes, and the paths precede the bridges and extra places that look them
        // up.
        getLevelOffset(offset);
        m_boxExplodingPos = readPoint(*background, L"box_exploding_pos") + offset;
        computeGrid(offset);
        std::string mask;
        gfxReadString(*background, L"mask", mask);
        loadMask(mask);
        m_missionManager->loadObjects(*background, offset);
        // These layers are centred on the screen size, not the frame: a 1200-pixel background on a
        // 1024-pixel screen gives 88.
        const Engine::cVector2 screen(
            static_cast<float>((std::int64_t{m_background->getScaledWidth()} - g_screenWidth) / 2),
            static_cast<float>((std::int64_t{m_background->getScaledHeight()} - g_screenHeight) / 2));
        m_missionManager->loadBackground(*background, screen);
        loadPaths(*background, offset);
        loadBridges(*background, offset);
        loadCrossroads(*background, offset);
        loadExtraTowerPlaces(*background, offset);
    }
    loadWaves(*mission);
    // A supply countdown still running is ended as expired, so takeSupplyExpired reports it once
    // after the load.
    if (m_supplyCountdown > 0)
        m_supplyCountdown = -1;
    return true;
}

// ---------------------------------------------------------------- finish rewards

int cWorld::getFinishReward(int scoreRange) const
{
    const std::int64_t f0 = m_moneyFinish[0], f1 = m_moneyFinish[1], f2 = m_moneyFinish[2];
    // With rewards 100 50 25 10 5, range 4 pays 175, range 3 pays 75, range 2 pays 25 and range 1
    // pays 10, the same as the replay reward; any other range pays 0.
    switch (scoreRange) {
    case 4:
        return saturate(f0 + f1 + f2);
    case 3:
        return saturate(f1 + f2);
    case 2:
        return m_moneyFinish[2];
    case 1:
        return m_moneyFinish[3];
    default:
        return 0;
    }
}

int cWorld::getReplayReward() const { return m_moneyFinish[3]; }

int cWorld::getDefeatReward() const { return m_moneyFinish[4]; }

int cWorld::getMaxFinishReward() const { return getFinishReward(4); }

// Fills out from its end: out[2] takes up to the first reward, out[1] up to the second of what is
// left, out[0] up to the third. With rewards 100 50 25 and amount 130 this gives 100, 30 and 0.
void cWorld::splitFinishReward(int out[3], int amount) const
{
    const std::int64_t f0 = m_moneyFinish[0], f1 = m_moneyFinish[1], f2 = m_moneyFinish[2];
    const std::int64_t a = amount;
    out[2] = saturate(std::min(f0, a));
    out[1] = saturate(std::min(f1, std::max<std::int64_t>(a - f0, 0)));
    out[0] = saturate(std::min(f2, std::max<std::int64_t>(a - f0 - f1, 0)));
}

void cWorld::subtractFinishReward(int out[3], const int in[3], int amount)
{
    // Takes amount from in[0], then in[1], then in[2], each down to 0: in {30, 20, 10} with amount
    // 40 gives {0, 10, 10}. The 64-bit remainder keeps in[i] - left from overflowing.
    std::int64_t left = amount;
    for (int i = 0; i < 2; ++i) {
        if (in[i] - left < 0) {
            left -= in[i];
            out[i] = 0;
        } else {
            out[i] = saturate(in[i] - left);
            left = 0;
        }
    }
    out[2] = saturate(std::max<std::int64_t>(in[2] - left, 0));
}

// ---------------------------------------------------------------- drawing and saving

void cWorld::drawBackground()
{
    if (m_background != nullptr)
        m_background->drawSelf();
    if (m_pathPoint == nullptr)
        return;
    for (const cPath* path : m_paths) {
        for (const Engine::cVector2& sample : path->getPoints())
            m_pathPoint->drawAt(sample.x, sample.y);
    }
}

void cWorld::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    // Four bytes, lowest first, so the saved layout does not depend on byte order; loadState reads
    // the same bytes before the mission manager's state.
    const auto bits = static_cast<std::uint32_t>(m_supplyCountdown);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    stream->write(bytes, sizeof bytes);
    if (m_missionManager != nullptr)
        m_missionManager->save(stream);
}

void cWorld::loadState(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    std::uint8_t bytes[4] = {};
    // A short read leaves the countdown as it was, but the mission manager still reads from where
    // the stream now stands.
    if (stream->read(bytes, sizeof bytes) == static_cast<std::int32_t>(sizeof bytes))
        m_supplyCountdown = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
                                                      | static_cast<std::uint32_t>(bytes[2]) << 16
                                                      | static_cast<std::uint32_t>(bytes[3]) << 24);
    if (m_missionManager != nullptr)
        m_missionManager->load(stream);
}
