/*
 * Shows the mission's money, lives and wave count on the HUD, and writes those game-state counters
 * into the save. cStatistic builds its three widgets from its data document into a guiManager that
 * owns them, and keeps raw pointers to drive them. Each update copies the game state's values into
 * the widgets before the manager updates them. cWaveInfo is a text widget that formats
 * "current/total" and draws itself shifted by its delta while the last wave is shown.
 */
#include "game/statistic.h"

#include "app/gamestate.h"
#include "game/datadocument.h"
#include "game/parse.h"
#include "game/recordbytes.h"
#include "gfx/font.h"
#include "gui/manager.h"
#include "ui/animatedtext.h"
#include "xml.h"

#include "safeguards.h"

// ---------------------------------------------------------------- cWaveInfo

cWaveInfo::cWaveInfo(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiText(id, parent, child)
{
    // The child is looked up again only to read the delta. A missing parent or child leaves
    // m_delta at its default.
    Engine::iXML* node = nullptr;
    if (parent != nullptr && parent->getChild(child, node))
        readDelta(*node);
}

cWaveInfo::cWaveInfo(std::int32_t id, const Engine::iXML& node) : guiText(id, node)
{
    readDelta(node);
}

cWaveInfo::~cWaveInfo() = default;

void cWaveInfo::readDelta(const Engine::iXML& node)
{
    parseVector(m_delta, node.getAttribute(L"delta"));
}

void cWaveInfo::setWave(std::int32_t current, std::int32_t total)
{
    // Example: setWave(10, 10) shows "10/10" and sets the last-wave flag; setWave(3, 10) shows
    // "3/10" and clears it.
    m_isLastWave = current == total;
    setText(std::to_wstring(current) + L"/" + std::to_wstring(total));
}

void cWaveInfo::render()
{
    // The font is drawn here directly, so the last-wave shift can be added to the font's own
    // position plus m_offset.
    if (m_font == nullptr)
        return;
    Engine::cVector2 at = m_font->getPosition() + m_offset;
    if (m_isLastWave)
        at = at + m_delta;
    m_font->drawAt(at);
}

// ---------------------------------------------------------------- cStatistic

cStatistic::cStatistic()
{
    const Engine::iXML* document = openDataDocument(kFileName);
    if (document != nullptr) {
        m_gui = std::make_unique<guiManager>();
        m_moneyText = new cAnimatedText(kMoneyId, document, "money");
        m_gui->addObject(m_moneyText);
        m_livesText = new cAnimatedText(kLivesId, document, "lives");
        m_gui->addObject(m_livesText);
        m_waveInfo = new cWaveInfo(kWaveId, document, "wave");
        m_gui->addObject(m_waveInfo);
        // The document is released once the widgets exist. m_gui is created only when the document
        // opened, and every later m_gui check relies on that.
        releaseDataDocument(kFileName);
    }
    // Runs even without a document; reset then returns at once.
    reset();
}

cStatistic::~cStatistic() = default;

void cStatistic::reset()
{
    if (g_gameState == nullptr || !m_gui)
        return;
    // True shows the value at once, so the money does not count towards it from an earlier value.
    m_moneyText->setValue(g_gameState->getMoney(), true);
    m_livesText->setValue(g_gameState->m_lives, true);
    m_livesText->setStringAfter(L"");
}

void cStatistic::update(float dt)
{
    if (!m_gui)
        return;
    if (g_gameState != nullptr) {
        // False lets the money count towards its new value over the following updates, while the
        // lives jump at once.
        m_moneyText->setValue(g_gameState->getMoney(), false);
        m_livesText->setValue(g_gameState->m_lives, true);
    }
    m_gui->update(dt);
}

void cStatistic::render()
{
    if (m_gui)
        m_gui->render();
}

void cStatistic::setWave(std::int32_t current, std::int32_t total)
{
    if (m_waveInfo != nullptr)
        m_waveInfo->setWave(current, total);
}

void cStatistic::setLivesVisible(bool visible)
{
    if (m_livesText != nullptr)
        m_livesText->setVisibleFlag(visible);
}

void cStatistic::saveCounters(Engine::iFile* stream)
{
    if (g_gameState == nullptr || stream == nullptr)
        return;
    // The four values go in a fixed order, and loadCounters reads them back in that same order.
    cRecordWriter record;
    record.putInt(g_gameState->getMoney());
    record.putInt(g_gameState->m_moneySpent);
    record.putInt(g_gameState->m_lives);
    record.putInt(g_gameState->m_enemiesKilled);
    record.writeTo(stream);
}

void cStatistic::loadCounters(Engine::iFile* stream)
{
    if (g_gameState == nullptr || stream == nullptr)
        return;
    cRecordReader record(stream);
    const std::int32_t money = record.getInt();
    const std::int32_t spent = record.getInt();
    const std::int32_t lives = record.getInt();
    const std::int32_t killed = record.getInt();
    // A short record changes nothing: half a statistic would mix two missions.
    if (!record.ok())
        return;
    g_gameState->setMoney(money);
    g_gameState->m_moneySpent = spent;
    g_gameState->m_lives = lives;
    g_gameState->m_enemiesKilled = killed;
}
