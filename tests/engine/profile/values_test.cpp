// Text forms of the typed profile values, written and read back.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "profile.h"
#include "profile/profileio.h"
#include "xmldocument.h"

using Engine::cColor;
using Engine::cProfile;
using Engine::cVector2;

namespace {

// The profile stores are static and shared by every test in the process, so they are emptied both
// before and after each test.
class ProfileValues : public ::testing::Test {
protected:
    void SetUp() override { cProfile::clearValues(); }
    void TearDown() override { cProfile::clearValues(); }

    // Returns everything writeValues prints, one element per line.
    static std::string written()
    {
        std::ostringstream out;
        cProfile::writeValues(out);
        return out.str();
    }

    // Writes the stores as a property file, empties them and reads the file back.
    static void roundTrip()
    {
        const std::string text = Engine::composeProfileProperties();
        // Emptying the stores before reading proves that every value checked afterwards came from
        // the file.
        cProfile::clearValues();
        Engine::cXML doc(text.data(), text.size());
        // On a parse error the message and the whole text are printed, readProfileValues is
        // skipped and the stores stay empty.
        ASSERT_TRUE(doc.lastError().empty()) << doc.lastError() << "\n" << text;
        Engine::readProfileValues(doc);
    }
};

} // namespace

TEST_F(ProfileValues, WrittenFormsOfEveryType)
{
    // Each case sets one value through a plain function pointer, which the captureless lambdas
    // below convert to.
    struct Case {
        void (*set)();
        const char* line;
    };
    // Floats and doubles keep six significant digits with a three-digit exponent (1234567 gives
    // "1.23457e+006", 0.1234567 gives "0.123457"). Colours are hex ARGB without leading zeros, so
    // all zero gives "0x0". Names and values escape <, &, " and '.
    const Case cases[] = {
        {[] { cProfile::setFloat("f", 0.1234567f); }, R"(<p n="f" v="0.123457" t="Float" />)"},
        {[] { cProfile::setFloat("f", 1234567.0f); }, R"(<p n="f" v="1.23457e+006" t="Float" />)"},
        {[] { cProfile::setFloat("f", 0.00001f); }, R"(<p n="f" v="1e-005" t="Float" />)"},
        {[] { cProfile::setFloat("f", 100.0f); }, R"(<p n="f" v="100" t="Float" />)"},
        {[] { cProfile::setDouble("d", 3.14159265); }, R"(<p n="d" v="3.14159" t="Double" />)"},
        {[] { cProfile::setInt("i", -7); }, R"(<p n="i" v="-7" t="Int" />)"},
        {[] { cProfile::s_uintValues["u"] = 4000000000u; }, R"(<p n="u" v="4000000000" t="UInt" />)"},
        {[] { cProfile::setLong("l", -2147483647 - 1); }, R"(<p n="l" v="-2147483648" t="Long" />)"},
        {[] { cProfile::setULong("ul", 31); }, R"(<p n="ul" v="31" t="ULong" />)"},
        {[] { cProfile::setLongLong("ll", -9000000000LL); }, R"(<p n="ll" v="-9000000000" t="LongLong" />)"},
        {[] { cProfile::setDXColor("c", cColor(1, 0, 0, 1)); }, R"(<p n="c" v="0xffff0000" t="DXColor" />)"},
        {[] { cProfile::setDXColor("c", cColor(0, 0, 0, 0)); }, R"(<p n="c" v="0x0" t="DXColor" />)"},
        {[] { cProfile::setBool("b", true); }, R"(<p n="b" v="1" t="Bool" />)"},
        {[] { cProfile::setBool("b", false); }, R"(<p n="b" v="0" t="Bool" />)"},
        {[] { cProfile::setUInt16("s", 65535); }, R"(<p n="s" v="65535" t="UInt16" />)"},
        {[] { cProfile::setVector2("v", cVector2(1.5f, -2.0f)); }, R"(<p n="v" v="1.5 -2" t="Vector2" />)"},
        {[] { cProfile::setString("t", R"(a<b & "c")"); }, R"(<p n="t" v="a&lt;b &amp; &quot;c&quot;" t="String" />)"},
        {[] { cProfile::setWString("w", L"O'K"); }, R"(<p n="w" v="O&apos;K" t="WString" />)"},
        {[] { cProfile::setInt("a&b", 1); }, R"(<p n="a&amp;b" v="1" t="Int" />)"},
    };
    // Clearing per case means written() holds exactly the one line the case expects.
    for (const Case& c : cases) {
        cProfile::clearValues();
        c.set();
        EXPECT_EQ(written(), std::string(c.line) + "\n");
    }
}

