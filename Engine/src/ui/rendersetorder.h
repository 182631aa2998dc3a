#pragma once

#include <set>

namespace Engine {

class cControl;

/** Shallower controls first; equal depths in address order. */
struct cRenderOrder {
    bool operator()(const cControl* a, const cControl* b) const;
};

/** The shown controls, in drawing order. */
std::set<cControl*, cRenderOrder>& renderSet();

} // namespace Engine
