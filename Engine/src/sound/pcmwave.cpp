/*
 * Parses a RIFF/WAVE image held in memory into a PcmWave. Only 8- or 16-bit integer PCM in mono or
 * stereo is accepted. Chunks are walked in order, the "fmt " chunk must come before "data", and
 * parsing ends at the "data" chunk. readWave leaves the wave cleared on any failure. readWaveFile
 * reads the whole file through the file manager and traces the reason it fails. uploadWave sizes
 * an audio buffer from the wave and copies the samples in, and loadWaveBuffer does both steps for
 * a new device buffer.
 */
#include "sound/pcmwave.h"

#include <cstring>

#include "file.h"
#include "filemanager.h"
#include "sound/audiodevice.h"
#include "trace.h"

#include "safeguards.h"

namespace Engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// 16 bytes reach the bits-per-sample field at offset 14, the last field readFormat reads from a
// plain format chunk.
constexpr uint32_t kMinFormatSize = 16;
constexpr uint32_t kMaxFormatSize = 1024;
// The sub-format compared at offset 24 spans 16 bytes, so the chunk must be at least 40 bytes
// long.
constexpr size_t kExtensibleFormatSize = 40;
// The PCM sub-format identifier of an extensible format chunk.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Builds the value from bytes in little-endian order, whatever the host's byte order.
uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, so the id needs no terminator.
bool is(const uint8_t* id, const char* name)
{
    return std::memcmp(id, name, 4) == 0;
}

// Sets the message and returns false in one statement, so callers can return fail(...) directly.
bool fail(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

/** Takes the format from a "fmt " chunk body of size bytes (16 <= size < 1024). */
bool readFormat(const uint8_t* p, size_t size, PcmWave& wave, std::string& error)
{
    const uint16_t tag = le16(p);
    bool pcm = tag == kFormatPcm;
    // An extensible format plays only when its body holds the sub-format and that sub-format
    // matches the PCM identifier.
    if (tag == kFormatExtensible)
        pcm = size >= kExtensibleFormatSize && std::memcmp(p + 24, kPcmSubFormat, 16) == 0;
    if (!pcm)
        return fail(error, "unsupported sample encoding (format tag " + std::to_string(tag)
                               + "): only integer PCM plays");
    // The byte-rate and block-align fields are not read. readChunks derives the frame size from
    // channels and bits instead.
    wave.channels = le16(p + 2);
    wave.sampleRate = le32(p + 4);
    wave.bitsPerSample = le16(p + 14);
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16)
        return fail(error, "unsupported sample size of " + std::to_string(wave.bitsPerSample)
                               + " bits: only 8- and 16-bit samples play");
    if (wave.channels != 1 && wave.channels != 2)
        return fail(error, "unsupported channel count " + std::to_string(wave.channels)
                               + ": only mono and stereo play");
    // The rate must be nonzero and must fit a signed 32-bit value.
    if (wave.sampleRate == 0 || wave.sampleRate > 0x7FFFFFFFu)
        return fail(error, "bad sample rate " + std::to_string(wave.sampleRate));
    return true;
}

