/*
 * Converters that move balances on the global game state. Each one checks the balance and works
 * out the amount received. It then deducts the source currency and adds the target with
 * saturatingAdd, so a large sum caps instead of wrapping. A failed check changes no balance; a bad
 * amount or a missing rate also traces an error.
 */
#include "ui/converter.h"

#include <limits>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "game/game.h"
#include "trace.h"
#include "ui/bankdialog.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kMoney = 0;
constexpr std::int32_t kStars = 1;
constexpr std::int32_t kCoins = 2;

/** The amount received, or -1 when the conversion must not run: nothing to give, or no rate. */
std::int32_t received(std::int32_t from, std::int32_t to, std::int32_t amount)
{
    // An amount of 0 or less would pay the player, and -1 means the rate is missing.
    if (amount <= 0)
        return -1;
    return cGame::convertCurrency(from, to, amount);
}

} // namespace

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
    // The sum is taken in 64 bits, so it cannot overflow: INT32_MAX + 1 comes back as INT32_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

bool cCoinsToStars::convert(std::int32_t amount)
{
    if (g_gameState == nullptr)
        return false;
    // Short coins open the bank's buy page instead of converting.
    if (amount > g_gameState->getCoins()) {
        if (cBankDialog* bank = getBankDialog())
            bank->openPage(cBankDialog::kBuyPage);
        return false;
    }
    // A zero or negative amount passes the balance check above and is rejected here.
    const std::int32_t stars = received(kCoins, kStars, amount);
    if (stars < 0) {
        Engine::trace("(EE) Coins to stars of %d: nothing converted", amount);
        return false;
    }
    // Both balances change only after every check has passed, so a failed conversion leaves both
    // as they were.
    g_gameState->setCoins(g_gameState->getCoins() - amount);
    g_gameState->setStars(saturatingAdd(g_gameState->getStars(), stars));
    return true;
}

bool cStarsToLives::convert(std::int32_t amount)
{
    if (g_gameState == nullptr || amount > g_gameState->getStars())
        return false;
    if (amount <= 0) {
        Engine::trace("(EE) Stars to lives of %d: nothing converted", amount);
        return false;
    }
    g_gameState->setStars(g_gameState->getStars() - amount);
    // The gain is always kLives whatever the amount, capped at the top of the int32 range.
    g_gameState->m_lives = saturatingAdd(g_gameState->m_lives, kLives);
    return true;
}

bool cStarsToMoney::convert(std::int32_t amount)
{
    if (g_gameState == nullptr || amount > g_gameState->getStars())
        return false;
    // As with coins, a zero or negative amount slips past the balance test and is caught by
    // received.
    const std::int32_t money = received(kStars, kMoney, amount);
    if (money < 0) {
        Engine::trace("(EE) Stars to money of %d: nothing converted", amount);
        return false;
    }
    g_gameState->setStars(g_gameState->getStars() - amount);
    g_gameState->setMoney(saturatingAdd(g_gameState->getMoney(), money));
    return true;
}
