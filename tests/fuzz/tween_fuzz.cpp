// The tween records of the mid-mission save: any bytes load or are refused,
// and a loaded tween steps to a value without crashing. The input is read
// twice from its start: as two bare records (a linear tween, then an expo
// tween), and as an interceptor's record, which holds its tweens behind
// presence bytes among its other values. Every tween that loads is also
// saved and read back, and must come back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "file.h"
#include "game/interceptors/interceptor.h"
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

/** Collects what a save writes. */
class cSink final : public Engine::iFile {
public:
    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }
    int32_t seek(int32_t, uint32_t) override { return -1; }
    int32_t read(void*, uint32_t) override { return 0; }
    int32_t write(const void* data, uint32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return static_cast<int32_t>(count);
    }
    void close() override {}

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

/** The tween's record, read back into a fresh tween: the same 16 bytes, or the round trip is broken. */
template <class T> void roundTrip(const T& tween)
{
    cSink first;
    tween.save(&first);
    cBytes in(first.bytes().data(), first.bytes().size());
    T copy(0.0f, 0.0f, 0.0f);
    if (!copy.loadChecked(&in))
        std::abort();
    cSink second;
    copy.save(&second);
    if (first.bytes() != second.bytes())
        std::abort();
}

template <class T> void run(T* tween)
{
    if (tween == nullptr)
        return;
    roundTrip(*tween);
    for (int i = 0; i < 4; ++i)
        tween->step(0.25f);
}

void bareRecords(const uint8_t* data, size_t size)
{
    cBytes stream(data, size);
    cLinearTween linear(0.0f, 0.0f, 0.0f);
    const bool linearRead = linear.loadChecked(&stream);
    cExpoTween expo(0.0f, 0.0f, 0.0f);
    const bool expoRead = expo.loadChecked(&stream);
    if (linearRead)
        roundTrip(linear);
    if (expoRead)
        roundTrip(expo);
    for (int i = 0; i < 4; ++i) {
        linear.step(0.25f);
        expo.step(0.25f);
    }
}

void interceptorRecord(const uint8_t* data, size_t size)
{
    cBytes stream(data, size);
    cInterceptorRecord record;
    if (!record.read(&stream))
        return;
    run(record.m_speed.get());
    run(record.m_takeOffX.get());
    run(record.m_takeOffY.get());
    run(record.m_scale.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bareRecords(data, size);
    interceptorRecord(data, size);
    return 0;
}
