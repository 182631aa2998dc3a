/*
 * Answers every configuration key with the empty text.
 */
#include "app/configstring.h"

#include "safeguards.h"

std::string getConfigString(const std::string& key)
{
    (void)key;
    return std::string();
}
