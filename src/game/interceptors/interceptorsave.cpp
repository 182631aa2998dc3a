// An interceptor's record in the mid-mission save.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "game/interceptors/interceptor.h"
#include "game/interceptors/serializabletween.h"
#include "game/recordbytes.h"
#include "trace.h"

#include "safeguards.h"

namespace {

// Writes the presence flag and flushes the writer before the tween's own 16 bytes, so they follow
// the flag in the stream; the caller goes on with a fresh writer.
void putTween(cRecordWriter& out, Engine::iFile* stream, const cSerializableTween* tween)
{
    out.putFlag(tween != nullptr);
    out.writeTo(stream);
    out = cRecordWriter();
    if (tween != nullptr)
        tween->save(stream);
}

// A presence byte: 0 or 1, anything else refuses the record.
bool readPresence(cRecordReader& in, bool& present)
{
    // present is set before the check, so callers must look at the result first.
    const std::int32_t byte = in.getByte();
    present = byte == 1;
    return in.ok() && (byte == 0 || byte == 1);
}

// A tween's 16 bytes into a new tween of the class, every value finite.
template <class T> bool readTween(Engine::iFile* stream, std::shared_ptr<T>& out)
{
    // out is only assigned after a good load, so a failed read leaves it as it was.
    auto tween = std::make_shared<T>(0.0f, 0.0f, 0.0f);
    if (!tween->loadChecked(stream))
        return false;
    out = std::move(tween);
    return true;
}

bool finite(std::initializer_list<float> values)
{
    for (const float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

// Reads the chunks in the order save writes them: a head, the speed tween if flagged, the body,
// two take-off tweens if flagged, the return offset, the scale tween if flagged and the draw
// scale. Each new reader starts where the raw tween bytes ended.
bool cInterceptorRecord::read(Engine::iFile* stream)
{
    if (stream == nullptr)
        return false;
    cRecordReader head(stream);
    m_state = head.getInt();
    m_pendingState = head.getInt();
    bool present = false;
    if (!readPresence(head, present) || m_state < 0 || m_state > 7 || m_pendingState < 0 || m_pendingState > 7) {
        Engine::trace("(EE) Interceptor record is cut short or names an unknown state.");
        return false;
    }
    if (present && !readTween(stream, m_speed))
        return false;
    cRecordReader body(stream);
    m_position.x = body.getFloat();
    m_position.y = body.getFloat();
    m_previousPosition.x = body.getFloat();
    m_previousPosition.y = body.getFloat();
    m_angle = body.getFloat();
    m_health = body.getFloat();
    const std::int32_t finished = body.getByte();
    m_finished = finished == 1;
    m_remainingTurn = body.getFloat();
    m_patrolVector.x = body.getFloat();
    m_patrolVector.y = body.getFloat();
    if (!body.ok() || (finished != 0 && finished != 1) ||
        !finite({m_position.x, m_position.y, m_previousPosition.x, m_previousPosition.y, m_angle, m_health,
                 m_remainingTurn, m_patrolVector.x, m_patrolVector.y}) ||
        !readPresence(body, present)) {
        Engine::trace("(EE) Interceptor record is cut short or holds a value that is not a number.");
        return false;
    }
    // save writes two tweens after a set flag, so both are read.
    if (present && (!readTween(stream, m_takeOffX) || !readTween(stream, m_takeOffY)))
        return false;
    cRecordReader tail(stream);
    m_returnOffset.x = tail.getFloat();
    m_returnOffset.y = tail.getFloat();
    if (!tail.ok() || !finite({m_returnOffset.x, m_returnOffset.y}) || !readPresence(tail, present))
        return false;
    if (present && !readTween(stream, m_scale))
        return false;
    cRecordReader last(stream);
    m_drawScale = last.getFloat();
    if (!last.ok() || !std::isfinite(m_drawScale)) {
        Engine::trace("(EE) Interceptor record is cut short.");
        return false;
    }
    return true;
}

void cInterceptor::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cRecordWriter out;
    out.putInt(m_state);
    out.putInt(m_pendingState);
    putTween(out, stream, m_speedTween.get());
    out.putFloat(m_position.x);
    out.putFloat(m_position.y);
    out.putFloat(m_previousPosition.x);
    out.putFloat(m_previousPosition.y);
    out.putFloat(m_angle);
    // Only the current level's health is written; load puts it back into whatever level is current
    // then.
    out.putFloat(m_health[level()]);
    out.putFlag(m_finished);
    out.putFloat(m_remainingTurn);
    out.putFloat(m_patrolVector.x);
    out.putFloat(m_patrolVector.y);
    const bool takeOff = m_xTween != nullptr;
    out.putFlag(takeOff);
    out.writeTo(stream);
    out = cRecordWriter();
    if (takeOff) {
        m_xTween->save(stream);
        // With no y tween, an expo tween of zeros is written, which keeps two tweens after the
        // flag as read expects.
        if (m_yTween)
            m_yTween->save(stream);
        else
            cExpoTween(0.0f, 0.0f, 0.0f).save(stream);
    }
    // The writer was flushed before the tweens, so these values go out after them from a fresh
    // buffer.
    out.putFloat(m_returnOffset.x);
    out.putFloat(m_returnOffset.y);
    putTween(out, stream, m_scaleTween.get());
    out.putFloat(m_drawScale);
    out.writeTo(stream);
}

void cInterceptor::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    // Reading into a separate record means a failed read leaves every member as it was, apart from
    // m_loadBroken.
    cInterceptorRecord record;
    if (!record.read(stream)) {
        m_loadBroken = true;
        return;
    }
    m_state = record.m_state;
    m_pendingState = record.m_pendingState;
    m_speedTween = record.m_speed;
    setPosition(record.m_position);
    m_previousPosition = record.m_previousPosition;
    m_angle = record.m_angle;
    m_health[level()] = record.m_health;
    m_finished = record.m_finished;
    planReturn();
    // The saved remaining turn and patrol vector are assigned after planReturn, so they win over
    // anything it sets in them.
    m_remainingTurn = record.m_remainingTurn;
    m_patrolVector = record.m_patrolVector;
    setFollowTweens(record.m_takeOffX, record.m_takeOffY);
    m_returnOffset = record.m_returnOffset;
    m_scaleTween = record.m_scale;
    m_drawScale = record.m_drawScale;
    // A restored fall needs its strike, aimed from where the flyer is now; a
    // fall still pending prepares its own when it is entered.
    if (m_state == kStateFall) {
        prepareFall();
        // The restored fall keeps the saved speed tween, when there is one, whatever prepareFall
        // did to m_speedTween.
        if (record.m_speed)
            m_speedTween = record.m_speed;
    }
}
