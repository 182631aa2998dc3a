#include "game/missionover.h"

#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "reports.h"
#include "xml.h"

#include "safeguards.h"

cMissionOver* g_missionOver = nullptr;

cMissionOver::cMissionOver()
{
    g_missionOver = this;
    const Engine::iXML* layout = openLayout(kFileName);
    if (layout == nullptr)
        return;
    load(*layout);
    Engine::iXML* title = nullptr;
    if (layout->getChild("title", title)) {
        for (int i = 0; i < 2; ++i) {
            Engine::iXML* node = nullptr;
            const std::string name = i == 0 ? "victory" : "defeat";
            if (title->getChild(name.c_str(), node))
                m_titles[i] = gfxAttribute(*node, L"string");
        }
        addObject(new guiText(kTitleId, *title));
    }
    if (Engine::iXML* selector = nullptr; layout->getChild("btnmissionselector", selector))
        addObject(new guiButtonEx(kMissionSelectorId, *selector));
    closeLayout(kFileName);
}

cMissionOver::~cMissionOver()
{
    if (g_missionOver == this)
        g_missionOver = nullptr;
}

void cMissionOver::setMissionSelectorCallback(Callback callback, void* context)
{
    m_missionSelectorCallback = callback;
    m_missionSelectorContext = context;
}

std::string cMissionOver::resultReason(const cMissionResult& result)
{
    if (result.lives == 0)
        return "defeat";
    switch (result.previousState) {
    case 2:
        return "1";
    case 3:
        return "2";
    case 4:
        return "3";
    default:
        return "0";
    }
}

void cMissionOver::showResult(const cMissionResult& result)
{
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string id = getWorldMissionId();
        const std::string reason = resultReason(result);
        reports->endTimedEventWithParams("play_mission", "world_mission_id", id.c_str(), "reason", reason.c_str(), nullptr);
    }
    m_result = result;
    m_isDefeat = result.lives <= 0 ? 1 : 0;
    if (auto* title = dynamic_cast<guiText*>(getObject(kTitleId)))
        title->setText(m_titles[m_isDefeat]);
    if (m_manager)
        m_manager->setVisible(kMissionSelectorId, m_isDefeat != 0);
}

bool cMissionOver::update(float dt)
{
    if (!isShown())
        return false;
    cDialog::update(dt);
    const std::int32_t clicked = getResult();
    // The result stands from the start here, so the selector always acts.
    if (clicked == kMissionSelectorId && m_missionSelectorCallback != nullptr)
        m_missionSelectorCallback(m_missionSelectorContext);
    if (clicked != 0)
        show(false);
    return clicked != 0;
}
