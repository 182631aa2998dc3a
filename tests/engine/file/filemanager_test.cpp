// The file manager over a temporary data folder and per-user folder.
#include <sys/stat.h>

#include <memory>

#include "common/refusing_disk.h"
#include "cryptfile.h"
#include "file/cfilemanager.h"
#include "file/filenames.h"
#include "file/profiler.h"
#include "file_test_support.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"

using namespace Engine;
using namespace filetest;

namespace {

// Each test gets a fresh tree: GameBase/data as the data folder and xdg as XDG_DATA_HOME, so the
// per-user folder resolves to xdg/BraxTest through app_directory.
class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous value is kept so TearDown can put it back, or unset the variable when there
        // was none.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = old;
        fs::create_directories(m_xdg);
        setenv("XDG_DATA_HOME", m_xdg.c_str(), 1);
        // Default constants every start() reads; tests that probe the constants overwrite them.
        writeConstants(R"(<constants><graphics/><game app_directory="BraxTest"/></constants>)");
    }
    void TearDown() override
    {
        // The manager goes first, before the environment is restored and before m_tmp removes the
        // tree.
        m_fm.reset();
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    }

    void writeConstants(const std::string& xml) { writeBytes(m_data / "sys/constants.xml", xml); }

    cFileManager& start()
    {
        // The old manager is destroyed before the new one scans, so tests can change the disk and
        // start again.
        m_fm.reset();
        m_fm = std::make_unique<cFileManager>(toWString(m_base.string()), "PACK");
        return *m_fm;
    }

    std::string read(const std::string& name)
    {
        uint32_t access = kFileRead;
        std::unique_ptr<iFile> file(m_fm->open(name, access));
        // A missing file gives a marker text instead of failing, so absence compares like content.
        return file ? readRest(*file) : "<not found>";
    }

    void write(const std::string& name, const std::string& content)
    {
        // With true the bytes are stored scrambled, and they only reach the name at commit().
        std::unique_ptr<iFile> file(m_fm->openForWrite(name, true));
        ASSERT_EQ(file->write(content.data(), static_cast<uint32_t>(content.size())),
                  static_cast<int32_t>(content.size()));
        ASSERT_TRUE(file->commit());
    }

    static unsigned modeOf(const fs::path& path)
    {
        struct stat st{};
        // Permission bits only; 0 when stat fails.
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    cTempFolder m_tmp;
    fs::path m_base = m_tmp.path() / "GameBase";  // upper case on purpose: the folder keeps its spelling
    fs::path m_data = m_base / "data";
    fs::path m_xdg = m_tmp.path() / "xdg";
    fs::path m_user = m_xdg / "BraxTest";
    std::string m_oldXdg;
    std::unique_ptr<cFileManager> m_fm;
};

} // namespace

TEST_F(FileManagerTest, PrecedenceChainEachRemovalExposesTheNext)
{
    writeBytes(m_data / "Game/Thing.txt", "data loose");
    // Names inside the packs differ only in case from the loose file and still match the same
    // entry.
    writePack(m_data / "a.pack", {{"game/thing.txt", "data pack a"}});
    writePack(m_data / "b.pack", {{"GAME/THING.TXT", "data pack b"}});
    writePack(m_user / "u1.pack", {{"game/thing.txt", "user pack 1"}});
    writePack(m_user / "u2.pack", {{"Game/Thing.txt", "user pack 2"}});
    writeBytes(m_user / "game/thing.txt", "user loose");

    start();
    EXPECT_EQ(read("game/thing.txt"), "user loose");
    EXPECT_TRUE(m_fm->isUserFile("game/thing.txt"));
    // Deleting the loose user copy at once exposes the next source, without a restart.
    ASSERT_TRUE(m_fm->deleteUserFile("game/thing.txt"));
    EXPECT_FALSE(m_fm->isUserFile("game/thing.txt"));
    EXPECT_EQ(read("game/thing.txt"), "user pack 2");

    // Order from top down: user loose, user pack 2, user pack 1, data pack b, data pack a, data
    // loose; each step removes the current winner and rebuilds the manager.
    const std::vector<std::pair<fs::path, std::string>> chain = {
        {m_user / "u2.pack", "user pack 1"},
        {m_user / "u1.pack", "data pack b"},
        {m_data / "b.pack", "data pack a"},
        {m_data / "a.pack", "data loose"},
    };
    for (const auto& [removed, exposed] : chain) {
        SCOPED_TRACE(removed.filename().string());
        fs::remove(removed);
        start();
        EXPECT_EQ(read("game/thing.txt"), exposed);
    }
}

