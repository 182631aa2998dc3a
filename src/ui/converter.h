#pragma once

#include <cstdint>

/**
 * A rule that moves the game state's balances from one currency into
 * another; none of them saves the game. Converters go through their owner.
 */
class cConverter {
public:
    cConverter() = default;
    virtual ~cConverter() = default;
    /** True when the conversion was made. */
    virtual bool convert(std::int32_t amount) = 0;

    cConverter(const cConverter&) = delete;
    cConverter& operator=(const cConverter&) = delete;
};

/** Coins into stars; short coins ask the bank (when there is one) for its buy page. */
class cCoinsToStars : public cConverter {
public:
    bool convert(std::int32_t amount) override;
};

/** Stars into 100 lives, whatever the amount. */
class cStarsToLives : public cConverter {
public:
    static constexpr std::int32_t kLives = 100;
    bool convert(std::int32_t amount) override;
};

/** Stars into in-mission money. */
class cStarsToMoney : public cConverter {
public:
    bool convert(std::int32_t amount) override;
};

/** a + b held within the signed 32-bit range. */
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);
