#pragma once

#include <cstdint>
#include <memory>

#include "file.h"
#include "pfxparticles/PfxInterfaces.h"

namespace PfxParticles {

/**
 * The particle kit's byte source over one file of the engine's file
 * manager, so that effect files are found in the data folder and its packs
 * like every other data file.
 */
class cPfxFile : public IPfxFileIO {
public:
    /** Opens the named file (see open). */
    explicit cPfxFile(const char* name);

    /** Bytes read; 0 without a file. */
    std::int32_t Read(void* buffer, std::int32_t count) override;
    /** Bytes written; 0 without a file. */
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    /** Origin 0 from the start, 1 from the current position, 2 from the end; the new position, -1 on failure or without a file. */
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    /** The position. */
    std::int32_t Tell() override { return m_position; }
    ~cPfxFile() override;

    /** Closes the open file, then opens the named one for reading (none for null); whether a file is open. */
    virtual bool open(const char* name);
    virtual bool isOpen() const { return m_file != nullptr; }

    cPfxFile(const cPfxFile&) = delete;
    cPfxFile& operator=(const cPfxFile&) = delete;

private:
    std::unique_ptr<Engine::iFile> m_file;
    std::int32_t m_position = 0;
};

} // namespace PfxParticles
