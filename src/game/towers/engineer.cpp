/*
 * Runs the engineer tower, which throws hedgehogs or barbed wire onto enemy paths instead of
 * firing guns. When it is built, loaded or moved, it lists candidate places along every enemy path
 * inside its attack radius. On each step, updateGuns refills a per-level stock. Once the attack
 * interval has passed, it picks a free place, builds the construction and registers it with the
 * constructions manager straight away. The construction is launched only when the animation
 * reaches the throw frame. The constructions manager calls onConstructionRemoved when a
 * construction is gone, which frees a slot, because m_placed limits how many can be on the map at
 * once.
 */
#include "game/towers/engineer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "gfx/animation2.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

// This radius is shared by every engineer. A description with a valid "self_radius" overwrites it
// for all of them, so refreshPlaces of towers already built uses the new value at once. Their
// place spacing keeps the old value until collectPlaces runs again.
float cEngineer::s_constructionRadius = cEngineer::kDefaultConstructionRadius;

namespace {

/** Every type bit: a place is taken by a construction of any kind. */
constexpr std::uint32_t kAnyConstruction = 0xFFFFFFFFu;
/** The margin behind a path's entry where nothing is thrown. */
constexpr float kEntryMargin = 45.0f;

// Returns null when the node has no child of that name, so callers can test the result directly.
Engine::iXML* childOf(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) ? child : nullptr;
}

/** A length in whole path samples; the radius is finite and positive, so this never wraps. */
std::uint64_t samplesOf(float length)
{
    // The cap keeps the float-to-integer cast in range. With the default radius 30, the entry
    // start is (60 + 45) * 1.923 = 201.9, giving 201 samples, and the spacing is 60 * 1.923 =
    // 115.4, giving 115 samples.
    constexpr float kMost = 1.0e15f;
    const float samples = length * cEngineer::kSampleFactor;
    return static_cast<std::uint64_t>(samples < kMost ? samples : kMost);
}

// Any unknown or empty type gives kKindNone. The kinds are bit sets, so the barbed hedgehog (3)
// carries the hedgehog bit (1) as well as the wire bit (2).
std::uint32_t kindOf(const std::string& type)
{
    if (type == "hedgehog")
        return cEngineer::kKindHedgehog;
    if (type == "barb_wire")
        return cEngineer::kKindBarbWire;
    if (type == "barb_wire_hedgehog")
        return cEngineer::kKindBarbHedgehog;
    return cEngineer::kKindNone;
}

/** Throws happen while the mission plays or between waves. */
bool mayThrow()
{
    return g_game != nullptr && (g_game->m_state == cGame::kPlaying || g_game->m_state == cGame::kWaveCleared);
}

bool gamePaused()
{
    return g_gameState != nullptr && g_gameState->m_paused;
}

} // namespace

// Every level defaults to one construction and a one-second reload until the description says
// otherwise. The base constructor ran only cTowerBase::setLevel, so the stock is set here and
// starts full.
cEngineer::cEngineer(const Engine::iXML* worldNode, std::int32_t type, cNode* node) : cTowerBase(worldNode, type, node)
{
    m_maxConstructions.fill(1u);
    m_reloadTime.fill(1.0f);
    if (const Engine::iXML* towerNode = findTowerNode(worldNode, type, node))
        readDescription(*towerNode);
    m_stock = getMaxConstructions();
}

void cEngineer::readDescription(const Engine::iXML& towerNode)
{
    std::string type;
    parseWord(type, towerNode.getAttribute(L"type"));
    m_kind = kindOf(type);
    if (m_kind == kKindNone)
        Engine::trace("(WW) Engineer of type \"%s\" knows no construction: it throws nothing.", type.c_str());
    if (const Engine::iXML* animation = childOf(towerNode, "animation")) {
        m_animation = std::make_unique<gfxAnimation2>(*animation);
        // Without "throw_frame" the value stays 0, so a throw leaves on the first step after it
        // starts.
        parseUInt(m_throwFrame, animation->getAttribute(L"throw_frame"));
    } else {
        Engine::trace("(WW) Engineer without \"animation\": its throws leave at once.");
    }
    // Only this pointer into the description tree is kept; makeConstruction reads it again for
    // every throw.
    m_constructionDescription = childOf(towerNode, "construction");
    if (m_constructionDescription != nullptr) {
        float radius = s_constructionRadius;
        if (parseFloat(radius, m_constructionDescription->getAttribute(L"self_radius"))) {
            // A radius of 0 or less would stall or reverse the walk over a path's samples.
            if (std::isfinite(radius) && radius > 0.0f)
                s_constructionRadius = radius;
            else
                Engine::trace("(WW) Construction \"self_radius\" of %f is out of range: %f is kept.",
                              static_cast<double>(radius), static_cast<double>(s_constructionRadius));
        }
    } else {
        Engine::trace("(WW) Engineer without \"construction\": it throws nothing.");
    }
    m_maxConstructions.fromString(towerNode.getAttribute(L"max_constructions"));
    m_reloadTime.fromString(towerNode.getAttribute(L"reload_time"));
    parseWord(m_throwSound, towerNode.getAttribute(L"throw_sound"));
}

