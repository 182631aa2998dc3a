/*
 * Checks how cStringManager answers lookups from the strings table and how, with dumping on, it
 * records the keys it found no translation for. Each test writes the constants, and optionally the
 * table, through the fixture. start() is then called, and only after it are cConstants and the
 * string manager built, in that order. The dump is written when the manager is destroyed, so tests
 * reset m_strings before they inspect the dump file. TearDown undoes the objects in reverse order
 * of building.
 */
#include "config/cstringmanager.h"

#include <memory>
#include <string>
#include <vector>

#include "config/cconstants.h"
#include "config_fixture.h"
#include "file.h"

using namespace Engine;
using namespace configtest;

namespace {

// Two entries share the key Quit, so a lookup shows which entry wins. Blank has no translation
// element, and a lookup answers it with an empty string.
const std::string kTable = "<Strings>"
                           "<s><text>Play</text><translation>Jouer</translation></s>"
                           "<s><text>Quit</text><translation>Sortir</translation></s>"
                           "<s><text>Quit</text><translation>Quitter</translation></s>"
                           "<s><text>Blank</text></s>"
                           "</Strings>";

class StringsTest : public ConfigTest {
protected:
    // dump sets DumpStrings to 1 or 0; table false leaves sys/strings.xml unwritten, so the
    // manager starts with no table at all.
    void startWith(bool dump, bool table = true)
    {
        writeData("sys/constants.xml", std::string("<c><game app_directory=\"") + kApp + "\" DumpStrings=\"" +
                                           (dump ? "1" : "0") + "\"/></c>");
        if (table)
            writeData("sys/strings.xml", kTable);
        start();
        // Built after start() and before the string manager, whose isDumpEnabled follows the
        // DumpStrings value written above.
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_strings = std::make_unique<cStringManager>();
    }
    void TearDown() override
    {
        // Strings go before constants, and both go before the base fixture tears down what start()
        // brought up.
        m_strings.reset();
        m_constants.reset();
        ConfigTest::TearDown();
    }
    // Raw bytes from the per-user folder, still scrambled, compared against scramble() of the
    // expected text.
    std::string dumpFile() { return readBytes(userPath(cStringManager::kDumpFile)); }
    /** The dump as the file manager reads it back. */
    std::string dumpRead()
    {
        // A name the index does not know gives a marker instead of an open attempt, so a failing
        // comparison shows which step went wrong.
        if (!m_files->isIndexed(cStringManager::kDumpFile))
            return "<not indexed>";
        uint32_t access = kFileRead;
        std::unique_ptr<iFile> file(m_files->open(cStringManager::kDumpFile, access));
        if (!file)
            return "<not opened>";
        std::string bytes(file->getSize(), '\0');
        // Shrunk to the count read() reports, so a short read yields fewer bytes rather than
        // trailing zeros.
        bytes.resize(file->read(bytes.data(), static_cast<uint32_t>(bytes.size())));
        return bytes;
    }

    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cStringManager> m_strings;
};

TEST_F(StringsTest, LookupWithoutDumping)
{
    startWith(false);
    EXPECT_FALSE(m_strings->isDumpEnabled());
    EXPECT_EQ(m_strings->getString(L"Play"), L"Jouer");
    EXPECT_EQ(m_strings->getString(L"Quit"), L"Quitter"); // the later entry wins
    EXPECT_EQ(m_strings->getString(L"Blank"), L"");
    // The reference is kept across the next miss to show that missed keys share one answer object:
    // after looking up two, first reads two.
    const std::wstring& first = m_strings->getString(L"one");
    EXPECT_EQ(first, L"one");
    m_strings->getString(L"two");
    EXPECT_EQ(first, L"two"); // one shared answer for missing keys
    const std::wstring empty;
    // An empty key is answered with the caller's own object, the same address.
    EXPECT_EQ(&m_strings->getString(empty), &empty);
    m_strings.reset();
    // With dumping off, destroying the manager writes no file.
    EXPECT_FALSE(fs::exists(userPath(cStringManager::kDumpFile)));
}

// The dump is written as every new file of the per-user folder is: scrambled,
// through the file manager, which then reads it back as the plain text.
TEST_F(StringsTest, DumpingFlagsMissingKeysAndStoresThemAsEveryWrittenFile)
{
    startWith(true);
    EXPECT_TRUE(m_strings->isDumpEnabled());
    EXPECT_EQ(m_strings->getString(L"Play"), L"Jouer");
    // With dumping on, a missing key comes back behind seven exclamation marks; b asked twice is
    // still listed once in the dump.
    EXPECT_EQ(m_strings->getString(L"b"), L"!!!!!!!b");
    EXPECT_EQ(m_strings->getString(L"a<&"), L"!!!!!!!a<&");
    EXPECT_EQ(m_strings->getString(L"b"), L"!!!!!!!b");
    const std::wstring empty;
    EXPECT_EQ(&m_strings->getString(empty), &empty);
    m_strings.reset();
    // The expected dump lists a<& before b although b was asked first, gives each key itself as
    // translation, escapes < and & and leaves out both the found Play and the empty key.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>"
                             "<s>\n<text>a&lt;&amp;</text>\n<translation>a&lt;&amp;</translation>\n</s>"
                             "<s>\n<text>b</text>\n<translation>b</translation>\n</s></Strings>";
    // On disk the UTF-16 text is scrambled, while dumpRead shows the file manager handing back the
    // unscrambled text.
    EXPECT_EQ(dumpFile(), scramble(utf16(text, false)));
    EXPECT_EQ(dumpRead(), utf16(text, false));
    std::vector<std::string> userFiles;
    // The dump is the only entry in the per-user folder, so no temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(userPath("")))
        userFiles.push_back(entry.path().filename().string());
    EXPECT_EQ(userFiles, std::vector<std::string>{cStringManager::kDumpFile}) << "no temporary file left";
}

TEST_F(StringsTest, NoTableAnswersKeysAndAnEmptyDumpIsStillWritten)
{
    // Play is looked up before dumping is switched on, so it is not recorded, and the dump written
    // at destruction holds an empty Strings element.
    startWith(false, false);
    EXPECT_EQ(m_strings->getString(L"Play"), L"Play");
    m_strings->setDumpEnabled(true);
    m_strings.reset();
    const std::string empty = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings></Strings>", false);
    EXPECT_EQ(dumpFile(), scramble(empty));
    EXPECT_EQ(dumpRead(), empty);
}

} // namespace
