/*
 * Tests the byte layouts and failure results of writeTextFile, and formatMinutesSeconds.
 * cFakeFiles is a file manager whose openForWrite hands out a cRecorder wrapping a cMemFile. The
 * recorder's commit copies its bytes into the written map under the file name, so tests see only
 * committed files. Setting refuse makes openForWrite return null, and the other members answer
 * empty or false.
 */
#include "textutil.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "filemanager.h"
#include "memfile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Hands out streams that copy their bytes into a map when committed.
class cFakeFiles final : public Engine::iFileManager {
public:
    std::map<std::string, Bytes> written;
    bool refuse = false;

    Engine::iFile* openForWrite(const std::string& name, bool truncate) override
    {
        // Every text file write is expected to ask for truncation.
        EXPECT_TRUE(truncate);
        return refuse ? nullptr : new cRecorder(*this, name);
    }

    const std::wstring& getDataDir() const override { return m_dir; }
    const std::wstring& getUserDir() const override { return m_dir; }
    bool fileExists(const std::wstring&) override { return false; }
    void listFiles(const std::wstring&, std::vector<std::wstring>&, bool) override {}
    void moveFile(const std::wstring&, const std::wstring&) override {}
    Engine::iFile* open(const std::string&, uint32_t&) override { return nullptr; }
    bool deleteUserFile(const std::string&) override { return false; }
    bool isIndexed(const std::string&) override { return false; }
    bool fileExistsA(const std::string&) override { return false; }
    bool isUserFile(const std::string&) override { return false; }
    void listIndexed(const std::string&, std::vector<std::string>&, bool) override {}
    void listUserFolder(const std::string&, std::vector<std::string>&) override {}
    void moveFileA(const std::string&, const std::string&) override {}

private:
    class cRecorder final : public Engine::iFile {
    public:
        cRecorder(cFakeFiles& owner, std::string name) : m_owner(owner), m_name(std::move(name)) {}
        bool commit() override
        {
            m_owner.written[m_name] = m_file.bytes();
            return true;
        }
        int32_t getSize() override { return m_file.getSize(); }
        int32_t seek(int32_t o, uint32_t w) override { return m_file.seek(o, w); }
        int32_t read(void* b, uint32_t c) override { return m_file.read(b, c); }
        int32_t write(const void* b, uint32_t c) override { return m_file.write(b, c); }
        void close() override {}

    private:
        cFakeFiles& m_owner;
        std::string m_name;
        test::cMemFile m_file;
    };

    std::wstring m_dir;
};

TEST(TextFile, NarrowAndWideLayouts)
{
    cFakeFiles files;
    // The forms with no manager argument write through the cFakeFiles that exists at the time, as
    // its map shows below. Narrow text is written as is. Wide text gets the FF FE mark followed by
    // UTF-16LE units, so "A" takes 4 bytes and U+1F600, a surrogate pair, takes 6.
    EXPECT_EQ(Engine::writeTextFile("a.txt", std::string("A")), 1u);
    EXPECT_EQ(Engine::writeTextFile("w.txt", std::wstring(L"A")), 4u);
    EXPECT_EQ(Engine::writeTextFile(files, "e.txt", std::wstring(L"\U0001F600")), 6u);
    EXPECT_EQ(files.written["a.txt"], Bytes{0x41});
    EXPECT_EQ(files.written["w.txt"], (Bytes{0xFF, 0xFE, 0x41, 0x00}));
    EXPECT_EQ(files.written["e.txt"], (Bytes{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}));
}

TEST(TextFile, NothingToWriteWith)
{
    EXPECT_EQ(Engine::writeTextFile("a.txt", std::string("A")), 0u); // no file manager
    cFakeFiles files;
    // A refused open returns 0, and nothing reaches the map.
    files.refuse = true;
    EXPECT_EQ(Engine::writeTextFile("a.txt", std::wstring(L"A")), 0u);
    EXPECT_TRUE(files.written.empty());
}

TEST(MinutesSeconds, Formats)
{
    struct Case {
        uint32_t seconds;
        const wchar_t* text;
    };
    // Minutes are not capped: 7500 s is 125:00, and 4294967295 s is 71582788 × 60 + 15.
    const Case cases[] = {{0, L"00:00"}, {9, L"00:09"}, {61, L"01:01"}, {600, L"10:00"}, {7500, L"125:00"},
                          {4294967295u, L"71582788:15"}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine::formatMinutesSeconds(c.seconds), c.text) << c.seconds;

    // Float seconds are truncated and negatives give zero. 1e20 is held to 2147483647 s, which is
    // 35791394 × 60 + 7.
    EXPECT_EQ(Engine::formatMinutesSeconds(59.9f), L"00:59");
    EXPECT_EQ(Engine::formatMinutesSeconds(125.5f), L"02:05");
    EXPECT_EQ(Engine::formatMinutesSeconds(-3.5f), L"00:00");
    EXPECT_EQ(Engine::formatMinutesSeconds(1e20f), L"35791394:07");
}

} // namespace
