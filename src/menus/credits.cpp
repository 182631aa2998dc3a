/*
 * Runs a credits dialog whose authors group scrolls up by speed times dt each frame until its
 * height is passed or the close child is clicked. Loading builds children through createChild,
 * which records the authors group, its height and its speed; the constructor then saves the
 * group's start position. Closing rewinds the group to that position and turns the scroll reached
 * into achievement progress, then zeroes the offset for the next showing.
 */
#include "menus/credits.h"

#include <cmath>

#include "filemanager.h"
#include "gfx/xmlvalues.h"
#include "gui/scissors.h"
#include "gui/union.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/notification.h"
#include "app/gamestate.h"
#include "xml.h"

#include "safeguards.h"

cCredits::cCredits()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a missing file.
    if (resources != nullptr && files != nullptr && files->isIndexed(kFileName)) {
        try {
            load(resources->getXML(kFileName));
        } catch (const char* error) {
            Engine::trace("(EE) cCredits: %s: %s", kFileName, error != nullptr ? error : "");
        }
        // Released after a load that succeeded or threw a message string, since the catch swallows
        // that error.
        resources->releaseResource(kFileName);
    }
    // m_authors is set only by createChild, so it is read after loading; it stays null when the
    // file is missing.
    if (m_authors != nullptr)
        m_authorsStart = m_authors->getPosition();
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("show_credits");
    m_closeId = getChildId("close");
}

cCredits::~cCredits() = default;

guiObject* cCredits::createChild(const Engine::iXML* node, const std::string& typeName)
{
    // Standard types are tried first, so a type the base knows never reaches the checks below.
    if (guiObject* made = cTemplateDialog::createChild(node, typeName))
        return made;
    if (node == nullptr)
        return nullptr;
    if (typeName == "scissors")
        return new cGuiScissors(getNextChildId(), node);
    if (typeName != "authors")
        return nullptr;
    auto authors = std::make_unique<guiUnion>(getNextChildId());
    authors->load(node);
    gfxReadFloat(*node, L"speed", m_speed);
    m_authorsHeight = authors->getSize().y;
    m_authors = authors.get();
    // Ownership passes to the caller; m_authors keeps a non-owning pointer.
    return authors.release();
}

std::int32_t cCredits::update(float dt)
{
    if (!isEnabled())
        return 0;
    const std::int32_t clicked = cTemplateDialog::update(dt);
    m_scrollOffset += m_speed * dt;
    if (m_authors != nullptr)
        m_authors->setPosition(m_authorsStart.x, m_authorsStart.y - m_scrollOffset);
    // Both sides as floats: a height of 0 closes at once, and a negative
    // speed (a shadowed data file) ends on the close button alone.
    if (m_scrollOffset > static_cast<float>(m_authorsHeight) || clicked == m_closeId)
        close();
    return clicked;
}

std::int32_t cCredits::watchedPercent() const
{
    // Without a height nothing was watched; the progress stays as it was.
    if (m_authorsHeight <= 0 || !std::isfinite(m_scrollOffset))
        return -1;
    // Example: offset 37.5 over height 150 gives 25; offset 160 gives 106.6, floored to 106 and
    // capped at 100.
    const float percent = std::floor(m_scrollOffset * 100.0f / static_cast<float>(m_authorsHeight));
    if (percent <= 0.0f)
        return 0;
    return percent >= 100.0f ? 100 : static_cast<std::int32_t>(percent);
}

void cCredits::close()
{
    cTemplateDialog::close();
    if (m_authors != nullptr)
        m_authors->setPosition(m_authorsStart.x, m_authorsStart.y);
    // Read before the offset is zeroed below, otherwise every close would record 0.
    const std::int32_t percent = watchedPercent();
    if (percent >= 0)
        if (cNotification* notifications = getNotifications())
            notifications->setAchievementProgress(kAchievementId, static_cast<float>(percent));
    m_scrollOffset = 0.0f;
}
