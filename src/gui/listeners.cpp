/*
 * Keeps callbacks with their data words in a vector, in the order they were registered, and
 * compares them by function pointer. add refuses duplicates, so each callback has one entry and
 * one data word.
 */
#include "gui/listeners.h"

#include <algorithm>

#include "safeguards.h"

bool guiListeners::add(guiActionCallback callback, std::intptr_t data)
{
    if (callback == nullptr || std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == callback; }))
        return false;
    m_entries.emplace_back(callback, data);
    return true;
}

void guiListeners::remove(guiActionCallback callback)
{
    std::erase_if(m_entries, [&](const auto& e) { return e.first == callback; });
}

std::intptr_t guiListeners::getData(guiActionCallback callback) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == callback; });
    // A callback that is not registered gives 0, the same value as one registered with data 0.
    return it != m_entries.end() ? it->second : 0;
}

void guiListeners::call(guiObject* widget) const
{
    // A copy: a listener may unregister itself or others while it runs.
    const auto entries = m_entries;
    for (const auto& entry : entries)
        entry.first(widget);
}