// A construction still in its hands is launched, with its sound, before the tower goes away.
cEngineer::~cEngineer()
{
    if (m_inFlight != nullptr)
        release();
}

std::uint32_t cEngineer::getMaxConstructions() const { return m_maxConstructions[levelIndex()]; }

float cEngineer::getReloadTime() const { return m_reloadTime[levelIndex()]; }

void cEngineer::load(Engine::iFile* stream)
{
    cTowerBase::load(stream);
    collectPlaces();
}

void cEngineer::draw(float scale)
{
    cTowerBase::draw(scale);
    if (m_animation) {
        const Engine::cVector2 at = getPosition();
        m_animation->draw(at.x, at.y, m_throwAngle, scale, 0.0f);
    }
}

// This is the share of the reload time already spent: a timer of 0.5 with a reload time of 2 gives
// 0.25.
float cEngineer::getReloadProgress() const
{
    if (m_stock == getMaxConstructions())
        return 1.0f;
    return m_reloadTimer / getReloadTime();
}

bool cEngineer::update(float dt, bool canFire)
{
    const bool destroyed = cTowerBase::update(dt, canFire);
    if (m_animation && !gamePaused())
        m_animation->update(dt);
    return destroyed;
}

// The timers run only while the tower may fire. Once the reload timer passes the reload time, it
// adds one to the stock and restarts at 0, so any time beyond the reload time is dropped. A throw
// needs four things: the interval has passed, there is stock, fewer constructions are placed than
// the level allows, and the game is in play or between waves. Without a node the interval is 0.
// launchPending first sends off any earlier construction so m_inFlight can take the new one.
// Restarting the animation at frame 0 makes release wait for the throw frame; with no animation,
// release happens in the same step.
void cEngineer::updateGuns(float dt, bool canFire)
{
    if (!canFire)
        return;
    m_throwTimer += dt;
    const std::uint32_t most = getMaxConstructions();
    if (m_stock < most) {
        m_reloadTimer += dt;
        if (m_reloadTimer > getReloadTime()) {
            m_reloadTimer = 0.0f;
            ++m_stock;
        }
    }
    const float interval = getNode() != nullptr ? getNode()->attack_speed[levelIndex()] : 0.0f;
    if (m_throwTimer > interval && m_stock != 0 && m_placed < most && mayThrow()) {
        launchPending();
        if (throwConstruction() != nullptr) {
            ++m_placed;
            --m_stock;
            m_throwTimer = 0.0f;
            if (m_animation) {
                m_animation->setFrame(0);
                m_animation->setPlaying(true);
            }
        }
    }
    const bool atThrowFrame = !m_animation || m_animation->getCurrentFrame() >= static_cast<std::int32_t>(m_throwFrame);
    if (m_inFlight != nullptr && atThrowFrame)
        release();
}

void cEngineer::setPosition(const Engine::cVector2& point)
{
    cTowerBase::setPosition(point);
    collectPlaces();
}

// This must run before the base change, because getMaxConstructions still reads the old level.
// Example: a stock of 2 going from 3 to 5 allowed gives 2 + 5 - 3 = 4. Going from 3 to 1 gives 0,
// because -0 is clamped.
void cEngineer::setLevel(std::int32_t level)
{
    // A later level may allow fewer constructions: the stock never wraps below 0.
    const auto next = static_cast<std::int64_t>(m_maxConstructions[static_cast<unsigned>(level)]);
    const auto current = static_cast<std::int64_t>(getMaxConstructions());
    const std::int64_t stock = std::max<std::int64_t>(0, static_cast<std::int64_t>(m_stock) + next - current);
    m_stock = static_cast<std::uint32_t>(std::min<std::int64_t>(stock, std::numeric_limits<std::uint32_t>::max()));
    cTowerBase::setLevel(level);
}

// The count never drops below 0. A construction removed while still in its hands is forgotten, so
// release never launches it.
void cEngineer::onConstructionRemoved(cEngineeringConstruction* construction)
{
    if (m_placed > 0)
        --m_placed;
    if (construction == m_inFlight)
        m_inFlight = nullptr;
}

