/*
 * Provides the state and behaviour every tower shares. It reads the tower's description from
 * "towers" / type node / tower name: platform and head sprites, self radius, display flag and
 * guns. It keeps level, health and experience against the per-level tables of its cNode. A
 * hero-properties record carries experience, depth, branches and sub-level across upgrades. Each
 * step runs the virtual updateGuns, with targets kept distinct between guns, and then the glow.
 * Drawing is split into layers. setup hands a tower's state to the tower that replaces it, and
 * save and load write and read a fixed-order mid-mission record.
 */
#include "game/towers/towerbase.h"

#include <algorithm>
#include <cmath>

#include "app/array.h"
#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/healthbar.h"
#include "game/parse.h"
#include "game/recordbytes.h"
#include "game/units/enemybase.h"
#include "game/weapons/gun.h"
#include "gfx/sprite.h"
#include "mathutil.h"
#include "menus/tutorialmanager.h"
#include "trace.h"
#include "ui/burn.h"
#include "ui/explodingmanager.h"
#include "gfx/glow.h"
#include "xml.h"

#include "safeguards.h"

// This table is indexed by tower type, 0 to 3, and names the description node of each type.
const char* const cTowerBase::kTypeNodes[kTypeCount] = {"tower_a", "tower_b", "tower_c", "tower_d"};

// The platform size starts at 1 for type 0 and 2 for the others, unless the description gives
// "platform_size". Serials come from a counter shared by all towers, starting at 1. The
// description is read before the level is set so the guns exist and receive their attack speed and
// level. The squared radius is taken last, after the description's radius.
cTowerBase::cTowerBase(const Engine::iXML* worldNode, std::int32_t type, cNode* node)
    : m_healthBar(std::make_unique<cHealthBar>()), m_type(type), m_node(node),
      m_heroProperties(std::make_unique<cHeroTowerProperties>(type, 0.0f, 0, 0)),
      m_glow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue)),
      m_platformSize(type == 0 ? 1u : 2u)
{
    static std::uint64_t s_nextSerial = 0;
    m_serial = ++s_nextSerial;
    m_burn = std::make_unique<cBurn>(Engine::xmlChild(worldNode, "burn"));
    if (const Engine::iXML* towerNode = findTowerNode(worldNode, type, node))
        readDescription(*towerNode);
    // The base's own level change: a derived tower's fields do not exist yet.
    cTowerBase::setLevel(0);
    m_selfRadiusSquared = m_selfRadius * m_selfRadius;
}

cTowerBase::~cTowerBase()
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->forgetTower(this);
}

// Returns null for a missing node or a type outside 0 to 3, before any lookup.
const Engine::iXML* cTowerBase::findTowerNode(const Engine::iXML* worldNode, std::int32_t type, const cNode* node)
{
    if (node == nullptr || type < 0 || type >= kTypeCount)
        return nullptr;
    return Engine::xmlChild(Engine::xmlChild(Engine::xmlChild(worldNode, "towers"), kTypeNodes[type]), node->tower_name);
}

// With a platform, the self radius is half the mean of its sides: width 80 and height 60 give 140
// * 0.5 * 0.5 = 35. A "self_radius" attribute is then parsed over it. "show_reload" changes the
// flag only when present, and any non-zero value turns it on. Gun nodes are read in child order
// until getChildAt reports no more.
void cTowerBase::readDescription(const Engine::iXML& towerNode)
{
    if (const Engine::iXML* platform = Engine::xmlChild(&towerNode, "platform")) {
        m_platform = std::make_unique<gfxSprite>(*platform);
        parseUInt(m_platformSize, platform->getAttribute(L"platform_size"));
    }
    if (const Engine::iXML* head = Engine::xmlChild(&towerNode, "head"))
        m_head = std::make_unique<gfxSprite>(*head);
    if (m_platform)
        // Summed as floats: sizes held at the int limits would overflow an int sum.
        m_selfRadius = (static_cast<float>(m_platform->getWidth()) + static_cast<float>(m_platform->getHeight())) * 0.5f * 0.5f;
    parseFloat(m_selfRadius, towerNode.getAttribute(L"self_radius"));
    ++s_placeChanges;
    std::int32_t showReload = 0;
    if (parseInt(showReload, towerNode.getAttribute(L"show_reload")))
        m_showReload = showReload != 0;
    const Engine::iXML* guns = Engine::xmlChild(&towerNode, "guns");
    Engine::iXML* gunNode = nullptr;
    for (std::size_t i = 0; guns != nullptr && guns->getChildAt(i, gunNode, nullptr); ++i) {
        // A gun of a kind this tower cannot carry is left out rather than kept empty.
        if (gunNode != nullptr)
            if (cGun* gun = createGun(this, m_type, *gunNode))
                m_guns.emplace_back(gun);
    }
}

