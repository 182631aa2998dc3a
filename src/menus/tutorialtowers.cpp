#include "menus/tutorialtowers.h"

#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kWatching = 0;
constexpr std::int32_t kPanelShown = 1;

} // namespace

void cTutorialTowerStep::watchTower(cTowerBase* tower, cTowerInfo* panel)
{
    m_state = kWatching;
    m_tower = tower;
    if (tower != nullptr)
        tower->setGlow(true);
    m_panel = panel;
}

void cTutorialTowerStep::forgetTower(const cTowerBase* tower)
{
    if (tower != nullptr && tower == m_tower)
        watchTower(nullptr, nullptr);
}

cTutorialTowerRepair::~cTutorialTowerRepair()
{
    if (m_state == kFinished)
        return;
    if (m_tower != nullptr)
        m_tower->setGlow(false);
    if (m_panel != nullptr)
        m_panel->setGlow(false);
}

void cTutorialTowerRepair::update(float dt)
{
    cTutorial::update(dt);
    if (m_tower == nullptr || m_panel == nullptr)
        return;
    const bool shown = m_panel->getTower() == m_tower;
    if (m_state == kWatching && shown) {
        m_tower->setGlow(false);
        m_panel->setGlow(true);
        m_state = kPanelShown;
    } else if (m_state == kPanelShown) {
        m_panel->setGlow(shown);
        if (shown && m_tower->getHealthPercent() >= 100) {
            m_panel->setGlow(false);
            m_state = kFinished;
        }
    }
}

void cTutorialTowerRepair::finish()
{
    if (m_tower != nullptr)
        m_tower->setGlow(false);
    if (m_panel != nullptr)
        m_panel->setGlow(false);
    m_state = kFinished;
}

void cTutorialTowerUpgrade::update(float dt)
{
    cTutorial::update(dt);
    if (m_panel == nullptr)
        return;
    if (m_state == kWatching && m_tower != nullptr && m_panel->getTower() == m_tower) {
        m_tower->setGlow(false);
        m_panel->setButtonsGlow(true);
        m_state = kPanelShown;
    } else if (m_state == kPanelShown) {
        m_tower = m_panel->getTower();
        if (m_tower != nullptr && m_tower->getLevel() > 0) {
            m_panel->setButtonsGlow(false);
            m_state = kFinished;
        }
    }
}

void cTutorialTowerUpgrade::finish()
{
    if (m_panel != nullptr) {
        m_tower = m_panel->getTower();
        if (m_tower != nullptr)
            m_panel->setButtonsGlow(false);
    }
    m_state = kFinished;
}
