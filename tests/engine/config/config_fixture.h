/*
 * Builds the files that the config tests read and compares the files they write: plain bytes, the
 * UTF-16LE form with an optional byte-order mark, and the scrambled form with signature and key.
 * ConfigTest makes a fresh temporary root with a data folder and a per-user folder under xdg, and
 * points XDG_DATA_HOME there for the length of the test. It also writes a constants file naming
 * kApp as the app directory. start() creates the file manager and then the resource manager over
 * the root, stop() destroys them in reverse order, and TearDown calls stop() before restoring the
 * environment and deleting the root.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cryptfile.h"
#include "file/cfilemanager.h"
#include "resource/resourcemanager.h"
#include "textconv.h"

namespace configtest {

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, const std::string& bytes)
{
    // Parent folders are created first so nested names such as "sys/x.xml" work; trunc replaces
    // any earlier content.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that does not exist yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** UTF-16LE bytes of an ASCII text, optionally after the byte-order mark. */
inline std::string utf16(const std::string& ascii, bool bom)
{
    // FF FE is the little-endian mark; each ASCII byte is followed by a zero, so "ab" becomes 61
    // 00 62 00.
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

/** The scrambled-file form of plain bytes. */
inline std::string scramble(const std::string& plain)
{
    // The signature comes first, then each plain byte XORed with one of the four key bytes in
    // turn, by position i % 4.
    std::string out(Engine::cCryptFile::kSignature.begin(), Engine::cCryptFile::kSignature.end());
    for (size_t i = 0; i < plain.size(); ++i)
        out += static_cast<char>(plain[i] ^ Engine::cCryptFile::kKey[i % 4]);
    return out;
}

/**
 * A data folder and a per-user folder under a fresh temporary folder, with
 * the file manager and the resource manager over them once started.
 */
class ConfigTest : public ::testing::Test {
protected:
    // Per-user files lie under xdg/kApp, which is the path userPath builds, so the constants
    // written in SetUp must name this same folder.
    static constexpr const char* kApp = "BraxConfigTest";

    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not
        // a literal.
        char pattern[] = "/tmp/brax-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The caller's value is kept so TearDown can restore it, or unset the variable if there
        // was none.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = old;
        setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
        writeData("sys/constants.xml", std::string("<c><game app_directory=\"") + kApp + "\"/></c>");
    }
    void TearDown() override
    {
        // The managers are released before the folders they use are deleted.
        stop();
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void start()
    {
        // The file manager works on the temporary root, with "pack" passed through unchanged.
        m_files = std::make_unique<Engine::cFileManager>(::toWString(m_root.string()), "pack");
        m_resources = std::make_unique<Engine::cResourceManager>();
    }
    void stop()
    {
        m_resources.reset();
        m_files.reset();
    }

    void writeData(const std::string& name, const std::string& bytes) { writeBytes(m_root / "data" / name, bytes); }
    void writeUser(const std::string& name, const std::string& bytes) { writeBytes(userPath(name), bytes); }
    fs::path userPath(const std::string& name) const { return m_root / "xdg" / kApp / name; }

    fs::path m_root;
    std::string m_oldXdg;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
};

} // namespace configtest
