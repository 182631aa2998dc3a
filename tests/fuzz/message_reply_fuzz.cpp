// A message reply comes from the network: reading it, and the gift it
// carries, must never crash, and every grant read must be a positive amount
// of stars or coins.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "menus/messagereply.h"

namespace {

void checkGrants(std::string_view gift)
{
    for (const sGiftGrant& grant : parseGift(gift))
        if ((grant.currency != 1 && grant.currency != 2) || grant.amount <= 0)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> reply(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    if (const auto message = readServerMessage(reply))
        checkGrants(message->gift);
    checkGrants(std::string_view(reply.data(), reply.size()));
    return 0;
}
