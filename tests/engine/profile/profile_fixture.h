#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "constants.h"
#include "file.h"
#include "file/cfilemanager.h"
#include "profile.h"
#include "textconv.h"

namespace profiletest {

namespace fs = std::filesystem;

/** Constants with only "game"/"profiles" set. */
class cFakeConstants final : public Engine::iConstants {
public:
    explicit cFakeConstants(std::string profiles) : m_profiles(std::move(profiles)) {}

    bool getString(const std::string& group, const std::string& key, std::string& out) override
    {
        if (group != "game" || key != "profiles")
            return false;
        out = m_profiles;
        return true;
    }
    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override { return false; }
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override { return false; }
    bool getFloat(const std::string&, const std::string&, float& out, float def) override { out = def; return false; }
    bool getULong(const std::string&, const std::string&, uint32_t& out, uint32_t def) override { out = def; return false; }
    bool getLong(const std::string&, const std::string&, int32_t& out, int32_t def) override { out = def; return false; }
    bool getUInt(const std::string&, const std::string&, uint32_t& out, uint32_t def) override { out = def; return false; }
    bool getInt(const std::string&, const std::string&, int& out, int def) override { out = def; return false; }
    bool getBool(const std::string&, const std::string&, bool& out, bool def) override { out = def; return false; }

private:
    std::string m_profiles;
};

/**
 * A temporary data folder and per-user folder (XDG_DATA_HOME) with a real
 * file manager and the profiles folder constant "Profiles".
 */
class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brax-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = old;
        setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
        writeBytes(m_root / "base/data/sys/constants.xml", R"(<c><game app_directory="BraxProfiles"/></c>)");
        m_constants = std::make_unique<cFakeConstants>("Profiles");
        restartFiles();
    }
    void TearDown() override
    {
        m_files.reset();
        m_constants.reset();
        Engine::cProfile::clearValues();
        Engine::cProfile::setNewProfileHandler(nullptr);
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    /** As after a new start of the program: the folders are scanned again. */
    void restartFiles()
    {
        m_files.reset();
        m_files = std::make_unique<Engine::cFileManager>(toWString((m_root / "base").string()), "pack");
    }

    /** The files as the program's start makes them: the folders scanned, then what interrupted writes left removed. */
    void startFiles()
    {
        restartFiles();
        m_files->removeStaleTemporaries();
    }

    fs::path userPath(const std::string& relative) const { return m_root / "xdg/BraxProfiles" / relative; }

    /** The coins a profile holds after a new start of the program. */
    int32_t coinsAfterRestart(const char* name)
    {
        restartFiles();
        Engine::cProfile profile(name);
        return Engine::cProfile::getInt("coins", -1);
    }

    /** Opens a profile, sets its coins, and closes it (which saves). */
    static void saveCoins(const char* name, int32_t coins)
    {
        Engine::cProfile profile(name);
        Engine::cProfile::setInt("coins", coins);
    }

    /** Anna (id 1, 11 coins) and Bob (id 2, 22 coins), each saved twice so both
        have backups; Bob is current; Anna has a mid-mission save and an event store. */
    void twoPlayers()
    {
        for (int i = 0; i < 2; ++i) {
            saveCoins("Anna", 11);
            saveCoins("Bob", 22);
        }
        writeBytes(userPath("profiles/00000001.save"), "anna's mission");
        writeBytes(userPath("profiles/00000001_event_storage.xml"), "<events/>");
    }

    /** A file's bytes on disk (scrambled as written); "" when missing. */
    std::string raw(const std::string& relative) const
    {
        std::ifstream in(userPath(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    /** Every file of the profiles folder with its bytes on disk, hidden ones included. */
    std::map<std::string, std::string> filesOnDisk() const
    {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::directory_iterator(userPath("profiles")))
            out[entry.path().filename().string()] = raw("profiles/" + entry.path().filename().string());
        return out;
    }

    /** A file's content as the program reads it (unscrambled); "<missing>" when not indexed. */
    std::string readUser(const std::string& name)
    {
        uint32_t access = Engine::kFileRead;
        std::unique_ptr<Engine::iFile> file(m_files->open(name, access));
        if (!file)
            return "<missing>";
        std::string out(static_cast<size_t>(file->getSize()), '\0');
        file->read(out.data(), static_cast<uint32_t>(out.size()));
        return out;
    }

    static void writeBytes(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path m_root;
    std::string m_oldXdg;
    std::unique_ptr<cFakeConstants> m_constants;
    std::unique_ptr<Engine::cFileManager> m_files;
};

} // namespace profiletest
