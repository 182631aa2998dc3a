// The tween record of the mid-mission save: any bytes load or are refused,
// and a loaded tween steps to a value without crashing.
#include <cstdint>
#include <cstring>

#include "file.h"
#include "game/interceptors/serializabletween.h"

namespace {

class cBytes final : public Engine::iFile {
public:
    cBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int32_t getSize() override { return static_cast<int32_t>(m_size); }
    int32_t seek(int32_t, uint32_t) override { return -1; }
    int32_t read(void* buffer, uint32_t count) override
    {
        const size_t n = count < m_size - m_at ? count : m_size - m_at;
        if (n > 0)
            std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }
    int32_t write(const void*, uint32_t) override { return 0; }
    void close() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cBytes stream(data, size);
    cLinearTween linear(0.0f, 0.0f, 0.0f);
    linear.load(&stream);
    cExpoTween expo(0.0f, 0.0f, 0.0f);
    expo.load(&stream);
    for (int i = 0; i < 4; ++i) {
        linear.step(0.25f);
        expo.step(0.25f);
    }
    return 0;
}
