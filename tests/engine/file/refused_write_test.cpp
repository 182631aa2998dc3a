// Writes that the disk refuses: the old file stays whole, the writer hears
// "failed", and the player is to be told once.
#include <cerrno>
#include <memory>

#include "common/refusing_disk.h"
#include "file/realfile.h"
#include "file_test_support.h"
#include "trace.h"
#include "writereport.h"

using namespace Engine;
using namespace filetest;
using testing_io::cRefusingDisk;

namespace {

size_t filesIn(const fs::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(RefusedWrite, EveryStageKeepsTheOldFileAndAnswersFailed)
{
    struct sCase {
        cRefusingDisk::eStage stage;
        int error;
        eWriteFailure kind;
    };
    const sCase cases[] = {
        {cRefusingDisk::eStage::Open, EROFS, eWriteFailure::NotWritable},
        {cRefusingDisk::eStage::Write, ENOSPC, eWriteFailure::DiskFull},
        {cRefusingDisk::eStage::Sync, EDQUOT, eWriteFailure::DiskFull},
        {cRefusingDisk::eStage::Rename, EIO, eWriteFailure::Other},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing_io::stageName(c.stage));
        cTempFolder tmp;
        const std::string path = tmp.str("save.bin");
        writeBytes(path, "old content");
        {
            cRefusingDisk disk(c.stage, c.error);
            if (c.stage == cRefusingDisk::eStage::Open) {
                EXPECT_THROW(cRealFile::replaceFile(path), cString<std::string>);
            } else {
                std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
                file->write("new", 3);
                EXPECT_FALSE(file->commit());
                EXPECT_FALSE(file->commit()) << "asked again, the answer stays";
            }
            EXPECT_EQ(readBytes(path), "old content");
            EXPECT_EQ(filesIn(tmp.path()), 1u) << "the temporary file was left behind";
            sWriteFailure failure;
            ASSERT_TRUE(takeUntoldWriteFailure(failure));
            EXPECT_EQ(failure.kind, c.kind);
            EXPECT_EQ(failure.error, c.error);
            EXPECT_EQ(failure.folder, (tmp.path() / "").string());
        }
        // Space is back: the next write replaces the file.
        std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
        file->write("new", 3);
        EXPECT_TRUE(file->commit());
        EXPECT_EQ(readBytes(path), "new");
    }
}

TEST(RefusedWrite, APlainStreamAnswersWhetherEveryWriteWasWhole)
{
    cTempFolder tmp;
    const std::string path = tmp.str("log.txt");
    cRealFile file(path, kFileRead | kFileWrite, kFileCreateAlways);
    file.write("abc", 3);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(readBytes(path), "abc");
}

TEST(WriteReport, TheFailureIsToldOnceUntilAWriteSucceedsAndAnotherFails)
{
    resetWriteReports();
    sWriteFailure failure;
    EXPECT_FALSE(takeUntoldWriteFailure(failure)) << "nothing failed yet";
    reportFileWrite("/home/p/.local/share/Game/profiles/a.xml", ENOSPC);
    reportFileWrite("/home/p/.local/share/Game/sys/settings.xml", EROFS);
    ASSERT_TRUE(takeUntoldWriteFailure(failure));
    EXPECT_EQ(failure.kind, eWriteFailure::DiskFull) << "the first failure is the one told";
    EXPECT_EQ(failure.folder, "/home/p/.local/share/Game/profiles/");
    reportFileWrite("/home/p/.local/share/Game/profiles/a.xml", ENOSPC);
    EXPECT_FALSE(takeUntoldWriteFailure(failure)) << "told already";
    reportFileWrite("/home/p/.local/share/Game/profiles/a.xml", 0);
    EXPECT_FALSE(takeUntoldWriteFailure(failure)) << "a success tells nothing";
    reportFileWrite("/home/p/.local/share/Game/sys/settings.xml", EACCES);
    ASSERT_TRUE(takeUntoldWriteFailure(failure)) << "a new failure after a success";
    EXPECT_EQ(failure.kind, eWriteFailure::NotWritable);
    EXPECT_EQ(failure.folder, "/home/p/.local/share/Game/sys/");
    resetWriteReports();
}