// ---- Levels and experience --------------------------------------------------

std::int32_t cTowerBase::getLastSubLevel() const { return m_node != nullptr ? std::max(m_node->m_lastSubLevel, 0) : 0; }

// Without a node, a tower counts as having full health 1 and needs no experience.
float cTowerBase::getFullHealth() const { return m_node != nullptr ? m_node->health[levelIndex()] : 1.0f; }

float cTowerBase::getLevelExperience() const { return m_node != nullptr ? m_node->experience[levelIndex()] : 0.0f; }

// The level is compared as unsigned, so a negative level wraps to a large value and is clamped to
// the last sub-level; -1 gives the last sub-level. Health is reset to full. The hero sub-level
// only ever rises, and only while the record is not deeper than the node. Clearing
// m_readyAnnounced makes the next update play "ready_to_upgrade" once.
void cTowerBase::setLevel(std::int32_t level)
{
    m_readyAnnounced = false;
    m_level = static_cast<std::int32_t>(std::min(static_cast<unsigned>(level), static_cast<unsigned>(getLastSubLevel())));
    m_health = getFullHealth();
    if (m_node != nullptr && m_heroProperties->m_depth <= m_node->m_depth)
        m_heroProperties->m_subLevel = std::max(m_heroProperties->m_subLevel, m_level);
    for (const auto& gun : m_guns) {
        if (m_node != nullptr)
            gun->setAttackSpeed(m_node->attack_speed[levelIndex()]);
        gun->setLevel(levelIndex());
    }
    updateBurn();
}

// Experience is ignored for a destroyed tower, for one that can already upgrade, and for an amount
// that is zero, negative or NaN. It is capped at the level's need: 80 + 30 with a need of 100
// gives 100. The hero record keeps the larger value.
void cTowerBase::addExperience(float amount)
{
    if (!(m_health > 0.0f) || canUpgrade() || !(amount > 0.0f))
        return;
    m_experience = std::min(m_experience + amount, getLevelExperience());
    m_heroProperties->m_experience = std::max(m_heroProperties->m_experience, m_experience);
    Engine::trace("add %f exp to tower", static_cast<double>(amount));
}

// Below the last sub-level, the next one exists when it is under the node's sub-level count. At
// the last sub-level, a recorded branch must name a real child. Otherwise one of the first two
// children must have at least one sub-level.
bool cTowerBase::hasNextLevel() const
{
    if (m_node == nullptr)
        return false;
    if (m_level < getLastSubLevel())
        return m_level + 1 < m_node->m_maxSubLevel;
    // A branch recorded in the hero record is the only way on; a digit that
    // names no child (a damaged profile) leads nowhere.
    const int recorded = m_heroProperties->getLevel(static_cast<unsigned>(m_node->m_depth));
    if (recorded != -1 && m_node->getChild(static_cast<unsigned>(recorded)) == nullptr)
        return false;
    for (unsigned c = 0; c < 2; ++c) {
        const cNode* child = m_node->getChild(c);
        if (child != nullptr && child->m_maxSubLevel >= 1)
            return true;
    }
    return false;
}

bool cTowerBase::canUpgrade() const { return m_experience >= getLevelExperience() && hasNextLevel(); }

