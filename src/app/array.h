#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwctype>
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
        if constexpr (std::is_same_v<T, float>) {
            // Plain lists ("1,2.5,-3") are read without a stream: bullets read
            // theirs each time one is fired.
            if (const std::size_t count = fromPlainText(text); count != kNotPlain)
                return count;
        }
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
    static constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);

    /**
     * fromString for a text of up to N plain decimals ("-12.5": optional
     * minus, digits, optionally a point and digits) each followed by one
     * separator that is not part of a number and not white space: the
     * stream would read them alike, and both round correctly. kNotPlain,
     * with nothing written, for any other text.
     */
    std::size_t fromPlainText(const std::wstring& text)
    {
        constexpr std::size_t kMaxDigits = 15;
        std::array<float, N> values{};
        std::size_t count = 0;
        std::size_t at = 0;
        while (at < text.size() && count < N) {
            char token[kMaxDigits + 3];
            std::size_t length = 0, digits = 0;
            const auto take = [&](wchar_t c) {
                token[length++] = static_cast<char>(c);
                ++at;
            };
            if (text[at] == L'-')
                take(text[at]);
            while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && digits < kMaxDigits) {
                take(text[at]);
                ++digits;
            }
            if (digits == 0)
                return kNotPlain;
            if (at < text.size() && text[at] == L'.') {
                take(text[at]);
                const std::size_t before = digits;
                while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && digits < kMaxDigits) {
                    take(text[at]);
                    ++digits;
                }
                if (digits == before)
                    return kNotPlain;
            }
            if (at < text.size()) {
                const wchar_t separator = text[at];
                if ((separator >= L'0' && separator <= L'9') || separator == L'.' || separator == L'e' ||
                    separator == L'E' || separator == L'+' || separator == L'-' || std::iswspace(separator))
                    return kNotPlain;
                ++at;
            }
            if (std::from_chars(token, token + length, values[count]).ec != std::errc())
                return kNotPlain;
            ++count;
        }
        if (at < text.size() && count < N)
            return kNotPlain;
        for (std::size_t i = 0; i < count; ++i)
            m_values[i] = values[i];
        return count;
    }

    std::array<T, N> m_values;
};
