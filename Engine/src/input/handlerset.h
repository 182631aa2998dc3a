#pragma once

#include <cstdint>
#include <set>

namespace Engine {

/** One registered handler: the function and the instance handed back to it. */
template <class Fn>
struct cHandler {
    Fn m_callback = nullptr;
    void* m_instance = nullptr;
};

/** Orders entries by function address, then instance address, both as unsigned numbers. */
template <class Fn>
struct cHandlerOrder {
    bool operator()(const cHandler<Fn>& a, const cHandler<Fn>& b) const
    {
        const auto fa = reinterpret_cast<uintptr_t>(a.m_callback);
        const auto fb = reinterpret_cast<uintptr_t>(b.m_callback);
        if (fa != fb)
            return fa < fb;
        return reinterpret_cast<uintptr_t>(a.m_instance) < reinterpret_cast<uintptr_t>(b.m_instance);
    }
};

template <class Fn>
using cHandlerSet = std::set<cHandler<Fn>, cHandlerOrder<Fn>>;

template <class Fn>
void addHandler(cHandlerSet<Fn>& set, Fn function, void* instance)
{
    if (function != nullptr)
        set.insert(cHandler<Fn>{function, instance});
}

template <class Fn>
void removeHandler(cHandlerSet<Fn>& set, Fn function, void* instance)
{
    if (function != nullptr)
        set.erase(cHandler<Fn>{function, instance});
}

} // namespace Engine
