#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {
class iXML;
}

/**
 * Texts of the selection screen whose counts come from data formats: the
 * layout may be shadowed by a per-user copy, so a format is never handed to
 * printf. Each "%d" takes the next value in decimal, "%%" stands for one
 * percent sign, and anything else is kept as it stands; placeholders past the
 * values stay as they are.
 */
std::wstring fillCounts(const std::wstring& format, std::initializer_list<std::int32_t> values);

/** The "%d" placeholders of a format ("%%" does not count). */
std::int32_t countIntPlaceholders(const std::wstring& format);

/** A world's missions as the selection counts them. */
struct sWorldTotals {
    /** Missions (children) of the level file. */
    std::int32_t missions = 0;
    /** The values 0, 1 and 2 of each mission's "money_finish" list, summed. */
    std::int32_t maxStars = 0;
};

/** The stars a mission's "money_finish" list can give: its values 0, 1 and 2, element k taken modulo the list's length. */
std::int32_t missionMaxStars(const std::wstring& moneyFinish);

/** Counts the level file named by the world entry's "path"; zeros without the entry or the file. */
sWorldTotals readWorldTotals(const Engine::iXML* worldEntry);