TEST_F(FileManagerTest, LookupIgnoresCaseButBackslashesOnlyWhenWriting)
{
    writeBytes(m_data / "Sys/Mixed.TXT", "mixed");
    start();
    EXPECT_NE(read("Sys/Constants.XML").find("BraxTest"), std::string::npos);
    EXPECT_EQ(read("sys/mixed.txt"), "mixed");
    // A backslash is no separator when reading, so this name is not found.
    EXPECT_EQ(read("sys\\constants.xml"), "<not found>");

    write("Saves\\Slot.DAT", "slot");
    // Writing turns the backslash into a slash and lower-cases the name on disk.
    EXPECT_TRUE(fs::exists(m_user / "saves/slot.dat"));
    EXPECT_TRUE(m_fm->isUserFile("saves/slot.dat"));
    EXPECT_EQ(read("SAVES/slot.dat"), "slot");
}

TEST_F(FileManagerTest, WrittenFilesAreScrambledOwnerOnlyAndShadowData)
{
    writeBytes(m_data / "sys/settings.xml", "<main/>");
    start();
    write("sys/settings.xml", "<mine/>");

    const std::string raw = readBytes(m_user / "sys/settings.xml");
    // 4 signature bytes plus one byte per content byte: 4 + 7 for <mine/>.
    ASSERT_EQ(raw.size(), 4u + 7u);
    EXPECT_EQ(raw.substr(0, 4), std::string(cCryptFile::kSignature.begin(), cCryptFile::kSignature.end()));
    // The first content byte is '<' XORed with the key's first byte.
    EXPECT_EQ(static_cast<uint8_t>(raw[4]), static_cast<uint8_t>('<' ^ cCryptFile::kKey[0]));
    // The file is owner read/write only, and each folder created for it is owner-only too.
    EXPECT_EQ(modeOf(m_user / "sys/settings.xml"), 0600u);
    EXPECT_EQ(modeOf(m_user / "sys"), 0700u);
    EXPECT_EQ(modeOf(m_user), 0700u);

    EXPECT_EQ(read("sys/settings.xml"), "<mine/>");
    ASSERT_TRUE(m_fm->deleteUserFile("sys/settings.xml"));
    // With the per-user copy gone, the data folder's file answers again.
    EXPECT_EQ(read("sys/settings.xml"), "<main/>");
    EXPECT_FALSE(m_fm->deleteUserFile("sys/settings.xml")) << "no per-user copy is left to delete";
}

TEST_F(FileManagerTest, RewriteReplacesTheOldFileOnlyWhenCommitted)
{
    start();
    write("profiles/p.xml", "first");
    {
        std::unique_ptr<iFile> file(m_fm->openForWrite("profiles/p.xml", true));
        ASSERT_EQ(file->write("second", 6), 6);
        // Until commit, reads still find the old content.
        EXPECT_EQ(read("profiles/p.xml"), "first");
        EXPECT_TRUE(file->commit());
    }
    EXPECT_EQ(read("profiles/p.xml"), "second");
}

// The index shows what the disk holds: a first write the disk refused lists
// nothing, a refused rewrite leaves the old file found.
TEST_F(FileManagerTest, AWrittenFileIsIndexedOnlyOnceItIsOnDisk)
{
    writeBytes(m_data / "profiles/shadowed.xml", "data copy");
    start();
    for (const char* name : {"profiles/new.save", "profiles/shadowed.xml"}) {
        SCOPED_TRACE(name);
        const std::string before = read(name);
        {
            // While disk is in scope, commit() fails for both names.
            testing_io::cRefusingDisk disk(testing_io::cRefusingDisk::eStage::Rename);
            std::unique_ptr<iFile> file(m_fm->openForWrite(name, true));
            file->write("mine", 4);
            EXPECT_FALSE(file->commit());
        }
        // A failed first write lists nothing, and the shadowed name still reads the data copy.
        EXPECT_FALSE(m_fm->isUserFile(name));
        EXPECT_EQ(read(name), before);
        EXPECT_FALSE(fs::exists(m_user / name));
        // The same write without the refusal succeeds and is indexed at once.
        std::unique_ptr<iFile> file(m_fm->openForWrite(name, true));
        file->write("mine", 4);
        EXPECT_TRUE(file->commit());
        EXPECT_TRUE(m_fm->isUserFile(name));
        EXPECT_EQ(read(name), "mine");
    }
    {
        testing_io::cRefusingDisk disk(testing_io::cRefusingDisk::eStage::Write);
        std::unique_ptr<iFile> file(m_fm->openForWrite("profiles/new.save", true));
        // Refusal at the Write stage makes write() come back short, and commit fails with it.
        EXPECT_LT(file->write("other", 5), 5);
        EXPECT_FALSE(file->commit());
    }
    EXPECT_EQ(read("profiles/new.save"), "mine") << "a refused rewrite keeps the old file found";
    // A stream that outlives its manager leaves the next one's index alone.
    std::unique_ptr<iFile> late(m_fm->openForWrite("late.txt", true));
    start();
    late->write("x", 1);
    EXPECT_TRUE(late->commit());
    EXPECT_FALSE(m_fm->isIndexed("late.txt"));
}

