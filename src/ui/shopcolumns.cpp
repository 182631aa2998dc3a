#include "ui/shopcolumns.h"

#include "safeguards.h"

std::string shopColumnTypeToString(std::int32_t type)
{
    static const char* const kNames[] = {"towers", "supplies", "collections", "base_upgrades"};
    if (type < 0 || type >= static_cast<std::int32_t>(sizeof kNames / sizeof kNames[0]))
        return {};
    return kNames[type];
}
