#pragma once
// The repository's folder, for the programs that read its files (the data
// set, fixtures, the test servers' scripts): BRAX_SOURCE_DIR, which every
// ctest entry sets, else the current folder. It is never compiled in: a
// clone elsewhere then compiles exactly what another clone compiled, and
// reuses its compiler cache.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testpaths {

/** The repository's folder; ends the program with a clear message when it holds no data set. */
inline std::filesystem::path sourceDir()
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    std::error_code error;
    const std::filesystem::path folder =
        root != nullptr && *root != '\0' ? std::filesystem::path(root) : std::filesystem::current_path(error);
    if (!std::filesystem::is_directory(folder / "data", error)) {
        std::fprintf(stderr, "(EE) no data/ under '%s': run from the repository's folder or set BRAX_SOURCE_DIR to it\n",
                     folder.c_str());
        std::exit(2);
    }
    return folder;
}

/** The whole of a file of the repository, by its path under the repository's folder; empty when it cannot be read. */
inline std::string readSourceFile(const std::string& relative)
{
    std::ifstream in(sourceDir() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testpaths
