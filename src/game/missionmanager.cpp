/*
 * Holds a mission's level decoration and its wave progress. loadObjects reads object templates and
 * their placements from a background element, and loadBackground reads the particle background.
 * draw and setColor reach the templates through the placements, so a template placed several times
 * shares one animation state, which update steps once per call while a wave is current. The wave
 * part keeps a current index, a clock and an all-sent flag: startWave resets them, and update
 * advances the clock and asks the current wave what it has sent. save and load carry only the
 * box's damage level, as four little-endian bytes.
 */
#include "game/missionmanager.h"

#include <cstring>

#include "file.h"
#include "game/box.h"
#include "game/game.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemymanager.h"
#include "gfx/animation2.h"
#include "gfx/xmlvalues.h"
#include "ui/background.h"
#include "xml.h"

namespace {

// The children of a list element in child order.
template <class F>
void forEachItem(const Engine::iXML& parent, const char* list, F&& visit)
{
    Engine::iXML* items = nullptr;
    if (!parent.getChild(list, items) || items == nullptr)
        return;
    Engine::iXML* item = nullptr;
    // The loop stops at the first index getChildAt refuses. Null children are skipped without
    // ending the walk.
    for (size_t i = 0; items->getChildAt(i, item); ++i)
        if (item != nullptr)
            visit(*item);
}

} // namespace

cMissionManager::cMissionManager() : m_box(std::make_unique<cBox>()), m_particleBackground(std::make_unique<cBackground>())
{
}

cMissionManager::~cMissionManager()
{
    clear();
}

void cMissionManager::clear()
{
    m_waves.clear();
    m_placements.clear();
    m_objectTemplates.clear();
}

void cMissionManager::loadObjects(const Engine::iXML& background, const Engine::cVector2& offset)
{
    // The clear also drops any waves, so waves must be added after loadObjects.
    clear();
    forEachItem(background, "objectslist", [&](const Engine::iXML& item) {
        auto animation = std::make_unique<gfxAnimation2>(item);
        // Template positions are shifted by the same offset as the placements; the templates start
        // out playing.
        animation->setPosition(animation->getPosition() + offset);
        animation->setPlaying(true);
        m_objectTemplates.push_back(std::move(animation));
    });
    forEachItem(background, "objects", [&](const Engine::iXML& item) {
        sPlacement placement;
        // When "id" is missing the placement keeps template index 0.
        gfxReadUInt(item, L"id", placement.m_templateIndex);
        Engine::cVector2 position;
        gfxReadVector(item, L"position", position);
        placement.m_x = position.x + offset.x;
        placement.m_y = position.y + offset.y;
        m_placements.push_back(placement);
    });
    m_box->load(background, offset);
}

void cMissionManager::loadBackground(const Engine::iXML& background, const Engine::cVector2& screenOffset)
{
    const float offset[2] = {screenOffset.x, screenOffset.y};
    m_particleBackground->load(&background, offset, true);
}

gfxAnimation2* cMissionManager::getTemplateOf(const sPlacement& placement) const
{
    // Placements without templates show nothing rather than divide by zero.
    if (m_objectTemplates.empty())
        return nullptr;
    // Indexes wrap around the template count: index 5 with 3 templates shows template 2.
    return m_objectTemplates[placement.m_templateIndex % m_objectTemplates.size()].get();
}

void cMissionManager::draw()
{
    m_particleBackground->render();
    for (const sPlacement& placement : m_placements)
        if (gfxAnimation2* shown = getTemplateOf(placement))
            shown->drawAt(placement.m_x, placement.m_y);
}

void cMissionManager::setColor(std::uint32_t color)
{
    for (const sPlacement& placement : m_placements)
        if (gfxAnimation2* shown = getTemplateOf(placement))
            shown->setColor(color);
    m_box->setColor(color);
}

void cMissionManager::setBoxHealth(float level)
{
    m_box->setHealth(level);
}

void cMissionManager::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    const float level = m_box->getDamageLevel();
    uint32_t bits = 0;
    // The float's bits are copied and written low byte first, so the record has the same layout on
    // any host.
    std::memcpy(&bits, &level, sizeof bits);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                              static_cast<uint8_t>(bits >> 24)};
    stream->write(bytes, sizeof bytes);
}

void cMissionManager::load(Engine::iFile* stream)
{
    uint8_t bytes[4] = {};
    // A short read or a null stream leaves the box as it was.
    if (stream == nullptr || stream->read(bytes, sizeof bytes) != static_cast<int32_t>(sizeof bytes))
        return;
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
                          | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float level = 0.0f;
    std::memcpy(&level, &bits, sizeof level);
    m_box->setHealth(level);
}

// ---------------------------------------------------------------- waves

void cMissionManager::addWave(std::unique_ptr<cWave> wave)
{
    // Null waves are ignored and do not count toward the wave count.
    if (wave)
        m_waves.push_back(std::move(wave));
}

void cMissionManager::startWave(std::uint32_t index)
{
    if (m_waves.empty())
        return;
    // The index wraps around the wave count: index 5 with 3 waves starts wave 2.
    m_currentWave = index % getWaveCount();
    m_waves[m_currentWave]->resetWaveSchedule();
    m_waveClock = 0.0f;
    m_waveAllSent = false;
}

void cMissionManager::update(float dt)
{
    // Before any wave is added the count is 0 and m_currentWave is 0, so nothing at all is
    // stepped, including the box and the objects.
    if (m_currentWave >= getWaveCount())
        return;
    m_box->update(dt);
    m_particleBackground->update(dt);
    for (const auto& animation : m_objectTemplates)
        animation->update(dt);
    const cEnemyManager* enemies = getEnemyManager();
    const bool frozen = enemies != nullptr && enemies->isFreezeMode();
    // While the enemies are frozen the clock runs at the game's factor: with a factor of 0.5 and a
    // dt of 0.02, the clock gains 0.01.
    m_waveClock += frozen ? dt * g_game->m_freezeClockFactor : dt;
    // The wave receives the total clock, not the step, and reports whether all its enemies are
    // out.
    m_waveAllSent = m_waves[m_currentWave]->update(m_waveClock);
}

void cMissionManager::collectWavePathGroups(tWavePathGroups& groups) const
{
    if (m_currentWave < getWaveCount())
        m_waves[m_currentWave]->collectPathGroups(groups);
}

bool cMissionManager::isKindInCurrentWave(std::int32_t kind) const
{
    return m_currentWave < getWaveCount() && m_waves[m_currentWave]->hasKind(kind);
}

bool cMissionManager::isKindInNextWave(std::int32_t kind) const
{
    // The addition is done in 64 bits so that a current index at the 32-bit maximum cannot wrap
    // round to wave 0.
    const std::uint64_t next = std::uint64_t{m_currentWave} + 1;
    return next < getWaveCount() && m_waves[static_cast<size_t>(next)]->hasKind(kind);
}
