/*
 * Tests the text escaping helpers on narrow and wide strings: replaceAll, the five-entity XML
 * escape and unescape, and the attribute and text escapes that also protect white space.
 */
#include "textutil.h"

#include <gtest/gtest.h>

namespace {

using Engine::xmlEscape;
using Engine::xmlUnescape;

TEST(Escape, ReplaceAllNeverRescansInsertedText)
{
    std::string s = "aaa";
    // Matches are replaced left to right and the scan resumes after the inserted text, so "aaa"
    // becomes six a's instead of looping; an empty pattern changes nothing.
    Engine::replaceAll(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaa");
    std::wstring w = L"x--y--";
    Engine::replaceAll(w, L"--", L"-");
    EXPECT_EQ(w, L"x-y-");
    std::string unchanged = "abc";
    Engine::replaceAll(unchanged, "", "z");
    EXPECT_EQ(unchanged, "abc");
}

TEST(Escape, AllFiveEntitiesBothWays)
{
    const std::string plain = "a&b'c>d<e\"f \xC3\xA9";
    const std::string escaped = "a&amp;b&apos;c&gt;d&lt;e&quot;f \xC3\xA9";
    EXPECT_EQ(xmlEscape(plain), escaped);
    EXPECT_EQ(xmlUnescape(escaped), plain);
    EXPECT_EQ(xmlEscape(std::wstring(L"<\u20AC&>")), L"&lt;\u20AC&amp;&gt;");
    EXPECT_EQ(xmlUnescape(std::wstring(L"&quot;&apos;")), L"\"'");
}

TEST(Escape, UnknownEntitiesStayAndOrderDecides)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Each known entity is replaced in one pass, "&amp;" first: "&amp;lt;" becomes "&lt;" and then
    // "<", while "&amp;amp;" stays at "&amp;" because no later pass handles "&amp;".
    const Case unescapes[] = {
        {"&nbsp;&#60;&AMP;&amp", "&nbsp;&#60;&AMP;&amp"}, // not in the table: left alone
        {"&amp;amp;", "&amp;"},                            // decoded once per call
        {"&amp;lt;", "<"},                                 // "&amp;" goes first
        {"&lt;&amp;gt", "<&gt"},
    };
    for (const auto& c : unescapes)
        EXPECT_EQ(xmlUnescape(std::string(c.in)), c.out) << c.in;

    const std::string twice = xmlEscape(std::string("&amp;"));
    EXPECT_EQ(twice, "&amp;amp;");
    EXPECT_EQ(xmlUnescape(xmlUnescape(twice)), "&");
}

TEST(XmlEscape, AttributeAndTextFormsKeepWhiteSpaceAParserWouldNormalise)
{
    // The attribute form turns CR, LF and tab into character references; the text form does this
    // only for CR.
    EXPECT_EQ(Engine::xmlEscapeAttribute(std::string("a\"<b>\r\n\tc&")), "a&quot;&lt;b&gt;&#13;&#10;&#9;c&amp;");
    EXPECT_EQ(Engine::xmlEscapeText(std::string("a<b\r\n\tc")), "a&lt;b&#13;\n\tc");
    EXPECT_EQ(Engine::xmlEscapeAttribute(std::wstring(L"\u00e9\n'")), L"\u00e9&#10;&apos;");
    EXPECT_EQ(Engine::xmlEscapeText(std::wstring(L"\r")), L"&#13;");
}

} // namespace
