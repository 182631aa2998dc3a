// Disk streams and the scrambled-file wrapper.
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <memory>

#include "cryptfile.h"
#include "file/profiler.h"
#include "file/realfile.h"
#include "file_test_support.h"
#include "textconv.h"
#include "trace.h"

using namespace Engine;
using namespace filetest;

namespace {

constexpr uint32_t kReadWrite = kFileRead | kFileWrite;

// Builds the payload a scrambled file is expected to hold: each byte is XORed with the four-byte
// key, cycled from payloadOffset, so byte 6 with offset 0 takes key[2]. Applying it twice gives
// the input back, which is why "zz" read from a signed plain file comes out as scrambled("zz").
std::string scrambled(const std::string& plain, size_t payloadOffset = 0)
{
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i)
        out += static_cast<char>(static_cast<uint8_t>(plain[i]) ^ cCryptFile::kKey[(payloadOffset + i) % 4]);
    return out;
}

// Kept as a string so expectations can be built as kSignature plus a payload. From the sizes
// checked below it is four bytes long.
const std::string kSignature(cCryptFile::kSignature.begin(), cCryptFile::kSignature.end());

} // namespace

TEST(RealFile, MissingFileThrowsUnlessCreatedOwnerOnly)
{
    cTempFolder tmp;
    const std::string path = tmp.str("new.bin");
    // Each failed open throws a cString whose text quotes the path. The wide constructor throws
    // the wide form of the same text.
    try {
        cRealFile file(path, kFileRead, kFileOpenExisting);
        FAIL() << "opened a missing file";
    } catch (const cString<std::string>& error) {
        EXPECT_EQ(error, "Can't open file \"" + path + "\".");
    }
    try {
        cRealFile file(toWString(path), kFileRead, kFileOpenExisting);
        FAIL() << "opened a missing file";
    } catch (const cString<std::wstring>& error) {
        EXPECT_EQ(error, L"Can't open file \"" + toWString(path) + L"\".");
    }

    // A folder opens for reading at the system's level, but is no file.
    const std::string folder = tmp.str("folder");
    // The folder is created fresh, so mkdir must succeed. If it fails, the test stops before the
    // throw checks, which would otherwise pass for the wrong reason.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_THROW(cRealFile(folder, kFileRead, kFileOpenExisting), cString<std::string>);
    EXPECT_THROW(cRealFile(toWString(folder), kFileRead, kFileOpenExisting), cString<std::wstring>);

    // kFileCreateAlways makes the missing file, so the same path that threw above now opens with
    // size 0.
    cRealFile created(path, kFileWrite, kFileCreateAlways);
    EXPECT_EQ(created.getSize(), 0);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits. 0600 leaves read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RealFile, SizeSeekAndReadAtTheEnd)
{
    cTempFolder tmp;
    writeBytes(tmp.str("f.bin"), "0123456789");
    cRealFile file(tmp.str("f.bin"), kFileRead, kFileOpenExisting);

    // Origins as this test uses them: 0 is the beginning, 1 the current position and 2 the end.
    // Each seek answers the new position.
    EXPECT_EQ(file.seek(3, 0), 3);
    EXPECT_EQ(file.getSize(), 10);
    // getSize must put the position back where it found it, here 3.
    EXPECT_EQ(file.seek(0, 1), 3) << "getSize moved the position";
    // An offset of -2 from the end of 10 bytes lands at 8.
    EXPECT_EQ(file.seek(-2, 2), 8);
    EXPECT_EQ(file.seek(0, 7), 0) << "an unknown origin counts from the beginning";

    char buf[16] = {};
    EXPECT_EQ(file.seek(6, 0), 6);
    // Only 4 of the 16 requested bytes remain after position 6, and the read answers the count it
    // got.
    EXPECT_EQ(file.read(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    // At the end a read answers 0 rather than failing.
    EXPECT_EQ(file.read(buf, sizeof buf), 0);
}

TEST(RealFile, ClosedStreamAnswersZeroAndZeroReadsAreCounted)
{
    cTempFolder tmp;
    writeBytes(tmp.str("f.bin"), "abc");
    cRealFile file(tmp.str("f.bin"), kFileRead, kFileOpenExisting);
    resetFileProfiler();
    char buf[4];
    // A zero-length read still counts as one read. readSize adds the bytes actually read (3 of the
    // 4 asked), unlike the pack entries, which count the size requested.
    EXPECT_EQ(file.read(buf, 0), 0);
    EXPECT_EQ(g_fileProfiler.readCount, 1u);
    EXPECT_EQ(file.read(buf, 4), 3);
    EXPECT_EQ(g_fileProfiler.readCount, 2u);
    EXPECT_EQ(g_fileProfiler.readSize, 3u);

    file.close();
    // A second close must do nothing. Afterwards every call answers 0.
    file.close();
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.seek(1, 0), 0);
    EXPECT_EQ(file.read(buf, 4), 0);
    EXPECT_EQ(file.write("x", 1), 0);
}

TEST(RealFile, ReplacingStreamKeepsTheOldFileUntilCommitted)
{
    cTempFolder tmp;
    const std::string path = tmp.str("save.bin");
    writeBytes(path, "old content");
    {
        std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
        EXPECT_EQ(file->write("new", 3), 3);
        // A crash here would leave the old file whole.
        EXPECT_EQ(readBytes(path), "old content");
        EXPECT_TRUE(file->commit());
    }
    EXPECT_EQ(readBytes(path), "new");
    // Exactly one entry in the folder shows the temporary file was renamed over the target rather
    // than left next to it.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp.path()))
        ++count;
    EXPECT_EQ(count, 1u) << "a temporary file was left behind";
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The committed file ends up owner-only, like a freshly created one.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RealFile, ReplacingStreamThatFailedToWriteKeepsTheOldFile)
{
    cTempFolder tmp;
    const std::string path = tmp.str("save.bin");
    writeBytes(path, "old content");
    // A file size limit stands in for a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the size limit fails instead of ending the process. The
    // limit is set only after both ASSERTs, so a failed ASSERT never leaves it in place.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // An 8-byte cap makes the 100-byte write below come up short.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int32_t written;
    {
        std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
        const std::string big(100, 'x');
        written = file->write(big.data(), 100);
    }
    // Limit and handler are restored before any expectation, so the rest of the run writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_LT(written, 100);
    EXPECT_EQ(readBytes(path), "old content");
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp.path()))
        ++count;
    EXPECT_EQ(count, 1u) << "the temporary file was left behind";
}

