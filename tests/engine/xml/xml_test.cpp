/*
 * Exercises the XML document: text, UTF-16 and binary input parsed into trees whose children sort
 * by name and then document order; typed getters; the copy attribute, which merges another element
 * from the same file or, through the resource cache, from another; malformed input; editing; and
 * saving as text or binary. File-based tests run on the in-memory manager: each fixture test adds
 * its files first, then starts the resource manager, which TearDown destroys before the file
 * manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/xml/memfiles.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xmldocument.h"

using Engine::cXML;
using Engine::iXML;

namespace {

std::unique_ptr<cXML> parse(const std::string& text)
{
    // Passing the size keeps embedded zero bytes, which the binary and UTF-16 tests need.
    return std::make_unique<cXML>(text.data(), text.size());
}

// Structural equality: attributes, child names in order, text.
void expectSameTree(const iXML& a, const iXML& b, const std::string& where = "root")
{
    EXPECT_EQ(a.getAttributes(), b.getAttributes()) << where;
    EXPECT_EQ(a.valueWString(), b.valueWString()) << where;
    // ASSERT ends this call when counts differ, so the loop never indexes past the shorter child
    // list; the path argument grows like "root/a/b" to place a mismatch.
    ASSERT_EQ(a.getNamedCount(), b.getNamedCount()) << where;
    for (size_t i = 0; i < a.getNamedCount(); ++i) {
        iXML* ca = nullptr;
        iXML* cb = nullptr;
        std::string na;
        std::string nb;
        ASSERT_TRUE(a.getChildAt(i, ca, &na));
        ASSERT_TRUE(b.getChildAt(i, cb, &nb));
        EXPECT_EQ(na, nb) << where;
        expectSameTree(*ca, *cb, where + "/" + na);
    }
}

std::vector<std::string> childNames(const iXML& node)
{
    std::vector<std::string> names;
    std::string name;
    iXML* child = nullptr;
    // Stops at the first index getChildAt refuses, so the names come out in stored order, sorted
    // by name.
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i)
        names.push_back(name);
    return names;
}

class XmlFiles : public ::testing::Test {
protected:
    // Built with the fixture and deleted in TearDown after the resource manager, so that manager
    // never outlives the files it loads from.
    test::cMemFileManager* m_files = new test::cMemFileManager();
    std::unique_ptr<Engine::cResourceManager> m_resources;

    // A separate step, so each test adds its files before the resource manager exists.
    void startResources() { m_resources = std::make_unique<Engine::cResourceManager>(); }
    void TearDown() override
    {
        m_resources.reset();
        delete m_files;
    }
};

} // namespace

TEST(Xml, TreeAttributesChildrenAndText)
{
    auto doc = parse("<main x=\"1\"><b>5</b><b>7</b></main>");
    EXPECT_EQ(doc->getAttribute(L"x"), L"1");
    EXPECT_EQ(doc->countNamed("b"), 2u);
    int value = 0;
    // With two "b" children, getInt reads the first one, 5.
    ASSERT_TRUE(doc->getInt("b", value));
    EXPECT_EQ(value, 5);
    // The root holds only elements, so its text is empty.
    EXPECT_TRUE(doc->valueWString().empty());
    EXPECT_EQ(doc->getAttribute(L"missing"), L"");

    // The spaces on both sides of the empty child are kept and joined: two spaces.
    EXPECT_EQ(parse("<r> <e/> </r>")->valueWString(), L"  ");
    // Empty input gives an empty tree and no error.
    EXPECT_EQ(cXML("", 0).getNamedCount(), 0u);
    EXPECT_TRUE(cXML("", 0).lastError().empty());
}

TEST(Xml, ChildrenOrderedByNameThenDocumentOrder)
{
    auto doc = parse("<r><b i=\"1\"/><a/><c/><b i=\"2\"/><B/></r>");
    // Names compare by byte value, so "B" comes before "a"; the two "b" children keep document
    // order, i=1 before i=2.
    EXPECT_EQ(childNames(*doc), (std::vector<std::string>{"B", "a", "b", "b", "c"}));
    Engine::XmlNodeList bs;
    EXPECT_EQ(doc->getChildren("b", bs), 2u);
    EXPECT_EQ(bs[0]->getAttribute(L"i"), L"1");
    EXPECT_EQ(bs[1]->getAttribute(L"i"), L"2");
    iXML* child = nullptr;
    // An index equal to the count is out of range and refused.
    EXPECT_FALSE(doc->getChildAt(doc->getChildCount(), child));

    Engine::XmlNodeList where;
    // The filter matches attribute pairs and returns the same node pointer that getChildren gave.
    doc->getChildrenWhere("b", {{L"i", L"2"}}, where);
    ASSERT_EQ(where.size(), 1u);
    EXPECT_EQ(where[0], bs[1]);

    auto nested = parse("<r><x><k/></x><k/><y><z><k/></z></y></r>");
    Engine::XmlNodeList all;
    // findAll searches every depth: the k under x, the direct k and the k under y/z make 3.
    EXPECT_EQ(nested->findAll("k", all), 3u);
}

TEST(Xml, TypedGettersAndDefaults)
{
    auto doc = parse("<r><hex>0x1F</hex><dec> 31</dec><f>2.5e1x</f><v>1.5, -2</v><v2>3 4</v2>"
                     "<c>FF102030</c><on>1</on><off>0</off><big>12345678901</big><neg>-7</neg>"
                     "<empty/><junk>abc</junk><w>h\xC3\xA9</w></r>");
    uint32_t ul = 0;
    // "0x1F" reads as hex 31, and " 31" with a leading space reads as decimal 31.
    ASSERT_TRUE(doc->getULong("hex", ul));
    EXPECT_EQ(ul, 31u);
    ASSERT_TRUE(doc->getULong("dec", ul));
    EXPECT_EQ(ul, 31u);
    float f = 0;
    // Parsing stops at the first unreadable character, so "2.5e1x" gives 25.
    ASSERT_TRUE(doc->getFloat("f", f));
    EXPECT_FLOAT_EQ(f, 25.0f);
    Engine::cVector2 v;
    // Components may be separated by a comma and a space, or by a space alone.
    ASSERT_TRUE(doc->getVector2("v", v));
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    ASSERT_TRUE(doc->getVector2("v2", v));
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    Engine::cColor c;
    // "FF102030" reads as alpha, red, green, blue: FF gives alpha 1, 0x10 gives red 16/255 and
    // 0x30 gives blue 48/255.
    ASSERT_TRUE(doc->getColor("c", c));
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(c.r, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 48.0f / 255.0f);
    bool b = false;
    ASSERT_TRUE(doc->getBool("on", b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(doc->getBool("off", b));
    EXPECT_FALSE(b);
    int64_t ll = 0;
    // The value needs more than 32 bits, so only the 64-bit getter can hold it.
    ASSERT_TRUE(doc->getLongLong("big", ll));
    EXPECT_EQ(ll, 12345678901LL);
    int32_t l = 0;
    ASSERT_TRUE(doc->getLong("neg", l));
    EXPECT_EQ(l, -7);
    std::string s;
    // getString hands back the UTF-8 bytes unchanged, while getWString decodes them to one wide é.
    ASSERT_TRUE(doc->getString("w", s));
    EXPECT_EQ(s, "h\xC3\xA9");
    std::wstring w;
    ASSERT_TRUE(doc->getWString("w", w));
    EXPECT_EQ(w, L"h\u00e9");

    // Empty or unreadable text gives zero values.
    int i = 99;
    ASSERT_TRUE(doc->getInt("empty", i));
    EXPECT_EQ(i, 0);
    ASSERT_TRUE(doc->getInt("junk", i));
    EXPECT_EQ(i, 0);
    ASSERT_TRUE(doc->getVector2("empty", v));
    EXPECT_FLOAT_EQ(v.x, 0.0f);

    // A missing child leaves the out argument untouched.
    i = 42;
    EXPECT_FALSE(doc->getInt("nothing", i));
    EXPECT_EQ(i, 42);
}

TEST_F(XmlFiles, CopyFromAnotherFileWithOverridesMergeAndRemove)
{
    // The source element, which main.xml names with different letter case.
    m_files->add("other.xml",
                 "<o><units><tank speed=\"1\" armor=\"5\"><c n=\"1\"/><c n=\"2\"/><d/><w/></tank></units></o>");
    m_files->add("main.xml",
                 "<m><b copy=\"Other.xml|units/tank\" speed=\"3\">"
                 "<c extra=\"x\"/><c extra=\"y\"/><d remove=\"1\"/><e/></b></m>");
    startResources();
    iXML* doc = m_resources->getXML("main.xml");
    iXML* b = nullptr;
    ASSERT_TRUE(doc->getChild("b", b));
    // The element's own attribute wins over the copied one (3 over 1), a missing one comes from
    // the source (armor), and the copy attribute itself is dropped.
    EXPECT_EQ(b->getAttribute(L"speed"), L"3");
    EXPECT_EQ(b->getAttribute(L"armor"), L"5");
    EXPECT_EQ(b->getAttribute(L"copy"), L"");
    // Same-named children merge pairwise in order, remove="1" deletes the copied d, the own e is
    // added, the copied w stays, and all then sort by name.
    EXPECT_EQ(childNames(*b), (std::vector<std::string>{"c", "c", "e", "w"}));
    Engine::XmlNodeList cs;
    b->getChildren("c", cs);
    EXPECT_EQ(cs[0]->getAttribute(L"n"), L"1");
    EXPECT_EQ(cs[0]->getAttribute(L"extra"), L"x");
    EXPECT_EQ(cs[1]->getAttribute(L"n"), L"2");
    EXPECT_EQ(cs[1]->getAttribute(L"extra"), L"y");

    // The other file came through the cache, once.
    EXPECT_EQ(m_resources->getXML("other.xml")->getAttributeCount(), 0u);
    // One open for main.xml and one for other.xml: the copy loaded it through the cache, and the
    // later getXML calls reuse it.
    EXPECT_EQ(m_files->opens, 2);
    // The source is untouched.
    iXML* tank = nullptr;
    iXML* units = nullptr;
    ASSERT_TRUE(m_resources->getXML("other.xml")->getChild("units", units));
    ASSERT_TRUE(units->getChild("tank", tank));
    // The merge worked on a copy, so the cached source keeps its d and its speed of 1.
    EXPECT_EQ(tank->countNamed("d"), 1u);
    EXPECT_EQ(tank->getAttribute(L"speed"), L"1");
}

TEST(Xml, CopyWithinTheFileAndIntoItsOwnSource)
{
    // A path without "|" resolves inside the same document; "u/x/y" reaches into the very element
    // still being built, and a path that finds nothing leaves the element with only its own
    // content.
    auto doc = parse("<r><t a=\"1\"><x><y k=\"2\"><z/></y></x></t>"
                     "<u copy=\"t\"><x copy=\"u/x/y\"/></u><bad copy=\"no/such\" keep=\"1\"/></r>");
    iXML* u = nullptr;
    ASSERT_TRUE(doc->getChild("u", u));
    EXPECT_EQ(u->getAttribute(L"a"), L"1");
    iXML* x = nullptr;
    ASSERT_TRUE(u->getChild("x", x));
    // x took the attributes and children of its own former child y.
    EXPECT_EQ(x->getAttribute(L"k"), L"2");
    EXPECT_EQ(childNames(*x), (std::vector<std::string>{"z"}));
    iXML* bad = nullptr;
    ASSERT_TRUE(doc->getChild("bad", bad));
    EXPECT_EQ(bad->getAttribute(L"keep"), L"1");
    EXPECT_EQ(bad->getNamedCount(), 0u);
}

TEST_F(XmlFiles, CopyLeadingBackToADocumentBeingParsedIsAnError)
{
    // The uppercase name still matches, so a document copying from itself is caught; one.xml and
    // two.xml form a two-file loop.
    m_files->add("self.xml", "<r><a v=\"1\"/><b copy=\"SELF.xml|a\"/></r>");
    m_files->add("one.xml", "<r><a copy=\"two.xml|a\"/></r>");
    m_files->add("two.xml", "<r><a copy=\"one.xml|a\"/></r>");
    startResources();

    m_resources->getXML("self.xml");
    // The error goes to the trace text, listing the chain of documents.
    EXPECT_NE(Engine::getPlatformString().find("copy leads back to a document being parsed: self.xml -> self.xml"),
              std::string::npos)
        << Engine::getPlatformString();

    m_resources->getXML("one.xml");
    EXPECT_NE(Engine::getPlatformString().find("one.xml -> two.xml -> one.xml"), std::string::npos)
        << Engine::getPlatformString();
}

TEST(Xml, MalformedAndHostileText)
{
    // The unclosed b gives an error naming its line and character, while elements parsed before it
    // stay in the tree.
    auto broken = parse("<r><a/><b>");
    EXPECT_NE(broken->lastError().find(" line 1 char "), std::string::npos) << broken->lastError();
    EXPECT_EQ(broken->countNamed("a"), 1u);

    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    // 5000 nested opening tags are refused with a depth error.
    auto tooDeep = parse(deep);
    EXPECT_NE(tooDeep->lastError().find("nested deeper"), std::string::npos) << tooDeep->lastError();

    test::cMemFile empty("<r", nullptr);
    // Unlike the byte constructor, which records lastError, the file constructor throws a cString
    // for unfinished text and for a null file.
    EXPECT_THROW(cXML(&empty, "x.xml"), Engine::cString<std::string>);
    EXPECT_THROW(cXML(nullptr, "x.xml"), Engine::cString<std::string>);
}

TEST(Xml, Utf16FilesParseLikeUtf8)
{
    const std::wstring text = L"<r a=\"\u00e9\"><b>7</b></r>";
    // FF FE marks UTF-16 little-endian; each character follows as low byte then high byte, so é
    // (0x00E9) gives E9 00.
    std::string le = "\xFF\xFE";
    for (wchar_t c : text) {
        le += static_cast<char>(c & 0xFF);
        le += static_cast<char>(c >> 8);
    }
    auto doc = parse(le);
    EXPECT_TRUE(doc->lastError().empty()) << doc->lastError();
    expectSameTree(*doc, *parse("<r a=\"\xC3\xA9\"><b>7</b></r>"));
}

TEST(Xml, BinaryFormGivesTheSameTree)
{
    auto text = parse("<r z=\"1\" a=\"\xF0\x9F\x98\x80\"><k>v</k><a><b x=\"2\"/></a><k/>tail</r>");
    // The binary form starts with a '>' byte.
    const std::string binary = text->toBinary();
    ASSERT_EQ(binary[0], '>');
    auto fromBinary = parse(binary);
    EXPECT_TRUE(fromBinary->lastError().empty()) << fromBinary->lastError();
    expectSameTree(*text, *fromBinary);
    // The non-BMP character goes through a surrogate pair and back.
    EXPECT_EQ(fromBinary->getAttribute(L"a"), std::wstring(1, static_cast<wchar_t>(0x1F600)));

    // Any count running past the data is refused, not trusted.
    for (size_t cut = 1; cut < binary.size(); ++cut) {
        // Each prefix shorter than the whole must fail with an error.
        auto truncated = parse(binary.substr(0, cut));
        EXPECT_FALSE(truncated->lastError().empty()) << cut;
    }
    // An attribute count of 0x7FFFFFFF right after the marker is refused.
    const std::string huge = std::string(">") + "\xFF\xFF\xFF\x7F";
    EXPECT_NE(parse(huge)->lastError().find("bad binary XML"), std::string::npos);
    // Zero attributes followed by a child count of 0xFFFFFFFF is refused.
    const std::string manyChildren = std::string(">\0\0\0\0\xFF\xFF\xFF\xFF", 9);
    EXPECT_NE(parse(manyChildren)->lastError().find("child count"), std::string::npos);
}

TEST(Xml, EditingOperations)
{
    cXML doc;
    doc.setAttribute(L"a", L"1");
    // Setting an existing attribute replaces its value and adds no second entry.
    doc.setAttribute(L"a", L"2");
    EXPECT_EQ(doc.getAttributeCount(), 1u);
    EXPECT_EQ(doc.getAttribute(L"a"), L"2");
    doc.addChild("p");
    doc.addChild("p")->setAttribute(L"n", L"second");
    EXPECT_EQ(doc.countNamed("p"), 2u);
    const auto* attribute = doc.getAttributeAt(0);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->first, L"a");
    EXPECT_EQ(doc.getAttributeAt(1), nullptr);
    // clear removes the children but keeps the attributes.
    doc.clear();
    EXPECT_EQ(doc.getNamedCount(), 0u);
    EXPECT_EQ(doc.getAttributeCount(), 1u);
    EXPECT_TRUE(doc.release());
    EXPECT_EQ(doc.getRefCount(), 1);
}

TEST(XmlWrite, LayoutOfTheTextForm)
{
    auto doc = parse("<main a=\"1\"><y b=\"2\"><z/></y><x/></main>");
    // The text form names the root "root" whatever its source name, indents by four spaces, writes
    // children in stored order (x before y) and closes empty elements with "/>".
    EXPECT_EQ(doc->toXmlText(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<root a=\"1\">\n"
                                "    <x/>\n"
                                "    <y b=\"2\">\n"
                                "        <z/>\n"
                                "    </y>\n"
                                "</root>\n");
}

TEST_F(XmlFiles, SaveAndLoadRoundTripKeepsHostileValuesAndText)
{
    cXML doc;
    // Quotes, angle brackets, ampersand, apostrophe, newline and tab must all survive escaping and
    // reading back.
    doc.setAttribute(L"q", L"say \"hi\" <b> & 'x'\n\ttab");
    cXML* leaf = doc.addChild("leaf");
    // Leading and trailing spaces in text must be kept.
    leaf->setText(L"  a < b && c > d  ");
    cXML* parent = doc.addChild("parent");
    // Text next to a child element must also survive the round trip.
    parent->setText(L"note & more");
    // The literal "&amp;" must come back as itself, not as a single ampersand.
    parent->addChild("kid")->setAttribute(L"v", L"&amp;");
    ASSERT_TRUE(doc.saveXml("out/saved.xml"));

    // Loading by name reads through the in-memory manager, where the save committed its bytes.
    cXML first("out/saved.xml");
    ASSERT_TRUE(first.lastError().empty()) << first.lastError();
    EXPECT_EQ(first.getAttribute(L"q"), doc.getAttribute(L"q"));
    iXML* node = nullptr;
    ASSERT_TRUE(first.getChild("leaf", node));
    EXPECT_EQ(node->valueWString(), L"  a < b && c > d  ");
    ASSERT_TRUE(first.getChild("parent", node));
    iXML* kid = nullptr;
    ASSERT_TRUE(node->getChild("kid", kid));
    EXPECT_EQ(kid->getAttribute(L"v"), L"&amp;");

    // Saving what was loaded gives the same bytes: no growing indentation.
    const std::string once = m_files->files["out/saved.xml"];
    ASSERT_TRUE(first.saveXml("out/saved.xml"));
    EXPECT_EQ(m_files->files["out/saved.xml"], once);
    cXML second("out/saved.xml");
    EXPECT_EQ(second.toXmlText(), once);

    ASSERT_TRUE(doc.saveBinary("out/saved.bin"));
    // The binary file loads by name like the text one.
    cXML binary("out/saved.bin");
    expectSameTree(doc, binary);
}

TEST_F(XmlFiles, SaveMakesTheCacheForgetTheFile)
{
    m_files->add("cfg.xml", "<r v=\"old\"/>");
    startResources();
    iXML* cached = m_resources->getXML("cfg.xml");
    cXML changed;
    changed.setAttribute(L"v", L"new");
    // Saving under a name in other letter case still makes the cache drop cfg.xml, so the next
    // getXML loads a new object with the new value.
    ASSERT_TRUE(changed.saveXml("CFG.xml"));
    iXML* fresh = m_resources->getXML("cfg.xml");
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(fresh->getAttribute(L"v"), L"new");
    delete cached; // forgotten by the cache, so it is ours
}

TEST_F(XmlFiles, MissingFileGivesAnEmptyDocument)
{
    // A missing file gives an empty document named after the path, not an exception.
    cXML doc("nowhere.xml");
    EXPECT_EQ(doc.getNamedCount(), 0u);
    EXPECT_EQ(doc.getName(), "nowhere.xml");
}

TEST(Xml, LongChildListsKeepNameThenDocumentOrder)
{
    // Long enough for the merging sort; names arrive out of order.
    std::string text = "<r>";
    const char* names[] = {"c", "b", "a"};
    for (int i = 0; i < 120; ++i)
        text += std::string("<") + names[i % 3] + " i=\"" + std::to_string(i) + "\"/>";
    text += "</r>";
    auto doc = parse(text);
    auto check = [](const iXML& node, const std::string& where) {
        ASSERT_EQ(node.getNamedCount(), 120u) << where;
        std::string previousName;
        int previousIndex = -1;
        iXML* child = nullptr;
        std::string name;
        for (size_t i = 0; node.getChildAt(i, child, &name); ++i) {
            // A child without i counts as -1.
            const int index = child->getAttribute(L"i").empty() ? -1 : std::stoi(toString(child->getAttribute(L"i")));
            ASSERT_GE(name, previousName) << where << " at " << i;
            if (name == previousName) {
                EXPECT_GT(index, previousIndex) << where << " at " << i;
            }
            previousName = name;
            previousIndex = index;
        }
    };
    check(*doc, "text");
    // The binary round trip must keep the same order.
    check(*parse(doc->toBinary()), "binary");

    // Added children go after those of their name.
    doc->addChild("b")->setAttribute(L"i", L"500");
    // The b children had i = 1, 4, ..., 118, which with the added one makes 41; the first stays
    // i=1 and the new one ends the list.
    Engine::XmlNodeList bs;
    ASSERT_EQ(doc->getChildren("b", bs), 41u);
    EXPECT_EQ(bs.back()->getAttribute(L"i"), L"500");
    EXPECT_EQ(bs.front()->getAttribute(L"i"), L"1");
}

TEST(Xml, CopyFindsChildrenOfElementsStillOpen)
{
    // When "a" starts, the root's children are still in document order (z, b, a).
    auto doc = parse("<r><z/><b k=\"1\"><m/></b><a copy=\"b\"/><c copy=\"a\" k=\"2\"/></r>");
    // c copies a, which itself copied b, so m reaches c through the chain while c's own k of 2
    // wins.
    iXML* a = nullptr;
    iXML* c = nullptr;
    ASSERT_TRUE(doc->getChild("a", a));
    ASSERT_TRUE(doc->getChild("c", c));
    EXPECT_EQ(a->getAttribute(L"k"), L"1");
    EXPECT_EQ(a->countNamed("m"), 1u);
    EXPECT_EQ(c->getAttribute(L"k"), L"2");
    EXPECT_EQ(c->countNamed("m"), 1u);
    EXPECT_EQ(childNames(*doc), (std::vector<std::string>{"a", "b", "c", "z"}));
}

TEST(Xml, HandedOutValuesAndNodesStayValid)
{
    auto doc = parse("<r a=\"1\"><p n=\"x\">text</p></r>");
    // These references stay bound to the stored strings: setting a value changes the same string,
    // and the map reference sees the added attribute.
    const std::wstring& value = doc->getAttribute(L"a");
    const Engine::XmlAttributes& attributes = doc->getAttributes();
    doc->setAttribute(L"a", L"a value longer than any small buffer");
    doc->setAttribute(L"b", L"2");
    EXPECT_EQ(value, L"a value longer than any small buffer");
    EXPECT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes.at(L"a"), value);

    iXML* p = nullptr;
    ASSERT_TRUE(doc->getChild("p", p));
    const std::wstring& text = p->valueWString();
    // setText exists only on cXML, hence the cast.
    static_cast<cXML*>(p)->setText(L"changed");
    EXPECT_EQ(text, L"changed");
    // Removed children leave the tree but live as long as the document.
    doc->clear();
    EXPECT_EQ(doc->getNamedCount(), 0u);
    // The removed child still answers as before.
    EXPECT_EQ(p->getAttribute(L"n"), L"x");
}

TEST(Xml, BinaryRepeatedAttributeKeepsTheFirst)
{
    auto wide = [](const std::string& s) {
        // Each string is written as a 32-bit little-endian length, then every ASCII character as a
        // 16-bit unit.
        std::string out(1, static_cast<char>(s.size()));
        out += std::string(3, '\0');
        for (char c : s)
            out += std::string(1, c) + '\0';
        return out;
    };
    const std::string zero(4, '\0');
    // Marker, two attributes both named "a", then two zero words that leave the node empty.
    const std::string binary = ">" + std::string("\x02\0\0\0", 4) + wide("a") + wide("1") + wide("a") + wide("2") +
                               zero + zero;
    auto doc = parse(binary);
    EXPECT_TRUE(doc->lastError().empty()) << doc->lastError();
    EXPECT_EQ(doc->getAttributeCount(), 1u);
    // The repeated name keeps the first value, 1.
    EXPECT_EQ(doc->getAttribute(L"a"), L"1");
}

TEST(Xml, ValuesAndNamesOfEveryLengthSurviveTheStore)
{
    // Values of growing length fill the store's blocks to every possible edge;
    // names share their first eight bytes or end at them.
    const char* names[] = {"a", "abcdefg", "abcdefgh", "abcdefghi", "abcdefghij", "abcdefgh"};
    // "abcdefgh" appears at positions 2 and 5 of names, so it gets 200 children and the other
    // names 100 each.
    std::string text = "<r>";
    std::vector<std::string> values;
    for (int i = 0; i < 600; ++i) {
        // Lengths run i*37 mod 3001, starting with an empty value at i = 0.
        values.push_back(std::string(static_cast<size_t>(i * 37 % 3001), static_cast<char>('a' + i % 26)));
        const std::string name = names[i % 6];
        // The empty e attribute and the trailing two-byte é test empty and multibyte values in the
        // store.
        text += "<" + name + " v=\"" + values.back() + "\" e=\"\">" + values.back() + "\xC3\xA9</" + name + ">";
    }
    text += "</r>";
    auto doc = parse(text);
    ASSERT_TRUE(doc->lastError().empty()) << doc->lastError();
    ASSERT_EQ(doc->getNamedCount(), 600u);
    for (const std::string name : {"a", "abcdefg", "abcdefgh", "abcdefghi", "abcdefghij"})
        EXPECT_EQ(doc->countNamed(name), name == "abcdefgh" ? 200u : 100u) << name;
    // Children of one name keep document order: count them back.
    std::vector<size_t> next(6, 0);
    for (int i = 0; i < 600; ++i) {
        Engine::XmlNodeList same;
        doc->getChildren(names[i % 6], same);
        // Position 5 repeats the name at position 2, so both share counter 2.
        const size_t k = static_cast<size_t>(i % 6 == 5 ? 2 : i % 6);
        // at() fails loudly if a name has fewer children than expected.
        const iXML* node = same.at(next[k]++);
        EXPECT_EQ(node->getAttribute(L"v"), toWString(values[static_cast<size_t>(i)])) << i;
        EXPECT_EQ(node->getAttribute(L"e"), L"") << i;
        EXPECT_EQ(node->valueWString(), toWString(values[static_cast<size_t>(i)]) + L"\u00e9") << i;
    }
}