TEST_F(FileManagerTest, PlainWriteStoresTheBytesAsWrittenThroughATemporaryFile)
{
    start();
    write("settings.xml.broken", "scrambled before");
    {
        // The mixed-case name is stored lower-cased like any other write.
        std::unique_ptr<iFile> file(m_fm->openForWritePlain("Settings.xml.broken"));
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->write("<readable/>", 11), 11);
        // The earlier scrambled file stays readable until commit.
        EXPECT_EQ(read("settings.xml.broken"), "scrambled before");
        EXPECT_TRUE(file->commit());
    }
    EXPECT_EQ(readBytes(m_user / "settings.xml.broken"), "<readable/>");
    EXPECT_EQ(modeOf(m_user / "settings.xml.broken"), 0600u);
    EXPECT_EQ(read("SETTINGS.XML.BROKEN"), "<readable/>");
    // A name leading out of the per-user folder throws cString<std::string>.
    EXPECT_THROW(m_fm->openForWritePlain("../outside.xml"), cString<std::string>);
}

TEST_F(FileManagerTest, PlainUserFileStaysPlainWhenWrittenInto)
{
    writeBytes(m_user / "notes.txt", "plain");
    start();
    {
        std::unique_ptr<iFile> file(m_fm->openForWrite("notes.txt", false));
        // seek(0, 2) moves to the end, so the write appends to the plain bytes.
        file->seek(0, 2);
        ASSERT_EQ(file->write("+more", 5), 5);
    }
    // Nothing was committed: leaving the scope alone left the appended bytes on disk, unscrambled.
    EXPECT_EQ(readBytes(m_user / "notes.txt"), "plain+more");
    // With false, a file that does not exist throws, as cString<std::wstring> rather than the
    // narrow type the name checks use.
    EXPECT_THROW(m_fm->openForWrite("missing.txt", false), cString<std::wstring>);
}

TEST_F(FileManagerTest, UnsafeNamesAreRefused)
{
    // victim.txt lies outside both the data and per-user folders.
    writeBytes(m_tmp.path() / "victim.txt", "keep me");
    writeBytes(m_data / "a/b.txt", "b");
    start();
    // Parent steps with either separator, absolute paths, the empty name and ..; the NUL name
    // would reach the existing a/b.txt if it were cut at the NUL.
    const std::vector<std::string> names = {
        "../../victim.txt", "..\\..\\victim.txt", "a/../../../victim.txt", m_tmp.str("victim.txt"),
        "/etc/passwd", std::string("a/b.txt\0.png", 12), "", "..",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read(name), "<not found>");
        EXPECT_THROW(m_fm->openForWrite(name, true), cString<std::string>);
        EXPECT_FALSE(m_fm->deleteUserFile(name));
    }
    EXPECT_EQ(readBytes(m_tmp.path() / "victim.txt"), "keep me");
    EXPECT_EQ(read("a/b.txt"), "b") << "a dotted name that is not '..' stays usable";
}

TEST_F(FileManagerTest, CorruptUserPackIsSkipped)
{
    // Zip header bytes with nothing valid after them: starting does not fail, and the good pack
    // still serves.
    writeBytes(m_user / "broken.pack", "PK\3\4 truncated archive");
    writePack(m_user / "good.pack", {{"x.txt", "from the good pack"}});
    start();
    EXPECT_EQ(read("x.txt"), "from the good pack");
}

TEST_F(FileManagerTest, IndexSkipsFoldersHiddenNamesAndPackFiles)
{
    writePack(m_data / "data.pack", {{"folder/", ""}, {"folder/In.txt", "in"}});
    writeBytes(m_data / ".hidden.txt", "");
    writeBytes(m_data / ".git/config", "");
    writeBytes(m_data / "sub/.x", "");
    writeBytes(m_data / "sub/Y.txt", "");
    writePack(m_user / "user.pack", {{"u.txt", "u"}});
    start();
    std::vector<std::string> all;
    // The empty prefix with true lists everything, lower-cased and sorted, without folder entries,
    // dotted names or folders, or the packs themselves.
    m_fm->listIndexed("", all, true);
    EXPECT_EQ(all, (std::vector<std::string>{"folder/in.txt", "sub/y.txt", "sys/constants.xml", "u.txt"}));

    std::vector<std::string> exact;
    // With false, the name must match whole, case ignored.
    m_fm->listIndexed("SUB/Y.TXT", exact, false);
    EXPECT_EQ(exact, std::vector<std::string>{"sub/y.txt"});
}

