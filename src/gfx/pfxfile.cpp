/*
 * Reads and writes one file opened through the engine's file manager, and counts the position
 * itself so that Tell never has to ask the file. Read, Write and Seek keep that count in step with
 * what the engine reports.
 */
#include "gfx/pfxfile.h"

#include "filemanager.h"

namespace PfxParticles {

cPfxFile::cPfxFile(const char* name) { open(name); }

cPfxFile::~cPfxFile()
{
    if (m_file)
        m_file->close();
}

// Closes and drops any earlier file, then resets the position. It opens a file only for a
// non-empty name while a file manager exists.
bool cPfxFile::open(const char* name)
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    m_position = 0;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (name != nullptr && *name != '\0' && files != nullptr) {
        std::uint32_t access = Engine::kFileRead;
        m_file.reset(files->open(name, access));
    }
    return isOpen();
}

std::int32_t cPfxFile::Read(void* buffer, std::int32_t count)
{
    // A zero or negative count, or having no file, reads nothing. Only a positive result moves the
    // position, and an engine error is reported as 0.
    if (!m_file || count <= 0)
        return 0;
    const std::int32_t n = m_file->read(buffer, static_cast<std::uint32_t>(count));
    if (n > 0)
        m_position += n;
    return n > 0 ? n : 0;
}

std::int32_t cPfxFile::Write(const void* buffer, std::int32_t count)
{
    if (!m_file || count <= 0)
        return 0;
    const std::int32_t n = m_file->write(buffer, static_cast<std::uint32_t>(count));
    if (n > 0)
        m_position += n;
    return n > 0 ? n : 0;
}

std::int32_t cPfxFile::Seek(std::int32_t offset, std::int32_t origin)
{
    if (!m_file)
        return -1;
    // Any origin other than 1 or 2 seeks from the start. A failed seek leaves the kept position
    // unchanged.
    const std::uint32_t from = origin == 1 || origin == 2 ? static_cast<std::uint32_t>(origin) : 0u;
    // The engine answers with the new position, which is what Tell must report.
    const std::int32_t position = m_file->seek(offset, from);
    if (position >= 0)
        m_position = position;
    return position;
}

} // namespace PfxParticles