// Each path is scanned from the entry margin up to the sample nearest the stop point, or to its
// end when there is no constructions manager. A sample becomes a place only when it is strictly
// inside the attack radius. After a hit, the walk skips spacing samples plus the loop step, so
// with radius 30 the places lie 116 samples apart. The fourth value stored is the point count
// minus the sample index. A path with no points is skipped and gets no list.
void cEngineer::collectPlaces()
{
    m_places.clear();
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr)
        return;
    const cConstructionsManager* constructions = getConstructionsManager();
    const float range = getNode() != nullptr ? getNode()->attack_radius[levelIndex()] : 0.0f;
    const float rangeSquared = range * range;
    const std::uint64_t start = samplesOf(2.0f * s_constructionRadius + kEntryMargin);
    const std::uint64_t spacing = samplesOf(2.0f * s_constructionRadius);
    const Engine::cVector2 position = getPosition();
    for (cPath* path : enemies->getPaths()) {
        if (path == nullptr || path->getPointCount() == 0)
            continue;
        const std::uint32_t count = path->getPointCount();
        const Engine::cVector2 stop = constructions != nullptr ? constructions->getStopPoint() : Engine::cVector2();
        const std::uint64_t end = constructions != nullptr ? path->findNearestPoint(stop.x, stop.y) : count;
        cPathPlaces list;
        list.path = path;
        for (std::uint64_t i = start; i < end; ++i) {
            Engine::cVector2 p;
            path->getPoint(static_cast<unsigned>(i), p);
            const Engine::cVector2 d = p - position;
            if (rangeSquared > d.x * d.x + d.y * d.y) {
                list.places.push_back(cConstructionPlace{p.x, p.y, count - static_cast<std::uint32_t>(i), true});
                i += spacing;
            }
        }
        m_places.push_back(std::move(list));
    }
}

// A place is free only when there is no construction of any type within r, findObjectsNear returns
// nothing, and the place lies farther than r from the stop point. Example: with r = 30, a place 20
// units from the stop point gives 400 > 900, which is false, so it is taken.
void cEngineer::refreshPlaces()
{
    const cConstructionsManager* constructions = getConstructionsManager();
    if (m_places.empty() || constructions == nullptr)
        return;
    const float r = s_constructionRadius;
    const Engine::cVector2 stop = constructions->getStopPoint();
    for (cPathPlaces& list : m_places) {
        for (cConstructionPlace& place : list.places) {
            const float dx = place.x - stop.x;
            const float dy = place.y - stop.y;
            place.free = constructions->findConstructionAt(place.x, place.y, r, kAnyConstruction, 0) == nullptr &&
                         constructions->findObjectsNear(place.x, place.y, r, nullptr, true).empty() &&
                         dx * dx + dy * dy > r * r;
        }
    }
}

// Each kind maps to its own class built from the same construction description; kKindNone gives
// null.
std::unique_ptr<cEngineeringConstruction> cEngineer::makeConstruction(const Engine::cVector2& point, cPath* path)
{
    if (m_constructionDescription == nullptr)
        return nullptr;
    const Engine::iXML& description = *m_constructionDescription;
    switch (m_kind) {
    case kKindBarbHedgehog:
        return std::make_unique<cBarbHedgehog>(description, point, this, path);
    case kKindHedgehog:
        return std::make_unique<cHedgehog>(description, point, this, path);
    case kKindBarbWire:
        return std::make_unique<cBarbWire>(description, point, this, path);
    default:
        return nullptr;
    }
}

// Places are refreshed first so the pick sees what is occupied now. The flag passed is true only
// for the plain barbed-wire kind, which lacks the hedgehog bit. The pick fills in the point and
// angle and returns the path, or null when there is no place. The construction manager takes
// ownership of the new construction. m_throwAngle is the direction from the tower to the point,
// and the figure is drawn turned that way.
cEngineeringConstruction* cEngineer::throwConstruction()
{
    cEnemyManager* enemies = getEnemyManager();
    cConstructionsManager* constructions = getConstructionsManager();
    if (enemies == nullptr || constructions == nullptr || m_kind == kKindNone || m_constructionDescription == nullptr)
        return nullptr;
    refreshPlaces();
    Engine::cVector2 point;
    float angle = 0.0f;
    cPath* path = enemies->pickConstructionPlace(point, angle, (m_kind & kKindHedgehog) == 0, m_places);
    if (path == nullptr)
        return nullptr;
    // Registered at once: a hedgehog blocks its place while it still flies.
    cEngineeringConstruction* thrown = constructions->addConstruction(makeConstruction(point, path));
    if (thrown == nullptr)
        return nullptr;
    thrown->setAngle(angle);
    const Engine::cVector2 position = getPosition();
    m_throwAngle = std::atan2(point.y - position.y, point.x - position.x);
    m_inFlight = thrown;
    return thrown;
}

void cEngineer::launchPending()
{
    if (m_inFlight != nullptr)
        release();
}

// Callers check m_inFlight beforehand, because it is read without a null test. The throw sound
// plays only when its name is not empty; it defaults to "upgrade_tower".
void cEngineer::release()
{
    cEngineeringConstruction* thrown = m_inFlight;
    m_inFlight = nullptr;
    thrown->launch();
    if (g_gameSoundManager != nullptr && !m_throwSound.empty())
        g_gameSoundManager->play(m_throwSound.c_str(), false);
}
