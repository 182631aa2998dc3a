#pragma once

#include <cstddef>

namespace Engine {

class cView;

/**
 * Deferred freeing of views. A discarded view stays fully alive until the
 * next `free`, which the frame driver runs at the end of every frame, so a
 * view can discard itself (or be discarded) from inside its own callbacks.
 */
class cScavenger {
public:
    /** Holds the view for the next `free`; discarding twice holds it once. Null is asserted against. */
    static void discard(cView* instance);
    /** Takes the view back out of the discard set. */
    static void withdraw(cView* instance);
    /** Detaches every discarded view, then deletes each once. Nothing when none is held. */
    static void free();
    /** True while `free` deletes views, and for good once `setNowFreeing` ran. */
    static bool isNowFreeing();
    /** Lets views be destroyed directly from now on (program exit). Nothing turns it off. */
    static void setNowFreeing();
    static bool isDiscarded(const cView* instance);
    static size_t getDiscardedCount();

    cScavenger() = delete;
};

} // namespace Engine
