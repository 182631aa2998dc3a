#pragma once

#include <cstdint>
#include <string>

/** Shop column types, as the "type" of a column names them. */
constexpr std::int32_t kShopColumnTowers = 0;
constexpr std::int32_t kShopColumnSupplies = 1;
constexpr std::int32_t kShopColumnCollections = 2;
constexpr std::int32_t kShopColumnBaseUpgrades = 3;

/**
 * The name of a shop column type: "towers", "supplies", "collections",
 * "base_upgrades"; empty for any other value. Screens write it into
 * "shop_last_opened_page" to open the shop on that column.
 */
std::string shopColumnTypeToString(std::int32_t type);