TEST_F(FileManagerTest, ListUserFolderGivesFileNamesWithoutPacks)
{
    writeBytes(m_user / "profiles/b.xml", "");
    writeBytes(m_user / "profiles/a.xml", "");
    writeBytes(m_user / "profiles/c.pack", "");
    writeBytes(m_user / "profiles/sub/d.xml", "");
    start();
    std::vector<std::string> names;
    m_fm->listUserFolder("profiles/", names);
    // Only files directly in the folder, as bare sorted names; packs and subfolders are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "b.xml"}));
}

// Another copy of the program writes files after this one scanned: listing
// their folder makes them known, and the folder's other files stay as found.
TEST_F(FileManagerTest, ListUserFolderIndexesFilesWrittenSinceTheScan)
{
    writeBytes(m_user / "profiles/a.xml", "mine");
    start();
    // Written after the scan, so this file is unknown until its folder is listed.
    writeBytes(m_user / "profiles/B.xml", "theirs");
    writeBytes(m_user / "other/c.xml", "elsewhere");
    EXPECT_FALSE(m_fm->isIndexed("profiles/b.xml"));
    std::vector<std::string> names;
    m_fm->listUserFolder("profiles/", names);
    // Names keep their on-disk case here, and byte order puts B before a.
    EXPECT_EQ(names, (std::vector<std::string>{"B.xml", "a.xml"}));
    EXPECT_TRUE(m_fm->isUserFile("profiles/b.xml"));
    EXPECT_EQ(read("Profiles/b.xml"), "theirs");
    EXPECT_EQ(read("profiles/a.xml"), "mine");
    EXPECT_FALSE(m_fm->isIndexed("other/c.xml")) << "only the folder listed";
}

TEST_F(FileManagerTest, OpenCountsOnlyFilesFound)
{
    start();
    // Building the manager already opened one file.
    EXPECT_EQ(g_fileProfiler.openCount, 1u) << "the constants are read through the index";
    // A file not found is not counted.
    read("nothing/here.txt");
    EXPECT_EQ(g_fileProfiler.openCount, 1u);
    read("sys/constants.xml");
    EXPECT_EQ(g_fileProfiler.openCount, 2u);
}

