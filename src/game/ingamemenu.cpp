#include "game/ingamemenu.h"

#include "gui/manager.h"
#include "gui/text.h"
#include "xml.h"

#include "safeguards.h"

cInGameMenu::cInGameMenu()
{
    const Engine::iXML* layout = openLayout(kFileName);
    if (layout == nullptr)
        return;
    load(*layout);
    addObject(new guiText(kWorldNameId, layout, "info_world_name"));
    addObject(new guiText(kMissionNumberId, layout, "info_mission_nr"));
    closeLayout(kFileName);
}

cInGameMenu::~cInGameMenu() = default;

bool cInGameMenu::update(float dt)
{
    if (!cDialog::update(dt))
        return false;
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
