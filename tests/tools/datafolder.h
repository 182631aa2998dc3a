// A data folder of a test's own for the data-set checker.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace datachecktest {

namespace fs = std::filesystem;

// Reads a source-tree file as raw bytes, from the BRAX_SOURCE_DIR root or the working directory
// when that variable is unset; a file that fails to open yields an empty vector, because both
// stream iterators are at end at once.
inline std::vector<uint8_t> readSourceFile(const std::string& relative)
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    std::ifstream in(fs::path(root != nullptr ? root : ".") / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolder {
public:
    DataFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "datacheck-test-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, so afterwards pattern holds the created
        // directory's name; a failure throws instead of leaving m_base empty.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_base = pattern;
    }
    ~DataFolder()
    {
        // Removal errors go into an error_code, so the destructor never throws.
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // Every file lands under a "data" subfolder of the base, and parents are created first, so
        // a name like "sys/constants.xml" needs no earlier mkdir.
        const fs::path path = m_base / "data" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const { write(name, std::vector<uint8_t>(text.begin(), text.end())); }
    std::string base() const { return m_base.string(); }

private:
    fs::path m_base;
};

} // namespace datachecktest
