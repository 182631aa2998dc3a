#pragma once

#include <cstdint>

namespace Platform {

/**
 * Key codes carried by key messages: the virtual-key numbering that the
 * engine's raw-key consumers expect (letters and digits are their upper-case
 * ASCII codes).
 */
enum VirtualKey : uint32_t {
    vkBack = 0x08,
    vkTab = 0x09,
    vkReturn = 0x0D,
    vkShift = 0x10,
    vkControl = 0x11,
    vkMenu = 0x12,
    vkPause = 0x13,
    vkCapital = 0x14,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkSnapshot = 0x2C,
    vkInsert = 0x2D,
    vkDelete = 0x2E,
    vk0 = 0x30,
    vkA = 0x41,
    vkLWin = 0x5B,
    vkRWin = 0x5C,
    vkApps = 0x5D,
    vkNumpad0 = 0x60,
    vkMultiply = 0x6A,
    vkAdd = 0x6B,
    vkSubtract = 0x6D,
    vkDecimal = 0x6E,
    vkDivide = 0x6F,
    vkF1 = 0x70,
    vkF10 = 0x79,
    vkNumLock = 0x90,
    vkScroll = 0x91,
    vkOem1 = 0xBA,      ///< ;
    vkOemPlus = 0xBB,   ///< =
    vkOemComma = 0xBC,
    vkOemMinus = 0xBD,
    vkOemPeriod = 0xBE,
    vkOem2 = 0xBF,      ///< /
    vkOem3 = 0xC0,      ///< `
    vkOem4 = 0xDB,      ///< [
    vkOem5 = 0xDC,      ///< backslash
    vkOem6 = 0xDD,      ///< ]
    vkOem7 = 0xDE,      ///< '
};

} // namespace Platform
