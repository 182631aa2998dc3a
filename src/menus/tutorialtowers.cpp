#include "menus/tutorialtowers.h"

#include "app/app.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "gfx/renderer.h"
#include "ui/dialog.h"
#include "ui/tooltip.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kWatching = 0;
constexpr std::int32_t kPanelShown = 1;

// The hint points at the tower where the player sees it, its arrow on the
// tower's edge so that the bubble leaves the tower in sight: a bubble hangs
// below a point in the upper half of the screen and stands above one in the
// lower half; a tower across the middle gets its bubble beside it. The game
// stops for the lesson, so its hint goes ahead of any other.
void showHint(std::int32_t id, const cTowerBase& tower)
{
    if (g_toolTip == nullptr)
        return;
    Engine::cVector2 centre = tower.getPosition();
    float radius = tower.getSelfRadius();
    if (const cPanZoom* camera = getGameCamera()) {
        camera->worldToScreen(centre);
        radius *= camera->getZoom();
    }
    const float middle = static_cast<float>(g_screenHeight) * 0.5f;
    Engine::cVector2 point = centre;
    bool sideways = false;
    if (centre.y + radius < middle) {
        point.y += radius;
    } else if (centre.y - radius >= middle) {
        point.y -= radius;
    } else {
        sideways = true;
        point.x += centre.x < static_cast<float>(g_screenWidth) * 0.5f ? radius : -radius;
    }
    g_toolTip->showFirst(&id, &point, false, sideways);
}

} // namespace

void cTutorialTowerStep::watchTower(cTowerBase* tower, cTowerInfo* panel)
{
    m_state = kWatching;
    m_tower = tower;
    m_hintTower = tower;
    if (tower != nullptr) {
        tower->setGlow(true);
        showHint(hintId(), *tower);
    }
    m_panel = panel;
}

bool cTutorialTowerStep::onMissionScreen()
{
    if (g_appMode == kMissionMode)
        return true;
    // Away from the mission the buttons are out of sight: the lesson waits for its tower again.
    if (m_state == kPanelShown) {
        if (m_panel != nullptr)
            glowPanel(false);
        m_tower = nullptr;
        m_state = kWatching;
    }
    return false;
}

void cTutorialTowerStep::forgetTower(const cTowerBase* tower)
{
    if (tower == nullptr)
        return;
    if (tower == m_tower)
        watchTower(nullptr, nullptr);
    if (tower == m_hintTower)
        m_hintTower = nullptr;
}

bool cTutorialTowerStep::panelServesLesson() const { return m_panel != nullptr && m_panel->getTower() == m_hintTower; }

void cTutorialTowerStep::keepHintUp()
{
    if (m_state == kFinished || m_hintTower == nullptr || panelServesLesson() || !isPlayPausedForLesson() ||
        isHintPending(hintId()))
        return;
    showHint(hintId(), *m_hintTower);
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

void cTutorialTowerRepair::glowPanel(bool on) { m_panel->setGlow(on); }

void cTutorialTowerRepair::update(float dt)
{
    cTutorial::update(dt);
    if (!onMissionScreen())
        return;
    keepHintUp();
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

void cTutorialTowerUpgrade::glowPanel(bool on) { m_panel->setButtonsGlow(on); }

bool cTutorialTowerUpgrade::panelServesLesson() const
{
    if (m_state == kPanelShown)
        return m_panel != nullptr && m_panel->getTower() != nullptr;
    return cTutorialTowerStep::panelServesLesson();
}

void cTutorialTowerUpgrade::update(float dt)
{
    cTutorial::update(dt);
    if (!onMissionScreen())
        return;
    keepHintUp();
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
