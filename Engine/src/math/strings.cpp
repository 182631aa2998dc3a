/*
 * Text helpers: lower-casing a wide string in place, copying a wide string into a fixed char
 * buffer, and reading a bool from numeric text in the classic locale.
 */
#include "mathutil.h"

#include <cwctype>
#include <locale>
#include <sstream>

#include "textconv.h"

#include "safeguards.h"

namespace Engine {

void lowerCaseInPlace(std::wstring& text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

void narrowToBuffer(char* destination, const std::wstring& source, size_t size)
{
    if (size == 0)
        return;
    const std::string narrow = toString(source);
    // One byte is kept for the terminator: size 4 holds 3 bytes plus '\0'.
    size_t n = narrow.size() < size - 1 ? narrow.size() : size - 1;
    // Never cut a multi-byte character in half: back up to a lead byte.
    if (n < narrow.size())
        while (n > 0 && (static_cast<unsigned char>(narrow[n]) & 0xC0) == 0x80)
            --n;
    narrow.copy(destination, n);
    destination[n] = '\0';
}

namespace {

template <class Char>
void readBool(bool& value, const std::basic_string<Char>& text)
{
    if (text.empty())
        return;
    std::basic_istringstream<Char> in(text);
    // The classic locale makes the number parse the same way whatever the global locale is.
    in.imbue(std::locale::classic());
    long long n = 0;
    // Only numbers are read: "0" gives false, "1" and "2" give true, "1abc" reads 1, and text such
    // as "true" leaves value untouched.
    if (in >> n)
        value = n != 0;
}

} // namespace

void stringToBool(bool& value, const std::wstring& text)
{
    readBool(value, text);
}

void stringToBool(bool& value, const std::string& text)
{
    readBool(value, text);
}

} // namespace Engine