bool readChunks(const uint8_t* bytes, size_t size, PcmWave& wave, std::string& error)
{
    // The 12-byte header is "RIFF", a size field that is never read, and "WAVE".
    if (size < 12 || !is(bytes, "RIFF") || !is(bytes + 8, "WAVE"))
        return fail(error, "not a RIFF/WAVE file");
    bool haveFormat = false;
    size_t pos = 12;
    for (;;) {
        // pos never exceeds size, because every advance below is bounded by left or by pos < size,
        // so this subtraction cannot wrap.
        if (size - pos < 8)
            return fail(error, haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
        const uint8_t* id = bytes + pos;
        const uint32_t chunkSize = le32(bytes + pos + 4);
        pos += 8;
        const size_t left = size - pos;
        if (is(id, "fmt ")) {
            if (haveFormat)
                return fail(error, "second \"fmt \" chunk");
            // Together with the truncation check, this range keeps readFormat's fixed-offset reads
            // inside the chunk body.
            if (chunkSize < kMinFormatSize || chunkSize >= kMaxFormatSize)
                return fail(error, "bad \"fmt \" chunk size " + std::to_string(chunkSize));
            if (chunkSize > left)
                return fail(error, "truncated \"fmt \" chunk");
            if (!readFormat(bytes + pos, chunkSize, wave, error))
                return false;
            haveFormat = true;
        } else if (is(id, "data")) {
            if (!haveFormat)
                return fail(error, "\"data\" chunk before the \"fmt \" chunk");
            if (chunkSize > left)
                return fail(error, "truncated sample data: " + std::to_string(chunkSize) + " bytes announced, "
                                       + std::to_string(left) + " present");
            // A trailing partial frame cannot be played; the device refuses the
            // whole block when it is there.
            const uint32_t frame = wave.channels * (wave.bitsPerSample / 8);
            const uint32_t usable = chunkSize - chunkSize % frame;
            wave.data.assign(bytes + pos, bytes + pos + usable);
            // Chunks after "data" are never looked at.
            return true;
        } else if (chunkSize > left) {
            return fail(error, "truncated chunk");
        }
        // Chunk bodies are padded to an even length; a final pad byte may be missing.
        pos += chunkSize;
        // For example, a 5-byte chunk moves pos by 6 unless those 5 bytes end the file.
        if ((chunkSize & 1u) != 0 && pos < size)
            ++pos;
    }
}

} // namespace

void PcmWave::clear()
{
    // Swapping with an empty vector also frees the capacity, which clear() alone would keep.
    std::vector<uint8_t>().swap(data);
    bitsPerSample = 0;
    sampleRate = 0;
    channels = 0;
}

bool readWave(const uint8_t* bytes, size_t size, PcmWave& wave, std::string& error)
{
    wave.clear();
    error.clear();
    // A null pointer is read as an empty image, so it fails as "not a RIFF/WAVE file".
    if (bytes == nullptr)
        size = 0;
    if (readChunks(bytes, size, wave, error))
        return true;
    // Clears fields a failed parse may have set, such as a format read before a truncated "data"
    // chunk.
    wave.clear();
    return false;
}

bool readWaveFile(PcmWave& wave, const std::string& name, std::string* error)
{
    wave.clear();
    std::string reason;
    bool ok = false;
    iFileManager* files = iFileManager::instance();
    uint32_t access = kFileRead;
    iFile* file = files != nullptr ? files->open(name, access) : nullptr;
    if (file == nullptr) {
        reason = "file not found";
    } else {
        const int32_t size = file->getSize();
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        // A negative size or a short read counts as a read error. An empty file reads nothing and
        // then fails in readWave.
        if (size < 0 || file->read(bytes.data(), static_cast<uint32_t>(bytes.size())) != size)
            reason = "read error";
        else
            ok = readWave(bytes.data(), bytes.size(), wave, reason);
        file->close();
        // The file object is closed and deleted here on every path that opened it.
        delete file;
    }
    if (!ok) {
        trace("(EE) readWaveFile: %s: %s", name.c_str(), reason.c_str());
        if (error != nullptr)
            *error = reason;
    }
    return ok;
}

bool uploadWave(iAudioBuffer& buffer, const PcmWave& wave)
{
    // setData runs only if create succeeded.
    return buffer.create(wave.sampleRate, wave.bitsPerSample, wave.channels, wave.size())
        && buffer.setData(wave.data.data(), wave.size());
}

// Returns null on every failure, and a buffer that was made but not filled is discarded.
std::unique_ptr<iAudioBuffer> loadWaveBuffer(const std::string& name)
{
    iAudioDevice* device = getAudioDevice();
    if (device == nullptr)
        return nullptr;
    std::unique_ptr<iAudioBuffer> buffer = device->createBuffer();
    if (!buffer)
        return nullptr;
    PcmWave wave;
    if (!readWaveFile(wave, name) || !uploadWave(*buffer, wave))
        return nullptr;
    return buffer;
}

} // namespace Engine