TEST_F(ProfileValues, StoresAreWrittenInTypeOrderAndNameOrder)
{
    // Set in mixed order, but written grouped by type (Float, Int, Bool, String) and sorted by
    // name within each type.
    cProfile::setString("s", "x");
    cProfile::setInt("b", 2);
    cProfile::setInt("a", 1);
    cProfile::setFloat("f", 1.0f);
    cProfile::setBool("flag", true);
    EXPECT_EQ(written(), "<p n=\"f\" v=\"1\" t=\"Float\" />\n"
                         "<p n=\"a\" v=\"1\" t=\"Int\" />\n"
                         "<p n=\"b\" v=\"2\" t=\"Int\" />\n"
                         "<p n=\"flag\" v=\"1\" t=\"Bool\" />\n"
                         "<p n=\"s\" v=\"x\" t=\"String\" />\n");
}

TEST_F(ProfileValues, ReadFormsOfEveryType)
{
    // ULong text is read as hex after "0x" and as decimal otherwise; both forms here give 31.
    cProfile::parseProfileValue("ULong", "hex", "0x1F");
    cProfile::parseProfileValue("ULong", "dec", "31");
    EXPECT_EQ(cProfile::s_ulongValues["hex"], 31u);
    EXPECT_EQ(cProfile::s_ulongValues["dec"], 31u);

    // Any non-zero number reads as true; an empty value reads as false but still creates the
    // entry.
    cProfile::parseProfileValue("Bool", "two", "2");
    cProfile::parseProfileValue("Bool", "empty", "");
    EXPECT_TRUE(cProfile::s_boolValues.at("two"));
    EXPECT_FALSE(cProfile::s_boolValues.at("empty"));

    // Eight hex digits are read as ARGB. Six digits give the same red with alpha 0.
    cProfile::parseProfileValue("DXColor", "argb", "0xffff0000");
    cProfile::parseProfileValue("DXColor", "rgb", "ff0000");
    EXPECT_EQ(cProfile::s_colorValues["argb"], cColor(1, 0, 0, 1));
    EXPECT_EQ(cProfile::s_colorValues["rgb"], cColor(1, 0, 0, 0));

    // Vector2 components may be separated by a space or a comma.
    cProfile::parseProfileValue("Vector2", "space", "1.5 -2");
    cProfile::parseProfileValue("Vector2", "comma", "1.5,-2");
    EXPECT_EQ(cProfile::s_vector2Values["space"].x, 1.5f);
    EXPECT_EQ(cProfile::s_vector2Values["space"].y, -2.0f);
    EXPECT_EQ(cProfile::s_vector2Values["comma"].y, -2.0f);

    // Ints are read like a leading-number parse: "abc" stores 0, leading spaces are skipped, and
    // text after "42" is ignored. The getters return 0 rather than the default 9 because the entry
    // exists.
    cProfile::parseProfileValue("Int", "junk", "abc");
    cProfile::parseProfileValue("Int", "lead", "  42xyz");
    cProfile::parseProfileValue("Float", "f", "2.5e+003");
    // 70000 does not fit in 16 bits and is stored as 65535.
    cProfile::parseProfileValue("UInt16", "big", "70000");
    EXPECT_EQ(cProfile::getInt("junk", 9), 0);
    EXPECT_EQ(cProfile::getInt("lead", 9), 42);
    EXPECT_EQ(cProfile::getFloat("f", 0), 2500.0f);
    EXPECT_EQ(cProfile::s_uint16Values["big"], 65535);
}

