/*
 * Builds a defeat dialog from its layout file and reports which of its two buttons was pressed.
 * The constructor reads the layout once; the two setters store a callback with its context; show
 * writes the current mission's number; update turns a click into one of those callbacks; render
 * draws the particles beneath the dialog.
 */
#include "game/gameover.h"

#include <string>

#include "app/gamestate.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "ui/background.h"
#include "xml.h"

#include "safeguards.h"

cGameOver::cGameOver()
{
    const Engine::iXML* layout = openLayout(kFileName);
    // Without the layout the dialog keeps no particles and no children.
    if (layout == nullptr)
        return;
    load(*layout);
    if (Engine::iXML* particles = nullptr; layout->getChild("particles", particles)) {
        m_particles = std::make_unique<cBackground>();
        // The particles are placed from the dialog's position as it stands after load.
        const float origin[2] = {m_position.x, m_position.y};
        m_particles->load(layout, origin, true);
    }
    addObject(new guiText(kMissionNumberId, layout, "mission_number"));
    addObject(new guiButtonEx(kMainMenuId, layout, "btnmainmenu"));
    addObject(new guiButtonEx(kMissionSelectorId, layout, "btnmissionselector"));
    closeLayout(kFileName);
}

cGameOver::~cGameOver() = default;

void cGameOver::setMainMenuCallback(Callback callback, void* context)
{
    m_mainMenu = callback;
    m_mainMenuContext = context;
}

void cGameOver::setMissionSelectorCallback(Callback callback, void* context)
{
    m_missionSelector = callback;
    m_missionSelectorContext = context;
}

void cGameOver::show(bool on)
{
    m_shown = on;
    if (!on)
        return;
    // Without a game state the mission counts as 0, which is shown as "1".
    const std::int32_t mission = g_gameState != nullptr ? g_gameState->m_currentMission : 0;
    if (auto* number = dynamic_cast<guiText*>(getObject(kMissionNumberId)))
        number->setText(std::to_wstring(mission + 1));
}

void cGameOver::render()
{
    if (!isShown() || !isActive())
        return;
    if (m_particles)
        m_particles->render();
    cDialog::render();
}

bool cGameOver::update(float dt)
{
    cDialog::update(dt);
    const std::int32_t clicked = getResult();
    // A result of 0 is no click, and update reports nothing.
    if (clicked == 0)
        return false;
    // Any other nonzero result is reported, but a result of 2 runs no callback and leaves the
    // dialog shown.
    if (clicked != 2) {
        if (clicked == kMainMenuId && m_mainMenu != nullptr)
            m_mainMenu(m_mainMenuContext);
        else if (clicked == kMissionSelectorId && m_missionSelector != nullptr)
            m_missionSelector(m_missionSelectorContext);
        show(false);
    }
    return true;
}
