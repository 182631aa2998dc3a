/*
 * Builds a throwaway copy of data/ in a folder made by mkdtemp. The constructor links every entry
 * except sounds, links every sound file except soundmanager.xml, and writes a rewritten
 * soundmanager.xml beside them. base() gives the folder's path, and the destructor deletes the
 * folder.
 */
#pragma once
// The repository's data/, linked entry by entry into a temporary folder,
// except that every game sound is declared counted: each play then leaves an
// instance behind, which is how a test hears it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace datatest {

// A file that cannot be opened yields an empty string.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class cLinkedData {
public:
    cLinkedData()
    {
        namespace fs = std::filesystem;
        // mkdtemp replaces the six X in place, so pattern then holds the created folder's name.
        std::string pattern = (fs::temp_directory_path() / "linked-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_base = pattern;
        // Without BRAX_SOURCE_DIR the data is looked for under the working directory.
        const char* root = std::getenv("BRAX_SOURCE_DIR");
        const fs::path source = fs::path(root != nullptr ? root : ".") / "data";
        // sounds is a real folder, so the rewritten soundmanager.xml is written here and not
        // through a link into the repository.
        fs::create_directories(m_base / "data/sounds");
        fs::create_directories(m_base / "xdg");
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "sounds")
                fs::create_directory_symlink(entry.path(), m_base / "data" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(source / "sounds"))
            if (entry.path().filename() != "soundmanager.xml")
                fs::create_symlink(entry.path(), m_base / "data/sounds" / entry.path().filename());
        std::string sounds = readFile(source / "sounds/soundmanager.xml");
        // Existing max_count and timeout attributes are removed first, so the next step adds
        // max_count once per sound element.
        sounds = std::regex_replace(sounds, std::regex(R"( (max_count|timeout)="[^"]*")"), "");
        sounds = std::regex_replace(sounds, std::regex(R"(<sound )"), R"(<sound max_count="100000" )");
        std::ofstream(m_base / "data/sounds/soundmanager.xml", std::ios::binary) << sounds;
    }
    ~cLinkedData()
    {
        // The error_code form keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }
    // A copy would delete the same folder a second time.
    cLinkedData(const cLinkedData&) = delete;
    cLinkedData& operator=(const cLinkedData&) = delete;

    const std::filesystem::path& base() const { return m_base; }

private:
    std::filesystem::path m_base;
};

} // namespace datatest
