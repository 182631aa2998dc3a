#include "resource/animation.h"

#include <cassert>
#include <cmath>

#include "bytereader.h"
#include "trace.h"

namespace Engine {

cAnimation::cAnimation(const std::string& name) : cResource(name)
{
    std::vector<uint8_t> file;
    if (!readWholeFile(name, file))
        throw cString<std::string>("Animation file not found: " + name);
    read(file.data(), file.size());
}

cAnimation::cAnimation(const std::string& name, const uint8_t* data, size_t size) : cResource(name) { read(data, size); }

void cAnimation::read(const uint8_t* data, size_t size)
{
    cByteReader in(data, size);
    in.mark();
    const uint32_t trackCount = in.u32();
    m_length = in.f32();
    // Every track takes at least its key count, parent and separator.
    in.require(trackCount, 12);
    m_tracks.resize(trackCount);
    m_current_frame.resize(trackCount);
    m_done.assign(trackCount, false);
    for (Track& track : m_tracks) {
        const uint32_t keyCount = in.u32();
        track.parent = in.u32();
        in.require(keyCount, 68);
        track.keys.resize(keyCount);
        for (Key& key : track.keys) {
            for (auto& row : key.matrix.m)
                for (float& v : row)
                    v = in.f32();
            key.time = in.f32();
        }
        in.mark();
    }
    checkParents();
}

void cAnimation::checkParents() const
{
    const size_t n = m_tracks.size();
    for (const Track& track : m_tracks)
        if (track.parent != kNoParent && track.parent >= n)
            throw "Animation parent index out of range";
    // Walk up from each track; a walk longer than the track count has gone round a cycle.
    std::vector<uint8_t> state(n, 0); // 0 unknown, 1 on the current walk, 2 reaches a root
    for (size_t start = 0; start < n; ++start) {
        size_t i = start;
        while (state[i] == 0) {
            state[i] = 1;
            if (m_tracks[i].parent == kNoParent)
                break;
            i = m_tracks[i].parent;
        }
        if (state[i] == 1 && m_tracks[i].parent != kNoParent)
            throw "Animation parents form a cycle";
        for (i = start; state[i] == 1; i = m_tracks[i].parent) {
            state[i] = 2;
            if (m_tracks[i].parent == kNoParent)
                break;
        }
    }
}

cMatrix4 cAnimation::blendTrack(const Track& track) const
{
    if (track.keys.empty())
        return cMatrix4();
    size_t b = 0;
    while (b < track.keys.size() && !(track.keys[b].time > m_time))
        ++b;
    if (b == track.keys.size())
        return track.keys.back().matrix;
    // Before the first key (and for keys without a time between them) the key itself holds.
    if (b == 0)
        return track.keys[0].matrix;
    const Key& ka = track.keys[b - 1];
    const Key& kb = track.keys[b];
    const float d = kb.time - ka.time;
    if (!(d > 0.0f))
        return kb.matrix;
    const float wa = 1.0f - (m_time - ka.time) / d;
    const float wb = 1.0f - (kb.time - m_time) / d;
    cMatrix4 m = ka.matrix * wa + kb.matrix * wb;
    m.setScale(ka.matrix.getScale() * wa + kb.matrix.getScale() * wb);
    return m;
}

void cAnimation::resolve(uint32_t index)
{
    // Iteratively, so that a long parent chain cannot exhaust the stack: first the
    // unresolved ancestors from the top down, then this track.
    std::vector<uint32_t> chain;
    for (uint32_t i = index; i != kNoParent && !m_done[i]; i = m_tracks[i].parent)
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const uint32_t parent = m_tracks[*it].parent;
        if (parent != kNoParent)
            m_current_frame[*it] = m_current_frame[*it] * m_current_frame[parent];
        m_done[*it] = true;
    }
}

void cAnimation::evaluate(float time, const std::vector<cMatrix4>* bindPoses)
{
    if (bindPoses == nullptr || time == m_time)
        return;
    if (m_length > 0.0f && std::isfinite(m_length)) {
        double t = std::fmod(static_cast<double>(time), static_cast<double>(m_length));
        if (t < 0.0)
            t += m_length;
        m_time = static_cast<float>(t);
    } else {
        // A file without a usable length has no period to wrap over.
        m_time = 0.0f;
    }
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        m_done[i] = false;
        m_current_frame[i] = blendTrack(m_tracks[i]);
    }
    for (uint32_t i = 0; i < m_tracks.size(); ++i)
        resolve(i);
    const size_t posed = std::min(m_tracks.size(), bindPoses->size());
    for (size_t i = 0; i < posed; ++i) {
        if (m_tracks[i].keys.empty())
            continue;
        cMatrix4 inverse;
        (*bindPoses)[i].affineInverse(inverse);
        m_current_frame[i] = inverse * m_current_frame[i];
    }
}

const cMatrix4& cAnimation::getCurrentFrame(uint32_t index) const
{
    assert(index < m_current_frame.size());
    return m_current_frame.at(index);
}

} // namespace Engine
