#pragma once

#include <cstdint>

namespace Engine {

/** Access bits of an open request: read and write. */
constexpr uint32_t kFileRead = 0x80000000u;
constexpr uint32_t kFileWrite = 0x40000000u;
/** Dispositions: create (or truncate) and open an existing file. */
constexpr int32_t kFileCreateAlways = 2;
constexpr int32_t kFileOpenExisting = 3;

/**
 * A byte stream: a file on disk, a pack entry or the scrambling wrapper.
 * Whoever receives one owns it and deletes it when done.
 * Positions and sizes are 32-bit.
 */
class iFile {
public:
    virtual ~iFile() = default;
    /** Size in bytes; the position is unchanged. 0 when closed. */
    virtual int32_t getSize() = 0;
    /** Origin 0 from the beginning, 1 from the current position, 2 from the end
        (any other value counts as 0). Returns the new position or -1. */
    virtual int32_t seek(int32_t offset, uint32_t origin) = 0;
    /** Returns the bytes placed in the buffer; short at end of file or on error. */
    virtual int32_t read(void* buffer, uint32_t count) = 0;
    /** Returns the bytes written. */
    virtual int32_t write(const void* buffer, uint32_t count) = 0;
    /** Closes the stream. A stream that replaces a file and was not committed drops the new file: the old one stays. */
    virtual void close() = 0;
    /**
     * Closes the stream and answers whether what was written is in place: for
     * a stream that replaces a file, whether the new file replaced the old
     * one (when not, the old file is kept whole). Every writer ends with it
     * and reports failure when it is false; closing or destroying the stream
     * instead drops what was written. A stream that holds nothing to put in
     * place only closes.
     */
    virtual bool commit()
    {
        close();
        return true;
    }
};

} // namespace Engine
