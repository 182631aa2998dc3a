/*
 * Builds the selection screen's count texts and the totals behind them. fillCounts and
 * countIntPlaceholders walk a format by hand in the same two-character steps, so a layout string
 * is never given to printf. readWorldTotals loads the level file a world entry names, counts its
 * missions and sums missionMaxStars over each mission's "money_finish" list, then releases the
 * file.
 */
#include "menus/selectiontext.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

// Example: L"%d of %d (100%%)" with {3, 7} gives L"3 of 7 (100%)". With {3} alone it gives L"3 of
// %d (100%)", and a lone trailing '%' is copied as it stands.
std::wstring fillCounts(const std::wstring& format, std::initializer_list<std::int32_t> values)
{
    std::wstring out;
    out.reserve(format.size() + 24);
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            if (format[i + 1] == L'd' && next != values.end()) {
                out += std::to_wstring(*next++);
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::int32_t countIntPlaceholders(const std::wstring& format)
{
    std::int32_t count = 0;
    // The loop stops one short of the end, so a trailing '%' is never examined. Any "%x" pair is
    // skipped whole; for example, L"%%d" counts 0.
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        if (format[i + 1] == L'd')
            ++count;
        ++i; // "%%" and "%d" both take two characters
    }
    return count;
}

std::int32_t missionMaxStars(const std::wstring& moneyFinish)
{
    std::vector<std::int64_t> values;
    // Only ASCII takes part: a wide character must not turn into a digit by narrowing.
    std::string text;
    text.reserve(moneyFinish.size());
    for (const wchar_t c : moneyFinish)
        text.push_back(c >= 0 && c < 128 ? static_cast<char>(c) : ' ');
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // A '-' with no digit after it fails to parse and is skipped one character at a time. For
        // example, L"5, 10,-20" yields {5, 10, -20}.
        if (*at == '-' || (*at >= '0' && *at <= '9')) {
            std::int64_t value = 0;
            const auto result = std::from_chars(at, end, value);
            if (result.ec == std::errc()) {
                values.push_back(value);
                at = result.ptr;
                continue;
            }
        }
        ++at;
    }
    if (values.empty())
        return 0;
    std::int64_t sum = 0;
    // Exactly three terms are always summed, repeating a shorter list and ignoring values past the
    // third: {4} gives 12, and {1, 2} gives 1 + 2 + 1 = 4.
    for (std::size_t k = 0; k < 3; ++k)
        sum += values[k % values.size()];
    // A data file with absurd rewards saturates instead of wrapping.
    if (sum > std::numeric_limits<std::int32_t>::max() / 4)
        return std::numeric_limits<std::int32_t>::max() / 4;
    // A negative total counts as 0 stars.
    return sum < 0 ? 0 : static_cast<std::int32_t>(sum);
}

sWorldTotals readWorldTotals(const Engine::iXML* worldEntry)
{
    sWorldTotals totals;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (worldEntry == nullptr || resources == nullptr)
        return totals;
    std::string path;
    if (!gfxReadString(*worldEntry, L"path", path) || path.empty())
        return totals;
    const Engine::iXML* level = nullptr;
    try {
        level = resources->getXML(path);
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", path.c_str(), error != nullptr ? error : "");
        return totals;
    }
    if (level != nullptr) {
        const std::size_t count = level->getChildCount();
        // The mission count is capped at 100000 to fit the int32. The star sum is built in 64 bits
        // and clamped to the int32 maximum.
        totals.missions = static_cast<std::int32_t>(std::min<std::size_t>(count, 100000));
        std::int64_t stars = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Engine::iXML* mission = nullptr;
            if (level->getChildAt(i, mission) && mission != nullptr)
                stars += missionMaxStars(gfxAttribute(*mission, L"money_finish"));
        }
        totals.maxStars = static_cast<std::int32_t>(std::min<std::int64_t>(stars, std::numeric_limits<std::int32_t>::max()));
    }
    // The level file is released after counting, on every path that loaded it; the totals keep
    // nothing that refers to it.
    resources->releaseResource(path);
    return totals;
}