TEST(CryptFile, WritingIntoAnEmptyStreamScramblesIt)
{
    cTempFolder tmp;
    const std::string path = tmp.str("s.bin");
    {
        // Writing into an empty stream produces the signature followed by the scrambled payload.
        cCryptFile file(path, kReadWrite, kFileCreateAlways);
        EXPECT_EQ(file.write("abc", 3), 3);
    }
    EXPECT_EQ(readBytes(path), kSignature + scrambled("abc"));

    cCryptFile file(path, kFileRead, kFileOpenExisting);
    EXPECT_TRUE(file.isEncrypted());
    // The size is the payload alone, 3 bytes.
    EXPECT_EQ(file.getSize(), 3);
    EXPECT_EQ(file.seek(0, 1), 0);
    EXPECT_EQ(readRest(file), "abc");
    // 4 signature bytes plus 3 payload bytes give an end position of 7.
    EXPECT_EQ(file.seek(0, 2), 7) << "positions include the signature";
}

TEST(CryptFile, ReadsAtAnyOffsetAndInPieces)
{
    cTempFolder tmp;
    const std::string plain = pattern(23);
    writeBytes(tmp.str("s.bin"), kSignature + scrambled(plain));
    cCryptFile file(tmp.str("s.bin"), kFileRead, kFileOpenExisting);
    // Offsets that are not multiples of four check that the key phase follows the position. 22 is
    // the last byte.
    for (int32_t offset : {0, 1, 5, 6, 7, 13, 22}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(file.seek(4 + offset, 0), 4 + offset);
        EXPECT_EQ(readRest(file), plain.substr(static_cast<size_t>(offset)));
    }
    // Two halves: the second read continues the key where the first stopped.
    file.seek(0, 0);
    char first[5];
    // Five bytes end inside the second key cycle, so the next read has to start at key index 1.
    ASSERT_EQ(file.read(first, 5), 5);
    EXPECT_EQ(std::string(first, 5) + readRest(file), plain);
}

