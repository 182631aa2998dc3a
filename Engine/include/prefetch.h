#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

/**
 * Asks for the cache lines holding bytes [from, to) of the object at
 * `object`, ahead of reading them: for objects scattered on the heap that a
 * loop reaches one after another, which the cache cannot guess. The lines
 * are counted from the bytes' own addresses, as heap objects need not start
 * on a line.
 */
inline void prefetchBytes(const void* object, std::size_t from, std::size_t to)
{
    constexpr std::uintptr_t kLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    for (std::uintptr_t at = (start + from) & ~(kLine - 1); at < start + to; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

} // namespace Engine
