/*
 * Turns wide attribute text into integers, floats, 2D vectors, words and packed colours. Each
 * narrows the text with toString and reads from its start with std::from_chars, which ignores the
 * locale, so only a leading value is read and any text after it is ignored. readNumber is the
 * shared step: it advances a position, so that parseVector can read two numbers in turn. It writes
 * its output only after a read succeeds.
 */
#include "game/parse.h"

#include <charconv>
#include <cstddef>
#include <system_error>

#include "textconv.h"

#include "safeguards.h"

namespace {

// The text's leading blanks and a plus sign are skipped, as a stream read does.
template <class T>
bool readNumber(const std::string& text, std::size_t& pos, T& out)
{
    const char* begin = text.data() + pos;
    const char* const end = text.data() + text.size();
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // here.
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    T value{};
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc())
        return false;
    // The position ends just past the digits. Example: " +12abc" reads 12 and leaves pos at 4.
    pos = static_cast<std::size_t>(ptr - text.data());
    out = value;
    return true;
}

template <class T>
bool parseNumber(T& target, const std::wstring& text)
{
    // Empty text returns false before narrowing, and the target is left untouched.
    if (text.empty())
        return false;
    std::size_t pos = 0;
    return readNumber(toString(text), pos, target);
}

} // namespace

bool parseInt(std::int32_t& target, const std::wstring& text) { return parseNumber(target, text); }

bool parseUInt(std::uint32_t& target, const std::wstring& text)
{
    // A negative text wraps as an unsigned conversion of it would.
    std::int64_t value = 0;
    if (!parseNumber(value, text))
        return false;
    target = static_cast<std::uint32_t>(value);
    return true;
}

bool parseFloat(float& target, const std::wstring& text) { return parseNumber(target, text); }

bool parseVector(Engine::cVector2& target, const std::wstring& text)
{
    if (text.empty())
        return false;
    const std::string narrow = toString(text);
    std::size_t pos = 0;
    if (!readNumber(narrow, pos, target.x))
        return false;
    // Exactly one character is skipped, whatever it is: "3, 4" reads x = 3, skips the comma, and
    // the blank is skipped inside readNumber before y = 4.
    ++pos;
    if (pos < narrow.size())
        readNumber(narrow, pos, target.y);
    return true;
}

bool parseWord(std::string& target, const std::wstring& text)
{
    if (text.empty())
        return false;
    const std::string narrow = toString(text);
    const std::size_t begin = narrow.find_first_not_of(" \t\r\n");
    // Text made only of blanks clears the target and still counts as written.
    if (begin == std::string::npos) {
        target.clear();
        return true;
    }
    const std::size_t end = narrow.find_first_of(" \t\r\n", begin);
    target = narrow.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return true;
}

bool parseColor(std::uint32_t& target, const std::wstring& text)
{
    if (text.empty())
        return false;
    const std::string narrow = toString(text);
    std::uint32_t value = 0;
    // Base-16 from_chars takes no "#" or "0x" prefix, so text starting with one fails and the
    // target is left unchanged.
    const auto [ptr, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, 16);
    if (ec != std::errc())
        return false;
    // The length counts the whole text. "FF0000" (6 characters) over 0x80123456 gives 0x80FF0000;
    // "80FF0000" (8 characters) replaces all four bytes.
    target = narrow.size() < 7 ? (target & 0xFF000000u) | (value & 0x00FFFFFFu) : value;
    return true;
}
