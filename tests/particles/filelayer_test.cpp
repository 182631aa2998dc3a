/*
 * Checks the engine file layer that the particle kit reads through. A memory file reports short
 * reads and grows on write, and an archive on top of it throws CException when a read comes up
 * short. The archive writes strings with a length prefix. A CInFile is a window over part of
 * another file and clamps seeks to that window. Named files open only through the resolver set
 * with SetPfxFileResolver.
 */
#include <string>

#include <gtest/gtest.h>

#include "FileManager.h"
#include "pfx_fakes.h"

using Engine::CArchive;
using Engine::CException;
using Engine::CInFile;
using Engine::CMemoryFile;

TEST(KitFileLayer, ShortReadReturnsWhatIsThereAndTheArchiveThrows)
{
    const uint8_t three[3] = {1, 2, 3};
    CMemoryFile file(three, 3);
    uint8_t buffer[4];
    // Asking for 4 of 3 bytes returns the 3 there are; the next read, at the end, returns 0.
    EXPECT_EQ(file.Read(buffer, 4), 3);
    EXPECT_EQ(file.Read(buffer, 4), 0);

    // Rewind first, since the reads above left the position at the end.
    file.Seek(0, 0);
    CArchive archive(file, false);
    try {
        archive.ReadU32();
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_STREQ(e.GetMessage(), "Archive serialization error: Cannot read 4 bytes, 3 readed");
    }
}

TEST(KitFileLayer, WindowTakesTheRestAndClampsSeeks)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    CMemoryFile source(bytes.data(), 100);
    // Offset 10 with size −1 takes the rest, 100 − 10 = 90 bytes starting at source byte 10; a
    // seek to 200 stops at 90.
    CInFile window(source, 10, -1);
    EXPECT_EQ(window.GetSize(), 90);
    uint8_t b = 0;
    EXPECT_EQ(window.Read(&b, 1), 1);
    EXPECT_EQ(b, 10);
    window.Seek(200, 0);
    EXPECT_EQ(window.Tell(), 90);
    EXPECT_EQ(window.Read(&b, 1), 0);

    try {
        CInFile tooBig(source, 10, 91);
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_STREQ(e.GetMessage(), "CInFile : Requested size is invalid (90 < 91)");
    }
}

TEST(KitFileLayer, StringsRoundTripWithEveryLengthPrefix)
{
    // A 300-byte string is stored as 0xFF, then its length in two bytes low first, then the text:
    // 303 bytes.
    for (size_t length : {size_t{0}, size_t{254}, size_t{300}, size_t{65533}, size_t{70000}}) {
        CMemoryFile file;
        CArchive out(file, true);
        const std::string text(length, 'q');
        out.WriteString(PfxParticles::CPfxString(text.c_str()));
        if (length == 300) {
            ASSERT_EQ(file.GetSize(), 303);
            EXPECT_EQ(file.GetData()[0], 0xFF);
            EXPECT_EQ(file.GetData()[1] | file.GetData()[2] << 8, 300);
        }
        file.Seek(0, 0);
        CArchive in(file, false);
        // Starting from "old" shows ReadString replaces the content; the length-0 case must come
        // back empty.
        PfxParticles::CPfxString read("old");
        in.ReadString(read);
        EXPECT_EQ(std::string(read.c_str()), text);
        EXPECT_EQ(file.Tell(), file.GetSize());
    }
}

TEST(KitFileLayer, GrowableMemoryFileStartsAt128Bytes)
{
    CMemoryFile file;
    const uint8_t one = 7;
    EXPECT_EQ(file.Write(&one, 1), 1);
    EXPECT_EQ(file.GetCapacity(), 128);
    CMemoryFile hinted(100);
    EXPECT_EQ(hinted.GetCapacity(), 128);
}

TEST(KitFileLayer, NamedFilesResolveOnlyThroughTheResolver)
{
    Engine::CFile file;
    PfxParticles::SetPfxFileResolver(nullptr);
    EXPECT_FALSE(file.Open("fx/spark.pfx"));

    PfxTest::TableResolver resolver;
    resolver.files["fx/spark.pfx"] = {1, 2, 3, 4, 5};
    PfxParticles::SetPfxFileResolver(&resolver);
    // The backslash path reaches the resolver with forward slashes; a resolved file is read-only,
    // so Write returns 0.
    ASSERT_TRUE(file.Open("fx\\spark.pfx"));
    EXPECT_EQ(resolver.asked.back(), "fx/spark.pfx");
    EXPECT_EQ(file.GetSize(), 5);
    uint8_t b[8];
    EXPECT_EQ(file.Read(b, 8), 5);
    EXPECT_EQ(file.Write(b, 1), 0);
    file.Close();

    try {
        file.OpenOrThrow("missing.pfx");
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_STREQ(e.GetMessage(), "CFileManager::CFile::Open(...) : FAILED : Can't open file 'missing.pfx'");
    }
    // Clears the resolver so later tests do not open files through this table.
    PfxParticles::SetPfxFileResolver(nullptr);
}