TEST(CryptFile, PlainAndShortFilesPassThrough)
{
    struct sCase {
        const char* what;
        std::string bytes;
        bool scrambledFormat;
        int32_t size;
        std::string content;
    };
    // Only a file that begins with the whole signature counts as scrambled. Anything shorter or
    // different is read raw, at its full size. A plain file that happens to start with the
    // signature is still taken as scrambled.
    const std::vector<sCase> cases = {
        {"empty", "", false, 0, ""},
        {"shorter than a signature", kSignature.substr(0, 3), false, 3, kSignature.substr(0, 3)},
        {"plain text", "<xml/>", false, 6, "<xml/>"},
        {"signature only", kSignature, true, 0, ""},
        {"plain bytes that happen to start with the signature", kSignature + "zz", true, 2, scrambled("zz")},
    };
    cTempFolder tmp;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tmp.str("p.bin"), c.bytes);
        cCryptFile file(tmp.str("p.bin"), kFileRead, kFileOpenExisting);
        EXPECT_EQ(file.isEncrypted(), c.scrambledFormat);
        EXPECT_EQ(file.getSize(), c.size);
        EXPECT_EQ(readRest(file), c.content);
    }
}

TEST(CryptFile, PlainFileWithContentStaysPlainUntilTruncated)
{
    cTempFolder tmp;
    const std::string path = tmp.str("p.txt");
    writeBytes(path, "hello");
    {
        // An existing plain file with content keeps being written plain. Only kFileCreateAlways at
        // 574 truncates it and starts the scrambled format.
        cCryptFile file(path, kReadWrite, kFileOpenExisting);
        file.seek(0, 2);
        EXPECT_EQ(file.write(" world", 6), 6);
    }
    EXPECT_EQ(readBytes(path), "hello world");
    {
        cCryptFile file(path, kReadWrite, kFileCreateAlways);
        EXPECT_EQ(file.write("hi", 2), 2);
    }
    EXPECT_EQ(readBytes(path), kSignature + scrambled("hi"));
}

TEST(CryptFile, AppendingToAScrambledFileContinuesTheKey)
{
    cTempFolder tmp;
    const std::string path = tmp.str("s.bin");
    const std::string plain = pattern(11);
    {
        cCryptFile file(path, kReadWrite, kFileCreateAlways);
        // Two writes of 5 and 6 bytes must match one scrambled run of 11. The zero-length write
        // adds nothing.
        EXPECT_EQ(file.write(plain.data(), 5), 5);
        EXPECT_EQ(file.write(plain.data() + 5, 6), 6);
        EXPECT_EQ(file.write("", 0), 0);
    }
    EXPECT_EQ(readBytes(path), kSignature + scrambled(plain));
}

TEST(CryptFile, ClosedWrapperAnswersZero)
{
    cTempFolder tmp;
    writeBytes(tmp.str("s.bin"), kSignature + scrambled("abc"));
    cCryptFile file(tmp.str("s.bin"), kFileRead, kFileOpenExisting);
    file.close();
    char buf[4];
    // Once closed, the wrapper no longer reports the scrambled format, and every call answers 0.
    EXPECT_FALSE(file.isEncrypted());
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.seek(1, 0), 0);
    EXPECT_EQ(file.read(buf, 4), 0);
    EXPECT_EQ(file.write("x", 1), 0);
}
