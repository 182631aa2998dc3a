#include "menus/missiongoals.h"

#include <cstdint>

#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

cMissionGoalsView* viewOf(guiObject* widget, guiActionCallback callback)
{
    return widget != nullptr ? reinterpret_cast<cMissionGoalsView*>(widget->getData("release", callback)) : nullptr;
}

} // namespace

cMissionGoalsView::cMissionGoalsView() : guiUnion(0)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        return;
    // A missing file comes back as an empty document.
    m_hasLayout = document->getChildCount() != 0;
    if (m_hasLayout)
        load(document);
    resources->releaseResource(kFileName);
}

cMissionGoalsView::~cMissionGoalsView() = default;

void cMissionGoalsView::render() { guiUnion::render(); }

std::int32_t cMissionGoalsView::update(float dt) { return guiUnion::update(dt); }

void cMissionGoalsView::onLoaded()
{
    const auto self = reinterpret_cast<std::intptr_t>(this);
    addActionListener("accept", "release", &cMissionGoalsView::onAccept, self);
    addActionListener("close", "release", &cMissionGoalsView::onClose, self);
}

void cMissionGoalsView::setMission(const std::int32_t& world, const std::int32_t& mission)
{
    m_world = world;
    m_mission = mission;
}

void cMissionGoalsView::hide() { setActive(false); }

void cMissionGoalsView::show()
{
    setActive(true);
    if (!m_hasLayout && m_result == 0) {
        Engine::trace("(WW) No '%s': the mission starts without its goals.", kFileName);
        m_result = 1;
    }
}

void cMissionGoalsView::onAccept(guiObject* widget)
{
    if (cMissionGoalsView* self = viewOf(widget, &cMissionGoalsView::onAccept))
        self->m_result = 1;
}

void cMissionGoalsView::onClose(guiObject* widget)
{
    if (cMissionGoalsView* self = viewOf(widget, &cMissionGoalsView::onClose)) {
        self->m_result = 2;
        self->hide();
    }
}
