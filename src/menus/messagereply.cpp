/*
 * Reads the message server's JSON reply into a text and a gift string, and splits a gift into
 * typed, positive grants. parseGift walks the ";"-separated tokens and hands each one to
 * readToken. readToken takes the kind from the last character and the amount from readAmount.
 */
#include "menus/messagereply.h"

#include <algorithm>
#include <climits>

#include <rapidjson/document.h>

#include "net/httpclient.h"

#include "safeguards.h"

namespace {

constexpr char kKindStars = 'S';
constexpr char kKindCoins = 'M';
constexpr std::int32_t kCurrencyStars = 1;
constexpr std::int32_t kCurrencyCoins = 2;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The amount of a token in the manner of atoi, but held at the ends of the
// 32-bit range instead of overflowing: the server's text is outside input.
std::int64_t readAmount(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // During the read the value saturates one past INT32_MAX, so a negative token can still reach
    // INT32_MIN: "-99999999999" gives -2147483648, and "99999999999" gives 2147483647.
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT32_MAX)
            value = std::int64_t{INT32_MAX} + 1;
    }
    return negative ? -value : std::min<std::int64_t>(value, INT32_MAX);
}

std::optional<sGiftGrant> readToken(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    const char kind = token.back();
    if (kind != kKindStars && kind != kKindCoins)
        return std::nullopt;
    const std::int64_t amount = readAmount(token.substr(0, token.size() - 1));
    // Zero, negative and digitless amounts all read as 0 or less and drop the token: "0S", "-5M"
    // and "S" each add nothing.
    if (amount <= 0)
        return std::nullopt;
    return sGiftGrant{kind == kKindStars ? kCurrencyStars : kCurrencyCoins, static_cast<std::int32_t>(amount)};
}

std::string stringMember(const rapidjson::Value& object, const char* name)
{
    const auto it = object.FindMember(name);
    // A missing member, or one that is not a string, reads as an empty string.
    if (it == object.MemberEnd() || !it->value.IsString())
        return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

} // namespace

std::vector<sGiftGrant> parseGift(std::string_view gift)
{
    std::vector<sGiftGrant> grants;
    while (!gift.empty()) {
        // Each pass takes the text up to the next ";": "5S;;x3M;2M" yields stars 5 and coins 2,
        // while the empty token and "x3M" add nothing. A trailing ";" empties the view and ends
        // the loop.
        const std::size_t end = gift.find(';');
        if (const auto grant = readToken(gift.substr(0, end)))
            grants.push_back(*grant);
        if (end == std::string_view::npos)
            break;
        gift.remove_prefix(end + 1);
    }
    return grants;
}

std::optional<sServerMessage> readServerMessage(const std::vector<char>& reply)
{
    rapidjson::Document document;
    if (!Engine::parseServerReply(reply, document) || !document.IsObject())
        return std::nullopt;
    // Read through a const value: rapidjson's mutable iterators compare
    // ambiguously under C++20's reversed comparisons, its const ones do not.
    const rapidjson::Value& root = document;
    const auto messages = root.FindMember("messages");
    if (messages == root.MemberEnd() || !messages->value.IsObject())
        return std::nullopt;
    const auto text = messages->value.FindMember("msg");
    if (text == messages->value.MemberEnd() || !text->value.IsString())
        return std::nullopt;
    return sServerMessage{std::string(text->value.GetString(), text->value.GetStringLength()), stringMember(messages->value, "gift")};
}
