// Shared pieces of the audio tests: WAV images built in memory, an in-memory
// file manager, and sound data and volume stores the manager can be given.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file.h"
#include "filemanager.h"
#include "sound/audiodevice.h"
#include "sound/pcmwave.h"
#include "sound/soundhooks.h"

namespace audiotest {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, the little-endian order that RIFF uses; only the low 16 bits of v are
// kept, so 0x1234 becomes 34 12.
inline void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Writes the low half first, then the high half. For example, 44100 (0xAC44) becomes 44 AC 00 00.
inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Builds a chunk: four-character id, 32-bit body size, body, then one zero pad byte after an
// odd-sized body. The size field leaves the pad out, and pad=false gives a deliberately unpadded
// chunk.
inline Bytes chunk(const char* id, const Bytes& body, bool pad = true)
{
    // Copies exactly four characters, so id must have at least four.
    Bytes b(id, id + 4);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2 != 0)
        b.push_back(0);
    return b;
}

/** A format chunk body of the given size (16 or more), zero-filled past the fields. */
inline Bytes fmtBody(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t tag = 1, size_t size = 16)
{
    Bytes b;
    // Block align is bytes per frame, found by integer division: 2 channels of 16 bits gives 4,
    // and the byte rate is then 22050 * 4 = 88200.
    const uint32_t align = channels * bits / 8;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    // Zero-fills out to size; a size below 16 would cut into the fields just written.
    b.resize(size, 0);
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks)
{
    // The RIFF size counts the WAVE tag and the chunks, not the 8-byte RIFF header itself.
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

/** A 16-bit mono sine tone of the given length. */
inline Bytes tone(uint32_t milliseconds, uint32_t rate = 22050, double amplitude = 0.5)
{
    Bytes samples;
    // Integer division truncates: 30 ms at 22050 Hz gives 661 frames, and 3000 ms gives 66150.
    const uint32_t frames = rate * milliseconds / 1000;
    for (uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz sine scaled by amplitude; 0.5 peaks near 16383. Casting through int16_t keeps
        // the two's-complement bits of negative samples.
        const double v = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * amplitude;
        put16(samples, static_cast<uint16_t>(static_cast<int16_t>(v * 32767.0)));
    }
    return riff({chunk("fmt ", fmtBody(1, rate, 16)), chunk("data", samples)});
}

class cMemoryFile final : public Engine::iFile {
public:
    explicit cMemoryFile(Bytes bytes) : m_bytes(std::move(bytes)) {}
    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }
    int32_t seek(int32_t offset, uint32_t origin) override
    {
        // Origin 1 counts from the current position, 2 from the end, anything else from the start.
        // A target before 0 returns -1 and leaves the position unchanged; seeking past the end is
        // allowed.
        const int64_t base = origin == 1 ? m_pos : origin == 2 ? static_cast<int64_t>(m_bytes.size()) : 0;
        if (base + offset < 0)
            return -1;
        m_pos = base + offset;
        return static_cast<int32_t>(m_pos);
    }
    int32_t read(void* buffer, uint32_t count) override
    {
        // Reads no more than the bytes left. At or past the end it reads 0 bytes and the position
        // does not move.
        const int64_t left = static_cast<int64_t>(m_bytes.size()) - m_pos;
        const int64_t n = left < 0 ? 0 : (count < left ? count : left);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return static_cast<int32_t>(n);
    }
    int32_t write(const void*, uint32_t) override { return 0; }
    void close() override {}

private:
    Bytes m_bytes;
    int64_t m_pos = 0;
};

/** Serves files from a map of names; everything else answers "nothing there". */
class cMemoryFileManager final : public Engine::iFileManager {
public:
    // Filled by the test. Each open returns a new cMemoryFile holding its own copy of the bytes,
    // which the caller then owns. Separate opens therefore never share a read position.
    std::map<std::string, Bytes> files;

    const std::wstring& getDataDir() const override { return m_dir; }
    const std::wstring& getUserDir() const override { return m_dir; }
    // Only isIndexed and open consult the map; fileExists and fileExistsA answer false even for
    // mapped names.
    bool fileExists(const std::wstring&) override { return false; }
    void listFiles(const std::wstring&, std::vector<std::wstring>&, bool) override {}
    void moveFile(const std::wstring&, const std::wstring&) override {}
    Engine::iFile* open(const std::string& name, uint32_t&) override
    {
        auto it = files.find(name);
        return it == files.end() ? nullptr : new cMemoryFile(it->second);
    }
    Engine::iFile* openForWrite(const std::string&, bool) override { return nullptr; }
    bool deleteUserFile(const std::string&) override { return false; }
    bool isIndexed(const std::string& name) override { return files.count(name) != 0; }
    bool fileExistsA(const std::string&) override { return false; }
    bool isUserFile(const std::string&) override { return false; }
    void listIndexed(const std::string&, std::vector<std::string>&, bool) override {}
    void listUserFolder(const std::string&, std::vector<std::string>&) override {}
    void moveFileA(const std::string&, const std::string&) override {}

private:
    std::wstring m_dir;
};

/** Sound data loaded the way a sound resource loads it. */
class cTestSound final : public Engine::iSoundData {
public:
    // Loads in the constructor. When loadWaveBuffer fails, the buffer is null and getBuffer
    // returns null, which the refusal tests rely on.
    explicit cTestSound(const std::string& name) : m_buffer(Engine::loadWaveBuffer(name)) {}
    Engine::iAudioBuffer* getBuffer() const override { return m_buffer.get(); }

private:
    std::unique_ptr<Engine::iAudioBuffer> m_buffer;
};

class cTestLookup final : public Engine::iSoundLookup {
public:
    // The pointers are not owned, and an unknown name gives null.
    std::map<std::string, Engine::iSoundData*> sounds;
    Engine::iSoundData* getSound(const std::string& name) override
    {
        auto it = sounds.find(name);
        return it == sounds.end() ? nullptr : it->second;
    }
};

class cTestVolumes final : public Engine::iSoundVolumeStore {
public:
    std::map<std::string, float> values;
    // Entries are keyed "section/key", such as "Sound/Sound"; a missing key returns the default.
    float getFloat(const std::string& section, const std::string& key, float defaultValue) override
    {
        auto it = values.find(section + "/" + key);
        return it == values.end() ? defaultValue : it->second;
    }
    void setFloat(const std::string& section, const std::string& key, float value) override
    {
        values[section + "/" + key] = value;
    }
};

} // namespace audiotest
