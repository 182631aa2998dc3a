#pragma once

namespace Engine {

class cView;

/** The transition set: the views whose fade the per-frame step advances. */
void joinTransitions(cView* view);
void leaveTransitions(cView* view);

} // namespace Engine
