#pragma once

#include <cstdint>
#include <vector>

namespace Engine {
class CArchive;
}

namespace PfxParticles {

/** One key: time, value and five words kept from the file (key words 2 to 6). */
struct CPfxKey {
    float m_fTime = 0;
    float m_fValue = 0;
    uint32_t m_Words[5] = {};
};

/** One time curve. Up to three keys live inline; more are allocated. */
class CPfxKeyList {
public:
    static constexpr int32_t kInlineKeys = 3;

    CPfxKeyList() = default;
    ~CPfxKeyList();
    CPfxKeyList(const CPfxKeyList&) = delete;
    CPfxKeyList& operator=(const CPfxKeyList&) = delete;

    /** The curve at time t: linear, or eased when smooth; 0 for an empty list. */
    float GetValue(float t) const
    {
        // Inline: every particle samples about ten curves each step.
        if (m_nCount <= 0)
            return 0.0f;
        const CPfxKey* k = m_pKeys;
        if (m_nCount == 1 || t <= k[0].m_fTime)
            return k[0].m_fValue;
        if (t >= k[m_nCount - 1].m_fTime)
            return k[m_nCount - 1].m_fValue;
        int32_t i = 0;
        while (i + 2 < m_nCount && t > k[i + 1].m_fTime)
            ++i;
        // t lies above k[i].time here, so the span is positive.
        float f = (t - k[i].m_fTime) / (k[i + 1].m_fTime - k[i].m_fTime);
        if (m_bSmooth)
            f = f * f * (3.0f - 2.0f * f);
        return k[i].m_fValue + (k[i + 1].m_fValue - k[i].m_fValue) * f;
    }
    /** GetValue, with the single-key case up front: most curves are constants. */
    float Sample(float t) const { return m_nCount == 1 ? m_pKeys[0].m_fValue : GetValue(t); }
    /** Takes the other list's keys and smooth flag. */
    void CopyFrom(const CPfxKeyList& other);
    /** One key at time 0 with value, smooth off. */
    void SetSingleKey(float value);
    /** Multiplies every key's value. */
    void Scale(float factor);
    /** Reads count, keys and the smooth flag. */
    void Deserialize(Engine::CArchive& archive, uint32_t version);
    /** Replaces the keys (copied). */
    void SetKeys(const CPfxKey* keys, int32_t count, bool smooth);

    int32_t GetCount() const { return m_nCount; }
    const CPfxKey& GetKey(int32_t i) const { return m_pKeys[i]; }
    bool IsSmooth() const { return m_bSmooth; }
    bool IsInline() const { return m_pKeys == m_Inline; }

private:
    void release();

    int32_t m_nCount = 0;
    CPfxKey* m_pKeys = nullptr;
    bool m_bSmooth = false;
    CPfxKey m_Inline[kInlineKeys];
};

/** The colour gradient of a layer. */
struct CPfxColorKey {
    float m_fTime = 0, m_fRed = 0, m_fGreen = 0, m_fBlue = 0, m_fAlpha = 0;
};

struct CPfxColorKeyList {
    std::vector<CPfxColorKey> m_Keys;
    int32_t m_nRepeat = 1;
};

} // namespace PfxParticles
