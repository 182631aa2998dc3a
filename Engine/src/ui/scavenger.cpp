#include "ui/scavenger.h"

#include <cassert>
#include <set>
#include <vector>

#include "ui/view.h"

namespace Engine {

namespace {

struct cScavengerData {
    std::set<cView*> discarded;
    std::vector<cView*> freeing;
    bool nowFreeing = false;
    // Raised for good at program exit; `free` never lowers it.
    bool freeingForGood = false;
};

cScavengerData& data()
{
    static cScavengerData d;
    return d;
}

} // namespace

void cScavenger::discard(cView* instance)
{
    assert(instance && "Discard error - NULL pointer");
    if (instance != nullptr)
        data().discarded.insert(instance);
}

void cScavenger::withdraw(cView* instance) { data().discarded.erase(instance); }

void cScavenger::free()
{
    cScavengerData& d = data();
    if (d.discarded.empty())
        return;
    d.nowFreeing = true;
    // Detached first, a discarded parent no longer reaches a discarded child:
    // each is deleted once, by its own turn.
    const std::vector<cView*> held(d.discarded.begin(), d.discarded.end());
    for (cView* view : held) {
        view->setParent(nullptr);
        d.freeing.push_back(view);
    }
    for (cView* view : d.freeing) {
        // A view that left the set meanwhile was destroyed or withdrawn.
        if (view != nullptr && d.discarded.count(view) != 0)
            delete view;
    }
    d.freeing.clear();
    d.nowFreeing = false;
}

bool cScavenger::isNowFreeing() { return data().nowFreeing || data().freeingForGood; }

void cScavenger::setNowFreeing() { data().freeingForGood = true; }

bool cScavenger::isDiscarded(const cView* instance) { return data().discarded.count(const_cast<cView*>(instance)) != 0; }

size_t cScavenger::getDiscardedCount() { return data().discarded.size(); }

} // namespace Engine