// At the last sub-level, the target is sub-level 0 of the recorded branch, or of the requested one
// when none is recorded. Otherwise it is the next sub-level of this node. A tower ready to upgrade
// adds its repair price. The price is returned in money only when the caller asked for money and
// the tower is ready. In every other case inStars is set and the price is converted, never below
// 1.
std::int32_t cTowerBase::getUpgradePrice(std::int32_t child, bool& inStars) const
{
    if (m_node == nullptr)
        return 0;
    const cNode* target = m_node;
    unsigned next = levelIndex() + 1;
    if (m_level >= getLastSubLevel()) {
        const int recorded = m_heroProperties->getLevel(static_cast<unsigned>(m_node->m_depth));
        const int branch = recorded != -1 ? recorded : child;
        target = m_node->getChild(static_cast<unsigned>(branch));
        next = 0;
        if (target == nullptr) {
            Engine::trace("(EE) Tower '%s' has no upgrade branch %d.", m_node->tower_name.c_str(), branch);
            return 0;
        }
    }
    const bool ready = canUpgrade();
    std::int32_t price = target->price[next];
    if (ready)
        price += getRepairPrice();
    if (!inStars && ready)
        return price;
    inStars = true;
    return std::max(cGame::convertCurrency(0, 1, price), 1);
}

// An id outside 0 to 3 is reported and the current type is kept, while the rest of the record is
// still taken.
void cTowerBase::applyProperties(const cHeroTowerProperties& record)
{
    *m_heroProperties = record;
    if (record.m_id >= 0 && record.m_id < kTypeCount)
        m_type = record.m_id;
    else
        Engine::trace("(EE) Hero tower id %d is no tower type.", record.m_id);
    m_experience = record.m_experience;
}

// Walks down from the root node of the tower type through m_depth levels. It follows the recorded
// branches, and a branch below 1 (including -1) takes child 0. A missing child stops the walk at
// the deepest node found. The level is taken from the hero sub-level without clamping, and health
// is left as it is.
void cTowerBase::refreshStats()
{
    const auto world = static_cast<int>(m_heroProperties->m_world);
    const cTowersHierarchy* table = getTowersHierarchy(world);
    cNode* node = table != nullptr && m_type >= 0 ? table->getTower(static_cast<unsigned>(m_type)) : nullptr;
    if (node == nullptr) {
        Engine::trace("(EE) No tower %d in the towers table of world %d.", m_type, world);
        return;
    }
    for (std::int32_t depth = 0; depth < m_heroProperties->m_depth; ++depth) {
        const int branch = m_heroProperties->getLevel(static_cast<unsigned>(depth));
        cNode* child = node->getChild(static_cast<unsigned>(branch >= 1 ? branch : 0));
        if (child == nullptr) {
            Engine::trace("(EE) Hero tower branch %d at depth %d is not in the towers table.", branch, depth);
            break;
        }
        node = child;
    }
    m_node = node;
    m_level = m_heroProperties->m_subLevel;
}

// ---- Health ------------------------------------------------------------------

std::int32_t cTowerBase::getHealthPercent() const
{
    // Rounds up, so any living tower shows at least 1: health 0.5 of 100 gives 1. A full health of
    // 0 or NaN gives 0.
    const float full = getFullHealth();
    if (!(full > 0.0f))
        return 0;
    return Engine::truncateToInt(std::ceil(m_health * 100.0f / full));
}

void cTowerBase::updateBurn() { m_burn->update(static_cast<float>(getHealthPercent()) / 100.0f); }

// This is the missing share of the repair value, rounded half up: health 75 of 100 with a value of
// 40 gives 0.25 * 40 + 0.5 = 10.5, which truncates to 10.
std::int32_t cTowerBase::getRepairPrice() const
{
    const float full = getFullHealth();
    if (m_node == nullptr || !(full > 0.0f))
        return 0;
    const auto value = static_cast<float>(m_node->m_repairPrice[levelIndex()]);
    return Engine::truncateToInt((1.0f - m_health / full) * value + 0.5f);
}

// Health is set so that only the unpaid part of the repair price stays missing. Value 40, price 10
// and money 4 leave 6 unpaid, giving (1 - 6 / 40) = 0.85 of full health.
void cTowerBase::repair(std::int32_t money)
{
    const float full = getFullHealth();
    const std::int32_t value = m_node != nullptr ? m_node->m_repairPrice[levelIndex()] : 0;
    const std::int32_t price = getRepairPrice();
    const std::int32_t paid = std::min(money, value);
    // Without a repair value there is nothing to share out: the repair is whole.
    m_health = value > 0 ? (1.0f - static_cast<float>(price - paid) / static_cast<float>(value)) * full : full;
    updateBurn();
}

// This is the health share of the level's sell price, rounded up.
std::int32_t cTowerBase::getSellPrice() const
{
    const float full = getFullHealth();
    if (m_node == nullptr || !(full > 0.0f))
        return 0;
    return Engine::truncateToInt(std::ceil(m_health / full * static_cast<float>(m_node->m_sellPrice[levelIndex()])));
}

