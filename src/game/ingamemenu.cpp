/*
 * Builds the pause menu's widgets from its layout document and turns a clicked widget id into a
 * stored callback. update() lets the base dialog handle input first and then reads the clicked id.
 * Restart and mission selection end the "play_mission" report before running their callback. Shop
 * and options leave the menu shown, while any other click hides it.
 */
#include "game/ingamemenu.h"

#include "app/app.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "reports.h"
#include "xml.h"

#include "safeguards.h"

cInGameMenu::cInGameMenu()
{
    const Engine::iXML* layout = openLayout(kFileName);
    // Without a layout the menu has no widgets, and closeLayout is not reached.
    if (layout == nullptr)
        return;
    load(*layout);
    addObject(new guiText(kWorldNameId, layout, "info_world_name"));
    addObject(new guiText(kMissionNumberId, layout, "info_mission_nr"));
    addObject(new guiButtonEx(kRestartId, layout, "btnrestart"));
    addObject(new guiButtonEx(kMissionId, layout, "btnmission"));
    addObject(new guiButtonEx(kShopId, layout, "btnshop"));
    addObject(new guiButtonEx(kOptionsId, layout, "btnoptions"));
    // Quitting the program from a mission is the layout's choice.
    if (Engine::iXML* exit = nullptr; layout->getChild("btnexit", exit))
        addObject(new guiButtonEx(kExitId, *exit));
    closeLayout(kFileName);
}

cInGameMenu::~cInGameMenu() = default;

void cInGameMenu::endPlayThen(const sCallback& callback, const char* reason)
{
    // An unset callback sends no report and calls nothing.
    if (!callback.isSet())
        return;
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string id = getWorldMissionId();
        // The trailing nullptr ends the list of key and value pairs.
        reports->endTimedEventWithParams("play_mission", "world_mission_id", id.c_str(), "reason", reason, nullptr);
    }
    callback();
}

bool cInGameMenu::update(float dt)
{
    cDialog::update(dt);
    const std::int32_t clicked = getResult();
    // 0 means nothing was clicked this step.
    if (clicked == 0)
        return false;
    switch (clicked) {
    case kRestartId:
        endPlayThen(m_restart, "restart");
        break;
    case kMissionId:
        endPlayThen(m_mission, "quit");
        break;
    case kShopId:
        if (m_shop.isSet())
            m_shop();
        break;
    case kOptionsId:
        if (m_options.isSet())
            m_options();
        break;
    case kExitId:
        showExitConfirmation();
        break;
    default:
        break;
    }
    if (clicked != kShopId && clicked != kOptionsId)
        show(false);
    return true;
}

void cInGameMenu::setMissionInfo(const std::wstring& worldTitle, std::int32_t missionIndex)
{
    if (auto* title = dynamic_cast<guiText*>(getObject(kWorldNameId)))
        title->setText(worldTitle);
    if (auto* number = dynamic_cast<guiText*>(getObject(kMissionNumberId)))
        number->setText(std::to_wstring(missionIndex + 1));
}
