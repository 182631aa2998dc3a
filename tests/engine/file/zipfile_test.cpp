// Pack entries and the pack finder.
#include <map>
#include <memory>
#include <unzip.h>

#include "file/profiler.h"
#include "file/zipfile.h"
#include "file_test_support.h"
#include "platform/services.h"
#include "textconv.h"
#include "trace.h"

using namespace Engine;
using namespace filetest;

namespace {

// Each error box shown through the sink is recorded as "caption | text".
std::vector<std::string> g_boxes;

void recordBox(const std::string& caption, const std::string& text) { g_boxes.push_back(caption + " | " + text); }

/** Lists a pack through the pack finder. */
std::vector<sPackEntry> listPack(const std::string& path)
{
    std::vector<sPackEntry> out;
    unzFile archive = packFindOpen(path);
    if (archive == nullptr)
        return out;
    sPackEntry entry;
    for (bool more = packFindFirst(archive, entry); more; more = packFindNext(archive, entry))
        out.push_back(entry);
    packFindClose(archive);
    return out;
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pack holds a folder entry, a mixed-case path and an empty entry. Each entry's
        // recorded position lets a test open it directly, without searching by name.
        writePack(m_tmp.path() / "t.pack", {{"dir/", ""}, {"Dir/Data.bin", m_data}, {"empty.txt", ""}});
        for (const sPackEntry& entry : listPack(m_pack))
            m_positions[entry.name] = entry.position;
    }
    std::unique_ptr<cZipFile> openEntry(const std::string& name)
    {
        // at() throws std::out_of_range for a name SetUp did not list.
        return std::make_unique<cZipFile>(toWString(m_pack), name, m_positions.at(name));
    }

    cTempFolder m_tmp;
    // m_tmp is declared first, so it is already built when this initializer calls str().
    std::string m_pack = m_tmp.str("t.pack");
    std::string m_data = pattern(100);
    std::map<std::string, unz_file_pos> m_positions;
};

} // namespace

TEST_F(ZipFileTest, FinderListsEveryEntryAsStored)
{
    std::vector<std::string> names;
    for (const sPackEntry& entry : listPack(m_pack))
        names.push_back(entry.name);
    // Entries come back in stored order, with their case kept and the folder entry included.
    EXPECT_EQ(names, (std::vector<std::string>{"dir/", "Dir/Data.bin", "empty.txt"}));
}

TEST_F(ZipFileTest, ReadsWholeEntryThenNothing)
{
    auto file = openEntry("Dir/Data.bin");
    EXPECT_EQ(file->getSize(), 100);
    std::string buf(200, '\0');
    EXPECT_EQ(file->read(buf.data(), 100), 100);
    EXPECT_EQ(buf.substr(0, 100), m_data);
    EXPECT_EQ(file->read(buf.data(), 1), 0);
    // Writing to a pack entry answers 0.
    EXPECT_EQ(file->write("x", 1), 0);

    auto empty = openEntry("empty.txt");
    EXPECT_EQ(empty->getSize(), 0);
    EXPECT_EQ(empty->read(buf.data(), 10), 0);
}

TEST_F(ZipFileTest, SeeksForwardBackAndFromTheEnd)
{
    auto file = openEntry("Dir/Data.bin");
    char buf[10];
    EXPECT_EQ(file->seek(0, 2), 100);
    EXPECT_EQ(file->read(buf, 10), 0);
    // Offset 10 from the end of a 100-byte entry lands at 90.
    EXPECT_EQ(file->seek(10, 2), 90) << "a positive offset counts back from the end";
    ASSERT_EQ(file->read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), m_data.substr(90));
    EXPECT_EQ(file->seek(0, 0), 0);
    ASSERT_EQ(file->read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), m_data.substr(0, 10));
    // From 43 relative to the current position 10, the seek lands at 43.
    EXPECT_EQ(file->seek(33, 1), 43);
    ASSERT_EQ(file->read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), m_data.substr(43, 10));
    // The earlier read left the position at 53. An unknown origin ignores the offset of 5.
    EXPECT_EQ(file->seek(5, 9), 53) << "an unknown origin leaves the position";

    file->close();
    // Unlike a closed disk stream, a closed entry still reports its size, but reads answer 0.
    EXPECT_EQ(file->getSize(), 100);
    EXPECT_EQ(file->read(buf, 10), 0);
}