void cTowerBase::restoreHealth()
{
    m_health = getFullHealth();
    m_burn->update(1.0f);
}

void cTowerBase::startEffect(const char* name, const Engine::cVector2& point)
{
    if (cExplodingManager* effects = getExplodingManager()) {
        const float at[2] = {point.x, point.y};
        effects->createEffect(name, at, false);
    }
}

void cTowerBase::playSound(const char* name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

// With autorepair on, the damage is ignored and only the repair effect and sounds play. The hit
// effect shows only while the tower is alive. Every hit that leaves health at or below 0 plays the
// explosion again.
void cTowerBase::onHit(const float& damage, const Engine::cVector2& position, const std::int32_t&)
{
    if (m_autorepair) {
        startEffect("autorepair_tower", m_position);
        playSound("autorepair_tower");
        playSound("ras_autorepear");
        return;
    }
    if (m_health > 0.0f)
        startEffect("hit_tower", position);
    m_health -= damage;
    updateBurn();
    if (m_health <= 0.0f) {
        startEffect("explode_tower", m_position);
        playSound("explode_tower");
    }
}

// Turning autorepair on also heals a damaged, living tower at once, with its effect and sounds.
void cTowerBase::setAutorepair(bool on)
{
    m_autorepair = on;
    // A destroyed tower comes back only through a resurrection.
    if (!on || getHealthPercent() >= 100 || !(m_health > 0.0f))
        return;
    m_health = getFullHealth();
    m_burn->update(1.0f);
    startEffect("autorepair_tower", m_position);
    playSound("autorepair_tower");
    playSound("ras_autorepear");
}

// ---- Play and drawing --------------------------------------------------------

bool cTowerBase::update(float dt, bool canFire)
{
    // Taken targets last one step, so guns may pick any enemy again on the next step. Returns true
    // once health is at or below 0.
    m_takenTargets.clear();
    updateGuns(dt, canFire);
    m_glow->update(dt);
    if (!m_readyAnnounced) {
        m_readyAnnounced = true;
        playSound("ready_to_upgrade");
    }
    return m_health <= 0.0f;
}

void cTowerBase::updateGuns(float dt, bool canFire)
{
    // Guns pick targets in order, and each pick is passed to the later guns, so two guns of one
    // tower avoid the same enemy. Without canFire the targets are dropped, but the guns still
    // update.
    const float maxRange = m_node != nullptr ? m_node->attack_radius[levelIndex()] : 0.0f;
    const float minRange = m_node != nullptr ? m_node->min_attack_radius[levelIndex()] : 0.0f;
    for (const auto& gun : m_guns) {
        gun->setPosition(m_position);
        if (canFire) {
            cEnemyBase* target = gun->findTarget(m_position, maxRange, minRange, m_node, m_takenTargets);
            gun->setTarget(target);
            if (target != nullptr)
                m_takenTargets.push_back(target);
        } else {
            gun->setTarget(nullptr);
        }
        gun->update(dt);
    }
}

float cTowerBase::getReloadProgress() const
{
    // Progress comes from the first gun only: 0.5 seconds remaining of 2 gives 0.75. A negative or
    // NaN result gives 0.
    if (m_guns.empty())
        return 0.0f;
    const cGun& gun = *m_guns.front();
    const float progress = 1.0f - gun.getReloadRemaining() / gun.getReloadTime();
    // A gun that never reloads (attack speed 0) has infinite times: no bar to fill.
    return progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f;
}

void cTowerBase::setPosition(const Engine::cVector2& point)
{
    // The burn effect follows the tower.
    m_position = point;
    ++s_placeChanges;
    const float at[2] = {point.x, point.y};
    m_burn->setPosition(at);
    // A tower drawn before its first step shows its guns in place, not at the origin.
    for (const auto& gun : m_guns)
        gun->setPosition(point);
}

float cTowerBase::distanceSquaredTo(const Engine::cVector2& point) const
{
    const float dx = m_position.x - point.x;
    const float dy = m_position.y - point.y;
    return dx * dx + dy * dy;
}

void cTowerBase::setGlow(bool on) { m_glow->setActive(on); }

void cTowerBase::setup(cTowerBase* previous)
{
    // The replacing tower takes the previous tower's place, experience, hero record and reserved
    // flag. A record shallower than the new node moves to the node's depth at sub-level 0. Every
    // gun faces where the previous first gun faced, or 0 when it had none.
    if (previous == nullptr)
        return;
    setPosition(previous->m_position);
    m_experience = previous->m_experience;
    *m_heroProperties = *previous->m_heroProperties;
    if (m_node != nullptr && m_heroProperties->m_depth < m_node->m_depth) {
        m_heroProperties->m_depth = m_node->m_depth;
        m_heroProperties->m_subLevel = 0;
    }
    const float angle = previous->m_guns.empty() ? 0.0f : previous->m_guns.front()->getRotation();
    for (const auto& gun : m_guns) {
        gun->setPosition(m_position);
        gun->setRotation(angle);
        gun->setAimAngle(angle);
    }
    updateBurn();
    m_reserved = previous->m_reserved;
}

void cTowerBase::draw(float scale)
{
    m_glow->begin();
    if (m_platform)
        m_platform->draw(m_position.x, m_position.y, 0.0f, scale, 0.0f);
    m_glow->end();
}

void cTowerBase::drawLayer(std::int32_t layer, float scale)
{
    // Layer 0 and layer 1 draw the two gun parts, 2 the head and 3 the burn; 5 draws them all. The
    // reload bar is drawn outside the glow, only with "show_reload" and only in play or between
    // waves.
    m_glow->begin();
    for (const auto& gun : m_guns) {
        if (layer == 0 || layer == 5)
            gun->draw(0, scale);
        if (layer == 1 || layer == 5)
            gun->draw(1, scale);
    }
    if ((layer == 2 || layer == 5) && m_head)
        m_head->draw(m_position.x, m_position.y, 0.0f, scale, 0.0f);
    if (layer == 3 || layer == 5)
        m_burn->render();
    m_glow->end();
    if (m_showReload && g_game != nullptr && (g_game->m_state == cGame::kPlaying || g_game->m_state == cGame::kWaveCleared))
        m_healthBar->drawTowerReload(m_position, getReloadProgress());
}

// ---- Mid-mission save --------------------------------------------------------

void cTowerBase::save(Engine::iFile* stream) const
{
    // The field order here is the order load reads: level, two flags, position, health,
    // experience, radius, squared radius, then the reserved flag.
    cRecordWriter record;
    record.putInt(m_level);
    record.putFlag(m_readyAnnounced);
    record.putFlag(m_autorepair);
    record.putFloat(m_position.x);
    record.putFloat(m_position.y);
    record.putFloat(m_health);
    record.putFloat(m_experience);
    record.putFloat(m_selfRadius);
    record.putFloat(m_selfRadiusSquared);
    record.putFlag(m_reserved);
    record.writeTo(stream);
}

void cTowerBase::load(Engine::iFile* stream)
{
    // Every field is read before anything changes. A short record or any non-finite float marks
    // the load broken and leaves the tower as it was. setLevel is the virtual one, so a derived
    // tower's own level change also runs. It comes before the saved health, which replaces the
    // full health it sets. The closing setPosition also moves the burn and the guns.
    if (stream == nullptr)
        return;
    cRecordReader record(stream);
    const std::int32_t level = record.getInt();
    const bool ready = record.getFlag();
    const bool autorepair = record.getFlag();
    Engine::cVector2 position;
    position.x = record.getFloat();
    position.y = record.getFloat();
    const float values[4] = {record.getFloat(), record.getFloat(), record.getFloat(), record.getFloat()};
    const bool reserved = record.getFlag();
    const bool finite = std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); }) &&
                        std::isfinite(position.x) && std::isfinite(position.y);
    if (!record.ok() || !finite) {
        Engine::trace("(EE) Tower record is %s.", record.ok() ? "not a number" : "cut short");
        markLoadBroken();
        return;
    }
    // The level change sets full health, which the saved health then replaces.
    setLevel(level);
    m_readyAnnounced = ready;
    m_autorepair = autorepair;
    m_position = position;
    m_health = values[0];
    m_experience = values[1];
    m_selfRadius = values[2];
    ++s_placeChanges;
    m_selfRadiusSquared = values[3];
    m_reserved = reserved;
    updateBurn();
    setPosition(position);
}
