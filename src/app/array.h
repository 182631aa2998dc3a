#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "mathutil.h"

/**
 * Exactly N values of T: the per-level and per-enemy-kind lists of the game's
 * tables (N = 3 for one value per sub-level, 8 for one per enemy kind, 24 for
 * eight per sub-level).
 *
 * The index is taken as unsigned modulo N, so a level of -1 still lands
 * inside the array: on element 0 of 3, 7 of 8 and 15 of 24.
 */
template <class T, unsigned N>
class cArray {
    static_assert(N > 0, "an array holds at least one value");

public:
    cArray() { m_values.fill(T(0)); }
    cArray(const cArray&) = default;
    cArray& operator=(const cArray&) = default;
    virtual ~cArray() = default;

    T& operator[](unsigned index) { return m_values[index % N]; }
    const T& operator[](unsigned index) const { return m_values[index % N]; }
    static constexpr unsigned size() { return N; }

    void fill(const T& value) { m_values.fill(value); }

    /**
     * Reads a list into elements 0, 1, ...: per element white space is
     * skipped, one number is read in the "C" format, and exactly one more
     * character (the separator, whatever it is) is consumed. An unsigned
     * number beyond the type's range reads as its maximum. Reading stops at
     * the first number that cannot be read; elements it did not reach keep
     * their values, values beyond the N-th are ignored.
     * Returns the number of elements written.
     */
    std::size_t fromString(const std::wstring& text)
    {
        std::wistringstream in(text);
        in.imbue(std::locale::classic());
        std::size_t count = 0;
        while (count < N) {
            T value{};
            if (!(in >> value)) {
                // An unsigned number past the type's range comes back as the
                // maximum with the failure flag: keep the saturated value
                // rather than dropping it or letting it wrap.
                if (!std::is_unsigned_v<T> || value != std::numeric_limits<T>::max())
                    break;
                in.clear();
            }
            m_values[count++] = value;
            in.get();
        }
        return count;
    }

    /** Every element becomes float(element) x factor, truncated toward zero. */
    void scale(float factor)
        requires(std::is_same_v<T, int> && N == 3)
    {
        for (T& value : m_values)
            value = Engine::truncateToInt(static_cast<float>(value) * factor);
    }

private:
    std::array<T, N> m_values;
};
