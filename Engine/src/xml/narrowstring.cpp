/*
 * Converts null-terminated wide text to UTF-8, with null giving an empty string, and lowercases
 * byte strings in place.
 */
#include "narrowstring.h"

#include <cctype>
#include <cwchar>

#include "textconv.h"

std::string narrowString(const wchar_t* text)
{
    if (text == nullptr)
        return std::string();
    return toString(std::wstring(text, std::wcslen(text)));
}

std::string& stringToLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
