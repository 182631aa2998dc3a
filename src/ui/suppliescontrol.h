#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {
class iXML;
}

/**
 * The shop prices of the ten supply types, read once from
 * "common/suppliescontrol.xml": one entry per type in type order, each with
 * "price_buy". A price the file does not give stays 0.
 *
 * Types 0 to 5 are used during a mission (automatic repair, resurrection,
 * security strike, god hand, freeze, level up to maximum), 6 to 9 are chests.
 */
class cSuppliesControl {
public:
    static constexpr const char* kFileName = "common/suppliescontrol.xml";
    static constexpr std::int32_t kTypeCount = 10;

    /** Reads the prices from the file when it loads. */
    cSuppliesControl();
    virtual ~cSuppliesControl();

    /** Entry i gives price i; entries past the tenth are ignored. */
    void loadPrices(const Engine::iXML& document);
    /** The price of a type; any other type answers a scratch value of 0. */
    std::int32_t& getPrice(std::int32_t type);

private:
    std::int32_t m_prices[kTypeCount] = {};
    std::int32_t m_noPrice = 0;

public:
    cSuppliesControl(const cSuppliesControl&) = delete;
    cSuppliesControl& operator=(const cSuppliesControl&) = delete;
};

/** The supplies control; created by the start-up, null before. */
extern cSuppliesControl* g_suppliesControl;

// The supplies table: type, name, and the profile key index (28 + type) of the count the player owns.

/** The table name of a type 0..9; null for any other type. */
const char* getSupplyName(std::int32_t type);
/** The type whose name is exactly the text (case-sensitive); 10 when none is. */
std::int32_t getSupplyType(std::string_view name);
/** The profile key index of the type's count; for a type outside 0..9 a trace and 58, past the key table. */
std::int32_t supplyProfileKey(std::int32_t type);
/** The type of a key index 28..33; 6 for any other index. */
std::int32_t supplyTypeOfProfileKey(std::int32_t keyIndex);
/** The count owned; 0 when none is stored. */
std::int32_t getSupplyCount(std::int32_t type);
/** Whether a count is stored (a stored -1 counts as none); false without a game state. */
bool hasSupplyCount(std::int32_t type);
/** Adds to the count, a missing one counting as 0; does not save. */
void addSupplyCount(std::int32_t type, std::int32_t amount);
/** Enables the tutorial of kind 9, sets the count to 0 and saves the game. */
void resetSupply(std::int32_t type);
