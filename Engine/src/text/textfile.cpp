/*
 * Writes whole text files through the file manager. Narrow text goes out as its bytes unchanged,
 * and wide text as UTF-16 little-endian after the FF FE byte-order mark. Each write opens the file
 * for writing, writes everything, then commits. The overloads without a manager use the global
 * instance and return zero when there is none.
 */
#include "textutil.h"

#include <memory>
#include <vector>

#include "file.h"
#include "filemanager.h"

#include "safeguards.h"

namespace Engine {

namespace {

uint32_t writeWhole(iFileManager& files, const std::string& name, const void* data, size_t size)
{
    std::unique_ptr<iFile> file(files.openForWrite(name, true));
    if (!file)
        return 0;
    const uint32_t written = writeBytesToFile(*file, data, static_cast<uint32_t>(size));
    // A failed commit reports zero even when the bytes were written, so a nonzero result means the
    // commit succeeded.
    return file->commit() ? written : 0;
}

} // namespace

uint32_t writeTextFile(iFileManager& files, const std::string& name, const std::string& text)
{
    return writeWhole(files, name, text.data(), text.size());
}

uint32_t writeTextFile(iFileManager& files, const std::string& name, const std::wstring& text)
{
    const std::u16string units = toUtf16(text);
    std::vector<unsigned char> bytes;
    bytes.reserve(2 + units.size() * 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (char16_t u : units) {
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return writeWhole(files, name, bytes.data(), bytes.size());
}

uint32_t writeTextFile(const std::string& name, const std::string& text)
{
    iFileManager* files = iFileManager::instance();
    return files ? writeTextFile(*files, name, text) : 0;
}

uint32_t writeTextFile(const std::string& name, const std::wstring& text)
{
    iFileManager* files = iFileManager::instance();
    return files ? writeTextFile(*files, name, text) : 0;
}

} // namespace Engine