TEST_F(ProfileValues, UnknownTypeIsIgnoredAndTheLaterDuplicateWins)
{
    // Type names are case sensitive: "int" matches no store, so nothing is kept under "x".
    cProfile::parseProfileValue("int", "x", "5");
    cProfile::parseProfileValue("Int", "y", "1");
    cProfile::parseProfileValue("Int", "y", "2");
    EXPECT_FALSE(cProfile::hasInt("x"));
    EXPECT_EQ(cProfile::getInt("y", 0), 2);
}

TEST_F(ProfileValues, EveryStoreSurvivesAFileRoundTrip)
{
    cProfile::setFloat("f", -0.5f);
    cProfile::setDouble("d", 1e-10);
    // Extreme values of each store check that the written text keeps them exactly; the double
    // 1e-10 is compared within a few units of the last place.
    cProfile::setInt("i", -2147483647 - 1);
    cProfile::s_uintValues["u"] = 4294967295u;
    cProfile::setLong("l", 123);
    cProfile::setULong("ul", 4294967295u);
    cProfile::setLongLong("ll", INT64_MIN);
    cProfile::setDXColor("c", cColor(0, 1, 0, 1));
    cProfile::setBool("b", true);
    cProfile::setUInt16("s", 40000);
    cProfile::setVector2("v", cVector2(-1.25f, 1e7f));
    cProfile::setString("t", R"(a<b & "c" 'd' >)");
    cProfile::setString("entity", "&lt;");  // a literal entity text must not be unescaped twice
    // Non-ASCII wide characters and markup characters must both survive writing and parsing.
    cProfile::setWString("w", L"h\u00e9llo <\u4e16>");
    // Names are escaped the same way values are.
    cProfile::setInt("odd\"<name&", 3);
    roundTrip();

    EXPECT_EQ(cProfile::getFloat("f", 0), -0.5f);
    EXPECT_DOUBLE_EQ(cProfile::s_doubleValues["d"], 1e-10);
    EXPECT_EQ(cProfile::getInt("i", 0), -2147483647 - 1);
    EXPECT_EQ(cProfile::s_uintValues["u"], 4294967295u);
    EXPECT_EQ(cProfile::getLong("l", 0), 123);
    EXPECT_EQ(cProfile::s_ulongValues["ul"], 4294967295u);
    EXPECT_EQ(cProfile::s_longLongValues["ll"], INT64_MIN);
    EXPECT_EQ(cProfile::s_colorValues["c"], cColor(0, 1, 0, 1));
    EXPECT_TRUE(cProfile::s_boolValues["b"]);
    EXPECT_EQ(cProfile::s_uint16Values["s"], 40000);
    EXPECT_EQ(cProfile::s_vector2Values["v"].x, -1.25f);
    EXPECT_EQ(cProfile::s_vector2Values["v"].y, 1e7f);
    EXPECT_EQ(cProfile::getString("t", ""), R"(a<b & "c" 'd' >)");
    EXPECT_EQ(cProfile::getString("entity", ""), "&lt;");
    EXPECT_EQ(cProfile::s_wstringValues["w"], L"h\u00e9llo <\u4e16>");
    EXPECT_EQ(cProfile::getInt("odd\"<name&", 0), 3);
}

TEST_F(ProfileValues, GettersWithDefaultsInsertNothingButElementAccessDoes)
{
    // Getters with a default leave the stores untouched, while operator[] on a store map inserts a
    // zero that is then written out.
    EXPECT_EQ(cProfile::getInt("missing", 4), 4);
    EXPECT_EQ(cProfile::getString("missing", "def"), "def");
    EXPECT_EQ(written(), "");
    (void)cProfile::s_intValues["touched"];
    EXPECT_EQ(written(), "<p n=\"touched\" v=\"0\" t=\"Int\" />\n");
}
