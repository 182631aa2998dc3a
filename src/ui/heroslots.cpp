#include "ui/heroslots.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/recordbytes.h"
#include "gfx/xmlvalues.h"
#include "profile.h"
#include "xml.h"

#include "safeguards.h"

namespace {

std::string additionalSlots()
{
    if (g_gameState == nullptr)
        return {};
    return Engine::cProfile::getString(getProfileKey(kKeyHeroTowersAdditional), std::string());
}

} // namespace

cHeroSlots::cHeroSlots(const Engine::iXML* barRoot)
{
    if (const Engine::iXML* hero = Engine::xmlChild(getCurrentWorldInfo(barRoot), "hero")) {
        readLayout(*hero);
        if (const Engine::iXML* settings = Engine::xmlChild(hero, "slots_settings"))
            readSettings(*settings);
    }
    m_slotsTotal = std::clamp(m_slotsTotal, 0, kMaxSlots);
    m_records.resize(static_cast<std::size_t>(m_slotsTotal));
    rebuildSlots();
}

cHeroSlots::~cHeroSlots() = default;

void cHeroSlots::readLayout(const Engine::iXML& hero)
{
    gfxReadVector(hero, L"start_pos", m_startPos);
    gfxReadVector(hero, L"visible_offset", m_visibleOffset);
    gfxReadVector(hero, L"icons_delta", m_iconsDelta);
    gfxReadVector(hero, L"rank_delta", m_rankDelta);
    gfxReadVector(hero, L"rank_icon_delta", m_rankIconDelta);
    gfxReadInt(hero, L"anchor", m_anchor);
}

void cHeroSlots::readSettings(const Engine::iXML& settings)
{
    gfxReadInt(settings, L"slots_total", m_slotsTotal);
    if (gfxReadInt(settings, L"slots_in_use", m_baseSlotsInUse))
        m_slotsInUse = m_baseSlotsInUse;
    if (g_gameState != nullptr && additionalSlots().empty()) {
        std::string entries;
        for (std::int32_t i = m_baseSlotsInUse; i < std::min(m_slotsTotal, kMaxSlots); ++i)
            entries += "0 ";
        Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), entries);
    }
}

std::int32_t cHeroSlots::countPurchasedAdditionalSlots()
{
    const std::string entries = additionalSlots();
    std::int32_t bought = 0;
    for (std::size_t i = 0; i < entries.size(); i += 2)
        if (entries[i] == '1')
            ++bought;
    return bought;
}

// More bought slots than the layout holds would index past the records:
// the slots in use never exceed the total.
void cHeroSlots::rebuildSlots()
{
    m_slotsInUse = std::clamp(m_baseSlotsInUse + countPurchasedAdditionalSlots(), 0, m_slotsTotal);
}

std::int32_t cHeroSlots::update(float)
{
    m_pickedTowerWorld = -1;
    return -1;
}

std::int32_t cHeroSlots::getFilledSlotsCount() const
{
    if (g_gameState == nullptr || m_slotsInUse < 1)
        return 0;
    std::int32_t filled = 0;
    const auto& deck = g_gameState->getHeroDeck();
    for (std::int32_t i = 1; i <= m_slotsInUse; ++i) {
        const auto it = deck.find(i);
        if (it != deck.end() && it->second.m_id != -1)
            ++filled;
    }
    return filled;
}

void cHeroSlots::saveSlotsToGameState(bool rebuild)
{
    if (g_gameState != nullptr)
        for (std::int32_t i = 1; i <= m_slotsInUse; ++i)
            g_gameState->replaceHeroTower(i, m_records[static_cast<std::size_t>(i - 1)]);
    if (rebuild)
        rebuildSlots();
}

std::int32_t cHeroSlots::loadSlotsFromGameState()
{
    if (m_slotsInUse < 1)
        return 0;
    if (g_gameState != nullptr)
        for (std::int32_t i = 1; i <= m_slotsInUse; ++i)
            m_records[static_cast<std::size_t>(i - 1)] = *g_gameState->getHeroTower(i);
    return m_slotsInUse;
}

void cHeroSlots::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cRecordWriter count;
    count.putInt(static_cast<std::int32_t>(m_records.size()));
    count.writeTo(stream);
    const cHeroTowerProperties empty;
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(m_records.size()); ++i) {
        const cHeroTowerProperties* record = g_gameState != nullptr ? g_gameState->getHeroTower(i) : nullptr;
        (record != nullptr ? *record : empty).save(stream);
    }
}

void cHeroSlots::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    cRecordReader reader(stream);
    const std::int32_t count = reader.getInt();
    if (reader.ok() && count >= 0 && count <= kMaxSlots)
        for (std::int32_t i = 1; i <= count; ++i) {
            cHeroTowerProperties record;
            record.load(stream);
            if (g_gameState != nullptr)
                g_gameState->replaceHeroTower(i, record);
        }
    rebuildSlots();
}

bool cHeroSlots::showDragOverSlot(const cTowerBase*, const Engine::cVector2&) { return false; }

bool cHeroSlots::dropTowerOnSlot(cTowerBase*, const Engine::cVector2&) { return false; }
