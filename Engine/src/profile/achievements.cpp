#include "achievements.h"

#include "profile.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace Engine {

namespace {

cAchievementsSystem* g_achievementsSystem = nullptr;

} // namespace

cAchievementsSystem* getAchievementsSystem()
{
    return g_achievementsSystem;
}

void setAchievementsSystem(cAchievementsSystem* system)
{
    if (system == g_achievementsSystem)
        return;
    cAchievementsSystem* old = g_achievementsSystem;
    g_achievementsSystem = system;
    delete old;
}

void cProfileAchieventsDelegate::setValue(const std::string& name, int32_t value)
{
    if (cProfile::instance() != nullptr)
        cProfile::s_uintValues[name] = static_cast<uint32_t>(value);
}

int32_t cProfileAchieventsDelegate::getValue(const std::string& name)
{
    if (cProfile::instance() == nullptr || !hasAchievementValue(name))
        return -1;
    return static_cast<int32_t>(cProfile::s_uintValues[name]);
}

cAchievementsSystem::cAchievementsSystem() : m_ownProfileDelegate(std::make_unique<cProfileAchieventsDelegate>())
{
    m_delegates[kProfileDelegateName] = m_ownProfileDelegate.get();
    syncWithProfile();
}

// Only the back end this system made is destroyed: one registered by someone
// else under the same name stays theirs.
cAchievementsSystem::~cAchievementsSystem() = default;

cAchievementsDelegate* cAchievementsSystem::profileDelegate() const
{
    const auto it = m_delegates.find(kProfileDelegateName);
    return it != m_delegates.end() ? it->second : nullptr;
}

void cAchievementsSystem::setProgress(const std::string& name, int32_t value)
{
    for (const auto& entry : m_delegates) {
        if (entry.second != nullptr)
            entry.second->setValue(name, value);
    }
}

void cAchievementsSystem::flush()
{
    for (const auto& entry : m_delegates) {
        if (entry.second != nullptr)
            entry.second->flush();
    }
}

void cAchievementsSystem::load(const iXML* node)
{
    if (node == nullptr)
        return;
    m_names.clear();
    iXML* items = nullptr;
    if (!node->getChild("items", items))
        return;
    m_names.reserve(items->getChildCount());
    iXML* child = nullptr;
    for (size_t i = 0; items->getChildAt(i, child); ++i)
        m_names.push_back(toString(child->getAttribute(L"name")));
}

void cAchievementsSystem::syncWithProfile()
{
    cAchievementsDelegate* profile = profileDelegate();
    if (profile == nullptr)
        return;
    for (const std::string& name : m_names) {
        if (profile->getValue(name) == -1)
            profile->setValue(name, 0);
        const int32_t value = profile->getValue(name);
        for (const auto& entry : m_delegates) {
            if (entry.second != nullptr && entry.second != profile)
                entry.second->setValue(name, value);
        }
    }
}

int32_t cAchievementsSystem::getValue(const std::string& name)
{
    cAchievementsDelegate* profile = profileDelegate();
    return profile != nullptr ? profile->getValue(name) : -1;
}

void cAchievementsSystem::addDelegate(const std::string& name, cAchievementsDelegate* delegate)
{
    m_delegates[name] = delegate;
    syncWithProfile();
}

cAchievementsDelegate* cAchievementsSystem::removeDelegate(const std::string& name)
{
    const auto it = m_delegates.find(name);
    if (it == m_delegates.end())
        return nullptr;
    cAchievementsDelegate* delegate = it->second;
    m_delegates.erase(it);
    // Whoever takes the system's own back end out takes it over.
    if (delegate == m_ownProfileDelegate.get())
        (void)m_ownProfileDelegate.release();
    return delegate;
}

} // namespace Engine

bool hasAchievementValue(const std::string& name)
{
    return Engine::cProfile::s_uintValues.count(name) != 0;
}
