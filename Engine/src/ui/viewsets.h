#pragma once

#include <cstddef>

namespace Engine {

class cView;

/** The transition set: the views whose fade the per-frame step advances. */
void joinTransitions(cView* view);
void leaveTransitions(cView* view);

/**
 * Element counts of the five view sets the frame steps: the enabled views,
 * the absolute views, the removals each of them has pending, the fading views.
 */
struct cViewSetSizes {
    size_t enabled = 0;
    size_t absolute = 0;
    size_t enabledRemovals = 0;
    size_t absoluteRemovals = 0;
    size_t transitions = 0;
};
cViewSetSizes getViewSetSizes();

} // namespace Engine