TEST_F(ZipFileTest, ReadCountsTheRequestedSize)
{
    auto file = openEntry("empty.txt");
    resetFileProfiler();
    char buf[100];
    EXPECT_EQ(file->read(buf, 100), 0);
    EXPECT_EQ(g_fileProfiler.readCount, 1u);
    // readSize counts the 100 bytes requested, although the empty entry gave none.
    EXPECT_EQ(g_fileProfiler.readSize, 100u);
}

TEST_F(ZipFileTest, OpenFailuresThrowTheirMessages)
{
    // Each open failure must throw a message and also leave the same text as the platform string.
    const auto expectThrow = [&](const std::string& pack, const std::string& expected) {
        try {
            cZipFile file(pack, "Dir/Data.bin", m_positions.at("Dir/Data.bin"));
            ADD_FAILURE() << "opened";
        } catch (const cString<std::string>& error) {
            EXPECT_EQ(error, expected);
            EXPECT_EQ(getPlatformString(), expected);
        }
    };
    expectThrow(m_tmp.str("missing.pack"), "Cant't open pack file '" + m_tmp.str("missing.pack") + "'");

    // The pack was replaced after it was listed: the recorded position is stale.
    writePack(m_tmp.path() / "t.pack", {{"x", "1"}});
    expectThrow(m_pack, "Cant't find file 'Dir/Data.bin' in the '" + m_pack + "' pack.");
}

TEST(PackFinder, RefusesWhatIsNotAZipArchive)
{
    cTempFolder tmp;
    writeBytes(tmp.path() / "bad.pack", "PK\3\4 this is not really a zip archive");
    EXPECT_EQ(packFindOpen(tmp.str("bad.pack")), nullptr);
    // Closing a null finder throws rather than being ignored.
    EXPECT_THROW(packFindClose(nullptr), cString<std::string>);
}

// The opener by path: a pack opens; one that cannot be opened is told in two
// boxes (the path, then the system's error number) and thrown as wide text.
TEST(PackOpener, OpensAPackOrSaysWhyNotInTwoBoxesAndThrows)
{
    cTempFolder tmp;
    // The non-ASCII name checks that the wide path converts back to the bytes on disk.
    const std::string good = tmp.str("Spiel-\xC3\xBC.pack");
    writePack(good, {{"a.txt", "1"}});
    writeBytes(tmp.path() / "bad.pack", "PK\3\4 this is not really a zip archive");
    // The sink captures boxes instead of showing them. It is cleared again at the end of the test.
    Platform::setErrorBoxSink(&recordBox);

    unzFile archive = openPack(toWString(good));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(unzGoToFirstFile(archive), UNZ_OK);
    unzClose(archive);
    EXPECT_TRUE(g_boxes.empty());

    const struct {
        std::string path;
        std::string number; // empty: any decimal number
    } refused[] = {{tmp.str("missing-\xC3\xBC.pack"), "2"}, {tmp.str("bad.pack"), ""}};
    for (const auto& c : refused) {
        g_boxes.clear();
        const std::string text = c.path + " is cannot be opened.";
        try {
            openPack(toWString(c.path));
            ADD_FAILURE() << "opened " << c.path;
        } catch (const wchar_t* thrown) {
            ASSERT_NE(thrown, nullptr);
            EXPECT_EQ(std::wstring(thrown), toWString(text));
        }
        ASSERT_EQ(g_boxes.size(), 2u) << c.path;
        EXPECT_EQ(g_boxes[0], text + " | " + text);
        // The number is the caption up to its first space. The second box carries it as both
        // caption and text.
        const std::string number = g_boxes[1].substr(0, g_boxes[1].find(' '));
        EXPECT_EQ(g_boxes[1], number + " | " + number);
        EXPECT_FALSE(number.empty());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
        if (!c.number.empty()) {
            EXPECT_EQ(number, c.number) << "ENOENT";
        }
    }
    Platform::setErrorBoxSink(nullptr);
    g_boxes.clear();
}
