/*
 * Keeps three process-wide registries of views: enabled views, absolute views and views in a fade,
 * each a function-local static built on first use. Each frame, stepViews checks for fades first.
 * When no fade is in progress it runs updateAbsolute on the absolute views and then update on the
 * enabled views, both through cViewSet::pass. During that walk, subscribe and unsubscribe calls
 * only fill pending sets, which are applied once the walk ends. Afterwards stepViews advances
 * every fading view and drops those whose transition has ended. The mark-busy and apply-pending
 * functions let callers open and close the same deferral window by hand.
 */
#include "ui/viewsets.h"

#include <set>
#include <vector>

#include "ui/view.h"

namespace Engine {

namespace {

// A set of views stepped every frame. While a pass walks it, changes wait in
// the pending sets so that the walk never sees the set change under it.
struct cViewSet {
    // The set a pass walks; it is changed directly only while busy is false.
    std::set<cView*> live;
    std::set<cView*> adding;
    std::set<cView*> removing;
    bool busy = false;

    void subscribe(cView* view)
    {
        if (busy) {
            // A later call cancels the opposite pending one, so the last call during a pass wins:
            // unsubscribe then subscribe of the same view leaves it only in adding, and
            // applyPending keeps it live.
            removing.erase(view);
            adding.insert(view);
        } else {
            live.insert(view);
        }
    }

    void unsubscribe(cView* view)
    {
        if (busy) {
            adding.erase(view);
            removing.insert(view);
        } else {
            live.erase(view);
        }
    }

    // Additions go in before removals, but subscribe and unsubscribe each erase from the other
    // pending set, so no view is ever in both.
    void applyPending()
    {
        live.insert(adding.begin(), adding.end());
        for (cView* view : removing)
            live.erase(view);
        adding.clear();
        removing.clear();
        busy = false;
    }

    bool contains(const cView* view) const
    {
        // std::set<cView*>::count wants a non-const pointer key; the cast serves only the lookup.
        cView* key = const_cast<cView*>(view);
        // Answers as the set will stand after applyPending: live and not pending removal, or
        // pending addition.
        return (live.count(key) != 0 && removing.count(key) == 0) || adding.count(key) != 0;
    }

    void pass(void (cView::*step)())
    {
        // Set before the walk so that step callbacks which subscribe or unsubscribe touch only the
        // pending sets, never live while it is being iterated.
        busy = true;
        for (cView* view : live) {
            // A view unsubscribed earlier in this same pass is skipped even though live still
            // holds it.
            if (removing.count(view) == 0)
                (view->*step)();
        }
        applyPending();
    }
};

cViewSet& enabledViews()
{
    static cViewSet set;
    return set;
}

cViewSet& absoluteViews()
{
    static cViewSet set;
    return set;
}

std::set<cView*>& transitions()
{
    static std::set<cView*> set;
    return set;
}

} // namespace

void subscribeView(cView* view) { enabledViews().subscribe(view); }
void unsubscribeView(cView* view) { enabledViews().unsubscribe(view); }
void markViewSetBusy() { enabledViews().busy = true; }
void applyPendingViews() { enabledViews().applyPending(); }
bool isViewSubscribed(const cView* view) { return enabledViews().contains(view); }

void subscribeAbsoluteView(cView* view) { absoluteViews().subscribe(view); }
void unsubscribeAbsoluteView(cView* view) { absoluteViews().unsubscribe(view); }
void markAbsoluteViewSetBusy() { absoluteViews().busy = true; }
void applyPendingAbsoluteViews() { absoluteViews().applyPending(); }
bool isAbsoluteViewSubscribed(const cView* view) { return absoluteViews().contains(view); }

void joinTransitions(cView* view) { transitions().insert(view); }
void leaveTransitions(cView* view) { transitions().erase(view); }
bool isViewInTransition(const cView* view) { return transitions().count(const_cast<cView*>(view)) != 0; }

cViewSetSizes getViewSetSizes()
{
    cViewSetSizes sizes;
    // Counts only live views; pending additions are not included.
    sizes.enabled = enabledViews().live.size();
    sizes.absolute = absoluteViews().live.size();
    sizes.enabledRemovals = enabledViews().removing.size();
    sizes.absoluteRemovals = absoluteViews().removing.size();
    sizes.transitions = transitions().size();
    return sizes;
}

void stepViews()
{
    std::set<cView*>& fading = transitions();
    // Views update only while nothing fades; a frame with any fade running steps transparency
    // alone.
    if (fading.empty()) {
        absoluteViews().pass(&cView::updateAbsolute);
        enabledViews().pass(&cView::update);
    }
    // A fade step can hide and discard views, or start other fades.
    const std::vector<cView*> snapshot(fading.begin(), fading.end());
    std::vector<cView*> finished;
    for (cView* view : snapshot) {
        // A view that an earlier fade step in this loop removed from the set is skipped.
        if (fading.count(view) == 0)
            continue;
        view->updateTransparency();
        // A view whose transition reads kNone after its step is dropped once the loop ends.
        if (view->getTransition() == cView::kNone)
            finished.push_back(view);
    }
    for (cView* view : finished)
        fading.erase(view);
}

} // namespace Engine
