/*
 * Stores a key list in either a three-key inline array or a heap array. Every setter and the
 * reader go through SetKeys, which first releases the old storage and then copies. release frees
 * only heap storage. Deserialize collects the keys in a vector and hands them to SetKeys.
 */
#include "KeyList.h"

#include <algorithm>
#include <vector>

#include "FileManager.h"

namespace PfxParticles {

namespace {
// Each key in the file takes 28 bytes: two floats and five 32-bit words.
constexpr uint32_t kKeyBytes = 28;
}

CPfxKeyList::~CPfxKeyList()
{
    release();
}

void CPfxKeyList::release()
{
    // Inline storage lives inside the object and must not be deleted.
    if (m_pKeys != m_Inline)
        delete[] m_pKeys;
    m_pKeys = nullptr;
    m_nCount = 0;
}

void CPfxKeyList::SetKeys(const CPfxKey* keys, int32_t count, bool smooth)
{
    release();
    m_bSmooth = smooth;
    // A non-positive count leaves the list empty, but the smooth flag is still set.
    if (count <= 0)
        return;
    m_pKeys = count <= kInlineKeys ? m_Inline : new CPfxKey[static_cast<size_t>(count)];
    std::copy(keys, keys + count, m_pKeys);
    m_nCount = count;
}

void CPfxKeyList::CopyFrom(const CPfxKeyList& other)
{
    // SetKeys releases this list's keys before it copies, so copying a list into itself would read
    // keys that are already gone.
    if (&other == this)
        return;
    SetKeys(other.m_pKeys, other.m_nCount, other.m_bSmooth);
}

void CPfxKeyList::SetSingleKey(float value)
{
    CPfxKey key;
    key.m_fValue = value;
    SetKeys(&key, 1, false);
}

void CPfxKeyList::Scale(float factor)
{
    for (int32_t i = 0; i < m_nCount; ++i)
        m_pKeys[i].m_fValue *= factor;
}

void CPfxKeyList::Deserialize(Engine::CArchive& archive, uint32_t /*version*/)
{
    release();
    const uint32_t count = archive.ReadU32();
    // This throws before the loop when count × 28 bytes exceed what is left in the file.
    archive.CheckAvailable(count, kKeyBytes);
    std::vector<CPfxKey> keys;
    // The reservation is capped at 1024, so a huge count read from the file cannot force a huge
    // allocation up front.
    keys.reserve(std::min<uint32_t>(count, 1024));
    for (uint32_t i = 0; i < count; ++i) {
        CPfxKey key;
        key.m_fTime = archive.ReadF32();
        key.m_fValue = archive.ReadF32();
        // The file stores key words 2, 3, 5, 4, 6 in that order.
        key.m_Words[0] = archive.ReadU32();
        key.m_Words[1] = archive.ReadU32();
        key.m_Words[3] = archive.ReadU32();
        key.m_Words[2] = archive.ReadU32();
        key.m_Words[4] = archive.ReadU32();
        keys.push_back(key);
    }
    const bool smooth = archive.ReadFlag();
    // SetKeys takes an int32 count.
    if (keys.size() > static_cast<size_t>(INT32_MAX))
        throw Engine::CException("Archive serialization error: Cannot read %d bytes, %d readed", INT32_MAX, 0);
    SetKeys(keys.data(), static_cast<int32_t>(keys.size()), smooth);
}

} // namespace PfxParticles
