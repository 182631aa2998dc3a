/*
 * Stores a tween's four floats (from, to, duration and time) as a 16-byte record, with each
 * float's bits written least significant byte first, whatever the host's byte order. loadChecked
 * refuses a short record or any value that is not finite, and it assigns only after every check,
 * so a refused load leaves the tween unchanged; load drops that result. advance moves time forward
 * and clamps it at the duration, and the linear and expo steps turn that time into a value.
 */
#include "game/interceptors/serializabletween.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "file.h"
#include "trace.h"

#include "safeguards.h"

namespace {

constexpr uint32_t kRecordSize = 16;

void putFloat(uint8_t* out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float getFloat(const uint8_t* in)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void cSerializableTween::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    for (const float value : {m_from, m_to, m_duration, m_time}) {
        uint8_t bytes[4];
        putFloat(bytes, value);
        stream->write(bytes, sizeof bytes);
    }
}

void cSerializableTween::load(Engine::iFile* stream) { loadChecked(stream); }

bool cSerializableTween::loadChecked(Engine::iFile* stream)
{
    if (stream == nullptr)
        return false;
    uint8_t record[kRecordSize] = {};
    if (stream->read(record, kRecordSize) != static_cast<int32_t>(kRecordSize)) {
        Engine::trace("(EE) Tween record is cut short.");
        return false;
    }
    std::array<float, 4> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = getFloat(record + 4 * i);
        if (!std::isfinite(values[i])) {
            Engine::trace("(EE) Tween record holds a value that is not a number.");
            return false;
        }
    }
    m_from = values[0];
    m_to = values[1];
    m_duration = values[2];
    m_time = values[3];
    return true;
}

void cSerializableTween::advance(float dt)
{
    m_time += dt;
    if (m_time > m_duration)
        m_time = m_duration;
}

float cLinearTween::step(float dt)
{
    advance(dt);
    if (m_duration == 0.0f)
        return m_from;
    // Halfway through, from 0 to 10 gives 5; a zero duration gives the start.
    return m_from + (m_to - m_from) * m_time / m_duration;
}

float cExpoTween::step(float dt)
{
    advance(dt);
    // Gives the exact end value at the finish; with zero duration and a non-negative step, advance
    // clamps time to 0, so this branch answers at once.
    if (m_time == m_duration)
        return (m_to - m_from) + m_from;
    return m_from + (m_to - m_from) * (1.0f - std::pow(2.0f, -10.0f * m_time / m_duration));
}
