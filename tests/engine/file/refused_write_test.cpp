// Writes that the disk refuses: the old file stays whole, the writer hears
// "failed", and the player is to be told once.
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "common/refusing_disk.h"
#include "cryptfile.h"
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

// The player hears of a refused disk once per reason, whatever files it
// refuses, until a write works again: a step is a write's outcome, or a
// look for the notice (with the reasons the player knows of held back, as
// at the end of a mission).
TEST(WriteReport, TheFailureIsToldOncePerReasonUntilAWriteWorks)
{
    const std::string profiles = "/home/p/.local/share/Game/profiles/";
    const std::string save = profiles + "00000001.save";
    const std::string values = profiles + "00000001.xml";
    const std::string events = profiles + "00000001_event_storage.xml";
    const std::string list = profiles + "profiles.xml";
    const std::string settings = "/home/p/.local/share/Game/sys/settings.xml";
    struct sStep {
        const char* what;
        std::string path;  ///< empty: a look for the notice
        int error;
        bool newCauseOnly;
        eWriteFailure told;  ///< for a look: None when nothing is told
    };
    using enum eWriteFailure;
    const sStep steps[] = {
        {"nothing failed yet", "", 0, false, None},
        {"the profile is written", values, 0, false, None},
        {"wave 1: the save is refused", save, ENOSPC, false, None},
        {"", "", 0, true, DiskFull},
        {"told already", "", 0, false, None},
        {"wave 2: the save is refused again", save, ENOSPC, false, None},
        {"leaving the mission: the profile, written before, fails now", values, EDQUOT, false, None},
        {"a file written first now, failing for the same reason", events, ENOSPC, false, None},
        {"a player deleted: the list is refused", list, ENOSPC, false, None},
        {"a full disk is told once, whatever files it refuses", "", 0, false, None},
        {"the settings fail for another reason", settings, EROFS, false, None},
        {"a new reason is told even at the end of a mission", "", 0, true, NotWritable},
        {"the save fails for another reason than before", save, EIO, false, None},
        {"", "", 0, false, Other},
        {"a file that never failed is written: the disk takes writes again", profiles + "00000002.xml", 0, false, None},
        {"another file fails for the reason told", profiles + "00000002.save", ENOSPC, false, None},
        {"is news again", "", 0, false, DiskFull},
        {"a write that had failed works again", values, 0, false, None},
        {"the list, still refused, is news again", list, ENOSPC, false, None},
        {"", "", 0, true, DiskFull},
        {"everything is written again", save, 0, false, None},
        {"", values, 0, false, None},
        {"", events, 0, false, None},
        {"", list, 0, false, None},
        {"", profiles + "00000002.save", 0, false, None},
        {"", settings, 0, false, None},
        {"a failure the file's next write put right", save, ENOSPC, false, None},
        {"", save, 0, false, None},
        {"is not told", "", 0, false, None},
        {"once nothing fails, the reason is news again", values, ENOSPC, false, None},
        {"", "", 0, true, DiskFull},
    };
    resetWriteReports();
    for (const sStep& step : steps) {
        SCOPED_TRACE(std::string(step.what) + " " + step.path);
        if (!step.path.empty()) {
            reportFileWrite(step.path, step.error);
            continue;
        }
        sWriteFailure failure;
        ASSERT_EQ(takeUntoldWriteFailure(failure, step.newCauseOnly), step.told != None);
        EXPECT_EQ(failure.kind, step.told);
    }
    sWriteFailure failure;
    reportFileWrite(settings, EACCES);
    ASSERT_TRUE(takeUntoldWriteFailure(failure));
    EXPECT_EQ(failure.folder, "/home/p/.local/share/Game/sys/") << "the folder of the file that failed";
    EXPECT_EQ(failure.error, EACCES);
    resetWriteReports();
}

// A reason told stays told only while some file fails for it: a failing
// file that is removed (a mission's save when the mission ends, the files
// of a creation undone) fails no longer. A change the player asked for and
// the disk refused is told whatever was told before, and stays to be told
// even when a write works in between.
TEST(WriteReport, ARemovedFileFailsNoLongerAndARefusedChangeIsToldAgain)
{
    const std::string profiles = "/home/p/.local/share/Game/profiles/";
    const std::string save = profiles + "00000001.save";
    const std::string values = profiles + "00000001.xml";
    const std::string list = profiles + "profiles.xml";
    enum class eDo { Write, Remove, Retell, Look };
    struct sStep {
        const char* what;
        eDo action;
        std::string path;
        int error;
        eWriteFailure told;  ///< for a look or a retelling: None when there is nothing to tell
    };
    using enum eWriteFailure;
    const sStep steps[] = {
        {"nothing failed: nothing to tell again", eDo::Retell, "", 0, None},
        {"the mission's save is refused", eDo::Write, save, ENOSPC, None},
        {"", eDo::Look, "", 0, DiskFull},
        {"the values are refused while the save still fails", eDo::Write, values, ENOSPC, None},
        {"told already", eDo::Look, "", 0, None},
        {"the mission ends: its save is removed", eDo::Remove, save, 0, None},
        {"the values alone still fail for the reason told", eDo::Look, "", 0, None},
        {"the values are removed too", eDo::Remove, values, 0, None},
        {"the values are refused again", eDo::Write, values, ENOSPC, None},
        {"no file failed for the reason since: news", eDo::Look, "", 0, DiskFull},
        {"a player deleted: the list is refused", eDo::Write, list, ENOSPC, None},
        {"the list's reason was told", eDo::Look, "", 0, None},
        {"the player asked for it", eDo::Retell, "", 0, DiskFull},
        {"the list is written at the next save point", eDo::Write, list, 0, None},
        {"the refused deletion is told all the same", eDo::Look, "", 0, DiskFull},
        {"once", eDo::Look, "", 0, None},
    };
    resetWriteReports();
    for (const sStep& step : steps) {
        SCOPED_TRACE(std::string(step.what) + " " + step.path);
        sWriteFailure failure;
        switch (step.action) {
        case eDo::Write:
            reportFileWrite(step.path, step.error);
            break;
        case eDo::Remove:
            reportFileRemoved(step.path);
            break;
        case eDo::Retell:
            EXPECT_EQ(retellLastWriteFailure(), step.told != None);
            break;
        case eDo::Look:
            ASSERT_EQ(takeUntoldWriteFailure(failure), step.told != None);
            EXPECT_EQ(failure.kind, step.told);
            break;
        }
    }
    resetWriteReports();
}

