#include "menus/tutorialmanager.h"

#include "app/profilekeys.h"
#include "profile.h"

cTutorialManager::cTutorialManager() = default;

cTutorialManager::~cTutorialManager() = default;

void cTutorialManager::markCompleted(uint32_t kind)
{
    if (kind < 32)
        m_completed |= 1u << kind;
}

void cTutorialManager::setEnabled(uint32_t kind, bool on)
{
    if (kind >= 32)
        return;
    if (on)
        m_enabled |= 1u << kind;
    else
        m_enabled &= ~(1u << kind);
}

void cTutorialManager::load()
{
    m_completed = static_cast<uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAlreadyShown), 0));
    m_enabled = static_cast<uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAvailable), 0));
    if (m_enabled == 0)
        m_enabled = kDefaultEnabled;
    m_active = m_completed;
}

void cTutorialManager::save() const
{
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAlreadyShown), static_cast<int32_t>(m_completed));
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAvailable), static_cast<int32_t>(m_enabled));
}
