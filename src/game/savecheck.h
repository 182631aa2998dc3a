#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** What the mission being loaded allows a mid-mission save to hold. */
struct sSaveExpectations {
    std::int32_t worldNumber = 0;
    std::int32_t mission = 0;
    std::uint32_t waveCount = 0;
    /** The number of the towers bar's hero slots: a save may list no more. */
    std::int32_t heroSlots = 0;
};

/** Bytes of the head: world number and mission. */
constexpr std::size_t kSaveHeadSize = 8;
/** A save above this size is refused before it is read: the largest real one is far smaller. */
constexpr std::int32_t kMaxSaveSize = 1 << 20;

/**
 * Walks a whole mid-mission save (head included) without applying any of it:
 * every count against the bytes left, every tower against its world's towers
 * table, every flag, float and range the restore relies on, and no byte left
 * over. Empty when the save can be restored whole; otherwise why it cannot.
 */
std::string checkSave(const std::vector<std::uint8_t>& bytes, const sSaveExpectations& expected);