// The disk refuses the mission's save and the player is told; the values,
// the list and the event store are written fine afterwards; a later refusal
// of the values is news.
TEST(WriteReport, ARefusalAfterWritesThatWorkedIsNews)
{
    const std::string profiles = "/home/p/.local/share/Game/profiles/";
    resetWriteReports();
    sWriteFailure failure;
    reportFileWrite(profiles + "00000001.save", ENOSPC);
    ASSERT_TRUE(takeUntoldWriteFailure(failure));
    for (const char* file : {"00000001.xml", "profiles.xml", "00000001_event_storage.xml"})
        reportFileWrite(profiles + file, 0);
    reportFileWrite(profiles + "00000001.xml", ENOSPC);
    EXPECT_TRUE(takeUntoldWriteFailure(failure, true));
    resetWriteReports();
}

// close(2) on Linux releases the descriptor even when it answers EINTR: a
// write that was synced is complete, and closing again could only fail or
// close another thread's file.
TEST(RefusedWrite, ACloseInterruptedAfterTheSyncCountsAsDone)
{
    cTempFolder tmp;
    const std::string path = tmp.str("save.bin");
    writeBytes(path, "old content");
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Close, EINTR);
        std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
        file->write("new", 3);
        EXPECT_TRUE(file->commit());
        EXPECT_EQ(cRefusingDisk::refused(), 1);
        sWriteFailure failure;
        EXPECT_FALSE(takeUntoldWriteFailure(failure)) << "nothing failed";
    }
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(filesIn(tmp.path()), 1u);
}

namespace {

std::string g_atFolderSync;

int seeFolderSync(cRealFile::eWriteStage stage, const std::string& target)
{
    if (stage != cRealFile::eWriteStage::SyncFolder)
        return 0;
    g_atFolderSync = readBytes(target);
    return EIO;
}

} // namespace

// The folder is synced once the new name is in place. When that sync fails
// the new file still stands and is what every read finds: the writer hears
// it was replaced, the player that the disk is failing.
TEST(RefusedWrite, TheFolderIsSyncedAfterTheRename)
{
    cTempFolder tmp;
    const std::string path = tmp.str("save.bin");
    writeBytes(path, "old content");
    resetWriteReports();
    cRealFile::setWriteFault(&seeFolderSync);
    std::unique_ptr<cRealFile> file(cRealFile::replaceFile(path));
    file->write("new", 3);
    const bool committed = file->commit();
    cRealFile::setWriteFault(nullptr);
    EXPECT_TRUE(committed);
    EXPECT_EQ(g_atFolderSync, "new") << "the rename came first";
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(filesIn(tmp.path()), 1u);
    sWriteFailure failure;
    ASSERT_TRUE(takeUntoldWriteFailure(failure));
    EXPECT_EQ(failure.error, EIO);
    resetWriteReports();
    EXPECT_EQ(syncFolderOf(path), 0) << "a real folder syncs";
}

namespace {

void writeValues(iFile& file, bool failHalfWay)
{
    file.write("<props>\n", 8);
    if (failHalfWay)
        throw std::runtime_error("a value cannot be composed");
    file.write("</props>", 8);
    file.commit();
}

} // namespace

// Only commit replaces the old file: a writer that throws between two writes
// destroys its stream while the stack unwinds, and what it wrote goes.
TEST(UncommittedWrite, AWriterThatThrowsHalfWayLeavesTheOldFileAndNoTemporary)
{
    const std::string old("\x9e\x5b\xc3\x2a old\0bytes", 14);
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        cTempFolder tmp;
        const std::string path = tmp.str("00000001.xml");
        writeBytes(path, old);
        const auto open = [&]() -> iFile* {
            cRealFile* file = cRealFile::replaceFile(path);
            return scrambled ? static_cast<iFile*>(new cCryptFile(file)) : file;
        };
        EXPECT_THROW(
            {
                std::unique_ptr<iFile> file(open());
                writeValues(*file, true);
            },
            std::runtime_error);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(filesIn(tmp.path()), 1u) << "the temporary file was left behind";
        {
            std::unique_ptr<iFile> file(open());
            file->write("half", 4);
            file->close();
        }
        EXPECT_EQ(readBytes(path), old) << "closed without commit";
        EXPECT_EQ(filesIn(tmp.path()), 1u);
        {
            std::unique_ptr<iFile> file(open());
            writeValues(*file, false);
        }
        EXPECT_NE(readBytes(path), old) << "committed";
        EXPECT_EQ(filesIn(tmp.path()), 1u);
    }
}
