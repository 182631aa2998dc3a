#include "file/filenames.h"

#include <sys/stat.h>

#include "filemanager.h"
#include "textconv.h"

namespace Engine {

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string forwardSlashes(std::string text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

bool isSafeRelativeName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    const std::string path = forwardSlashes(name);
    if (path.front() == '/')
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::string temporaryTemplate(const std::string& path)
{
    // The name starts with '.' so that a leftover from a crash is never
    // indexed by the folder scan.
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + "." + path.substr(start) + ".XXXXXX";
}

std::string temporaryTarget(const std::string& fileName)
{
    constexpr size_t kSuffix = 7;  // '.' and the six characters mkstemp fills in
    const size_t size = fileName.size();
    if (size < 2 + kSuffix || fileName.front() != '.' || fileName[size - kSuffix] != '.'
        || fileName.find('/') != std::string::npos)
        return std::string();
    for (size_t i = size - kSuffix + 1; i < size; ++i) {
        const char c = fileName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return std::string();
    }
    return fileName.substr(1, size - kSuffix - 1);
}

std::string getFileExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lowerAscii(name.substr(dot + 1));
}

std::string getFileName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return lowerAscii(slash == std::string::npos ? name : name.substr(slash + 1));
}

void createDirectoryForOwnerA(const std::string& path)
{
    // Every folder before a '/'; the text after the last '/' is a file name.
    for (size_t pos = path.find('/'); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        if (pos == 0)
            continue;
        // Existing folders and failures are left to the open that follows.
        ::mkdir(path.substr(0, pos).c_str(), 0700);
    }
}

void createDirectoryForOwner(const std::wstring& path)
{
    createDirectoryForOwnerA(toString(path));
}

} // namespace Engine
