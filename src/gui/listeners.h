#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/object.h"

/**
 * The listeners of one action type: each callback at most once with its
 * data word, called in the order they were registered.
 */
class guiListeners {
public:
    /** False (nothing changes) for a null callback or one already registered. */
    bool add(guiActionCallback callback, std::intptr_t data);
    void remove(guiActionCallback callback);
    /** The data registered with the callback; 0 when it is not registered. */
    std::intptr_t getData(guiActionCallback callback) const;
    /** Calls every callback with the widget; a callback may add or remove listeners meanwhile. */
    void call(guiObject* widget) const;
    std::size_t size() const { return m_entries.size(); }

private:
    std::vector<std::pair<guiActionCallback, std::intptr_t>> m_entries;
};
