#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/**
 * @file
 * The message server's reply and the gift grammar it carries. A reply is a
 * UTF-8 JSON object; only "messages"."msg" (the text shown to the player)
 * and "messages"."gift" are read. A gift is a list of tokens separated by
 * ";": each token's last character is its kind, "S" for stars or "M" for
 * coins, and the characters before it its amount, read as a decimal number
 * from the start (blanks and a sign first, reading stops at the first
 * character that is not a digit).
 */

/** One granted token of a gift. */
struct sGiftGrant {
    /** The game state's currency type: 1 stars, 2 coins. */
    std::int32_t currency = 0;
    /** Above 0; an amount past the 32-bit range is held at its largest value. */
    std::int32_t amount = 0;

    bool operator==(const sGiftGrant&) const = default;
};

/** What a reply asks the menu to show and grant. */
struct sServerMessage {
    /** The message, UTF-8. */
    std::string text;
    /** The gift, in the grammar above; empty when the reply has none or it is no string. */
    std::string gift;
};

/**
 * The granted tokens of a gift, in order. A token of another kind (a lower
 * case one included), with an amount of 0 or less, or without digits is
 * skipped without touching the others; empty tokens add nothing.
 */
std::vector<sGiftGrant> parseGift(std::string_view gift);

/**
 * The message of a reply body, or none when the reply is to be ignored: a
 * body that is no JSON (an empty one included), a root with an "errorCode"
 * member, a root that is no object, or no "messages" object holding a "msg"
 * string.
 */
std::optional<sServerMessage> readServerMessage(const std::vector<char>& reply);
