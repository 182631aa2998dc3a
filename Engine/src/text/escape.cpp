#include "textutil.h"

#include "safeguards.h"

namespace Engine {

namespace {

template <class S>
void replaceAllIn(S& text, const S& pattern, const S& replacement)
{
    if (pattern.empty())
        return;
    size_t pos = text.find(pattern);
    while (pos != S::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos = text.find(pattern, pos + replacement.size());
    }
}

struct cEntity {
    const char* character;
    const char* entity;
};

// The order matters both ways: "&" first, so the entities' own ampersands
// are not escaped again and "&amp;" is decoded before the others.
constexpr cEntity kEntities[] = {
    {"&", "&amp;"}, {"'", "&apos;"}, {">", "&gt;"}, {"<", "&lt;"}, {"\"", "&quot;"},
};

template <class S>
S widen(const char* ascii)
{
    return S(ascii, ascii + std::char_traits<char>::length(ascii));
}

template <class S>
S escapeText(S text, bool escape)
{
    for (const auto& e : kEntities) {
        const S character = widen<S>(e.character);
        const S entity = widen<S>(e.entity);
        if (escape)
            replaceAllIn(text, character, entity);
        else
            replaceAllIn(text, entity, character);
    }
    return text;
}

// Character references for the white space that a parser would otherwise
// normalise: in an attribute every line break and tab, in text only CR.
template <class S>
S escapeWhiteSpace(S text, bool attribute)
{
    replaceAllIn(text, widen<S>("\r"), widen<S>("&#13;"));
    if (attribute) {
        replaceAllIn(text, widen<S>("\n"), widen<S>("&#10;"));
        replaceAllIn(text, widen<S>("\t"), widen<S>("&#9;"));
    }
    return text;
}

} // namespace

void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
{
    replaceAllIn(text, pattern, replacement);
}

void replaceAll(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement)
{
    replaceAllIn(text, pattern, replacement);
}

std::string xmlEscape(const std::string& text) { return escapeText(text, true); }
std::wstring xmlEscape(const std::wstring& text) { return escapeText(text, true); }
std::string xmlEscapeAttribute(const std::string& text) { return escapeWhiteSpace(xmlEscape(text), true); }
std::wstring xmlEscapeAttribute(const std::wstring& text) { return escapeWhiteSpace(xmlEscape(text), true); }
std::string xmlEscapeText(const std::string& text) { return escapeWhiteSpace(xmlEscape(text), false); }
std::wstring xmlEscapeText(const std::wstring& text) { return escapeWhiteSpace(xmlEscape(text), false); }
std::string xmlUnescape(const std::string& text) { return escapeText(text, false); }
std::wstring xmlUnescape(const std::wstring& text) { return escapeText(text, false); }

} // namespace Engine