TEST_F(FileManagerTest, PerUserFolderComesFromTheConstants)
{
    struct sCase {
        const char* what;
        std::string constants;
        std::string folder;  // empty: construction throws
    };
    // A backslash in app_directory becomes a slash, an empty app_directory falls back to
    // window_title, and XML broken after the value still yields it.
    const std::vector<sCase> cases = {
        {"app_directory", R"(<c><game app_directory="Maker\Game" window_title="T"/></c>)", "Maker/Game/"},
        {"window title fallback", R"(<c><game app_directory="" window_title="Title"/></c>)", "Title/"},
        {"neither", R"(<c><game/></c>)", ""},
        {"no game element", R"(<c><graphics app_directory="X"/></c>)", ""},
        {"not XML", "not xml at all", ""},
        {"broken after the value", R"(<c><game app_directory="Kept"/><oops)", "Kept/"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeConstants(c.constants);
        if (c.folder.empty()) {
            try {
                start();
                ADD_FAILURE() << "started";
            } catch (const char* error) {
                EXPECT_STREQ(error, "app_directory not defined.");
            }
            continue;
        }
        start();
        EXPECT_EQ(toString(m_fm->getUserDir()), (m_xdg / c.folder).string());
        // Both folders come back with a trailing slash.
        EXPECT_EQ(toString(m_fm->getDataDir()), m_data.string() + "/");
    }

    fs::remove(m_data / "sys/constants.xml");
    // With no constants file at all, start() also throws a C string.
    EXPECT_THROW(start(), const char*);
    // A missing data folder is no constants problem: it is named with its path.
    fs::rename(m_data, m_tmp.path() / "elsewhere");
    try {
        start();
        ADD_FAILURE() << "started without a data folder";
    } catch (const cString<std::string>& error) {
        EXPECT_EQ(error, "The data folder \"" + m_data.string() + "/\" was not found.");
    }
    fs::rename(m_tmp.path() / "elsewhere", m_data);
    // Constants inside a data pack are read like loose ones.
    writePack(m_data / "sys.pack", {{"sys/constants.xml", R"(<c><game app_directory="Packed"/></c>)"}});
    start();
    EXPECT_EQ(toString(m_fm->getUserDir()), (m_xdg / "Packed/").string());

    writeConstants(R"(<c><game app_directory="../escape"/></c>)");
    fs::remove(m_data / "sys.pack");
    // An app_directory that climbs out of XDG_DATA_HOME is refused with cString.
    EXPECT_THROW(start(), cString<std::string>);
}

TEST_F(FileManagerTest, MovedFileIsIndexedAndItsCachedDocumentForgotten)
{
    start();
    Engine::cResourceManager resources;
    const std::string from = m_tmp.str("from.xml");
    const std::string to = m_tmp.str("Moved.xml");
    writeBytes(from, "<new/>");
    writeBytes(to, "<old/>");
    // The cache is keyed by the lower-cased path.
    const std::string key = Engine::lowerAscii(to);
    resources.getXML(to);
    Engine::iResource* old = resources.findResource(key);
    ASSERT_NE(old, nullptr);

    // The source replaces the existing target, and the target is indexed as a user file under the
    // lower-cased key.
    m_fm->moveFileA(from, to);
    EXPECT_EQ(readBytes(to), "<new/>");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(m_fm->isUserFile(key));
    // The next request reads the file again; the forgotten object is the caller's.
    EXPECT_EQ(resources.findResource(key), nullptr);
    delete old;
}

// Setting a damaged file aside: the new name is indexed, the old one gone,
// and an existing file of the new name is never replaced.
TEST_F(FileManagerTest, RenamingAUserFileNeverReplacesAnotherOne)
{
    start();
    write("profiles/a.xml", "a");
    write("profiles/b.xml", "b");
    // Both names ignore case.
    EXPECT_TRUE(m_fm->renameUserFile("Profiles/A.xml", "Profiles/A.xml.Damaged"));
    EXPECT_EQ(read("profiles/a.xml"), "<not found>");
    EXPECT_EQ(read("profiles/a.xml.damaged"), "a");
    EXPECT_TRUE(fs::exists(m_user / "profiles/a.xml.damaged")) << "written like a new file: lower-cased";

    // The target already exists, so the rename fails and both files keep their content.
    EXPECT_FALSE(m_fm->renameUserFile("profiles/b.xml", "profiles/a.xml.damaged"));
    EXPECT_EQ(read("profiles/a.xml.damaged"), "a");
    EXPECT_EQ(read("profiles/b.xml"), "b");
    EXPECT_FALSE(m_fm->renameUserFile("sys/constants.xml", "sys/moved.xml")) << "a data file is no user file";
    // A target outside the per-user folder is refused.
    EXPECT_FALSE(m_fm->renameUserFile("profiles/b.xml", "../b.xml"));
}

// Temporaries of interrupted writes: ".<name>.XXXXXX" in any per-user
// folder, listed per folder and removed at start; nothing else is.
TEST_F(FileManagerTest, TemporariesOfInterruptedWritesAreListedAndRemoved)
{
    // Each has a leading dot, a name, and six letters or digits after the last dot, either at top
    // level or in a subfolder.
    const char* const temporaries[] = {".profiles.xml.Ab12Cd", "profiles/.00000001.xml.XYZ789", "sys/.settings.xml.abcdef"};
    // No suffix, a dash in the suffix, a seven-character suffix, no leading dot, and a temporary
    // inside a dotted folder, which is not searched.
    const char* const others[] = {".hidden", "profiles/.00000001.xml.ab-cd1", "profiles/.x.toolong1", "profiles/00000001.xml",
                                  ".cache/.a.xml.Ab12Cd"};
    for (const char* name : temporaries)
        writeBytes(m_user / name, "half");
    for (const char* name : others)
        writeBytes(m_user / name, "keep");
    start();
    std::vector<std::string> listed;
    // Only the named folder, as bare names.
    m_fm->listUserTemporaries("profiles", listed);
    EXPECT_EQ(listed, std::vector<std::string>{".00000001.xml.XYZ789"});

    // Returns how many were removed: the three temporaries.
    EXPECT_EQ(m_fm->removeStaleTemporaries(), 3u);
    for (const char* name : temporaries)
        EXPECT_FALSE(fs::exists(m_user / name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(m_user / name)) << name;
    // The leading dot and the six-character suffix are stripped; a name without the leading dot
    // gives an empty string.
    EXPECT_EQ(Engine::temporaryTarget(".00000001.save.Q1w2E3"), "00000001.save");
    EXPECT_EQ(Engine::temporaryTarget("00000001.save.Q1w2E3"), "");
}
