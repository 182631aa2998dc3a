// Hero tower records from arbitrary bytes, as the stream form of the
// mid-mission save and as the text form of a profile value: nothing crashes,
// a record is taken whole or not at all, and a record once taken writes a
// text that reads back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/herotowerproperties.h"
#include "file.h"

namespace {

class cBytes final : public Engine::iFile {
public:
    cBytes(const uint8_t* data, size_t size) : m_data(data), m_size(static_cast<int32_t>(size)) {}
    int32_t getSize() override { return m_size; }
    int32_t seek(int32_t offset, uint32_t origin) override
    {
        const int64_t base = origin == 1 ? m_pos : (origin == 2 ? m_size : 0);
        if (base + offset < 0 || base + offset > m_size)
            return -1;
        m_pos = static_cast<int32_t>(base + offset);
        return m_pos;
    }
    int32_t read(void* buffer, uint32_t count) override
    {
        const int32_t n = static_cast<int32_t>(count) < m_size - m_pos ? static_cast<int32_t>(count) : m_size - m_pos;
        if (n <= 0)
            return 0;
        std::memcpy(buffer, m_data + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    int32_t write(const void*, uint32_t) override { return 0; }
    void close() override {}

private:
    const uint8_t* m_data;
    int32_t m_size;
    int32_t m_pos = 0;
};

void checkRoundTrip(const cHeroTowerProperties& record)
{
    cHeroTowerProperties again(9, 9.0f, 9, 9);
    if (!again.fromString(record.toString().c_str()) || again.toString() != record.toString())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    cBytes stream(data, size);
    while (true) {
        const int32_t before = stream.seek(0, 1);
        cHeroTowerProperties record;
        record.load(&stream);
        checkRoundTrip(record);
        if (stream.seek(0, 1) <= before)
            break;
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    cHeroTowerProperties parsed;
    if (parsed.fromString(text.c_str()))
        checkRoundTrip(parsed);
    else if (!(parsed == cHeroTowerProperties()))
        std::abort();
    return 0;
}
