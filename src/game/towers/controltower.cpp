#include "game/towers/controltower.h"

#include "game/recordbytes.h"
#include "trace.h"

#include "safeguards.h"

cControlTower::cControlTower(const Engine::iXML* worldNode, std::int32_t type, cNode* node, bool& interceptorsBlocked)
    : cTowerBase(worldNode, type, node), m_interceptorsBlocked(interceptorsBlocked)
{
}

cControlTower::~cControlTower() = default;

void cControlTower::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cTowerBase::save(stream);
    cRecordWriter count;
    count.putInt(0);
    count.writeTo(stream);
}

void cControlTower::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    m_interceptorsBlocked = true;
    cTowerBase::load(stream);
    m_interceptorsBlocked = false;
    if (isLoadBroken())
        return;
    cRecordReader record(stream);
    const std::int32_t count = record.getInt();
    if (!record.ok() || count != 0) {
        // The interceptors' records follow, and only an interceptor knows its length.
        Engine::trace("(EE) Control tower record holds %d interceptors; none can be read.", count);
        markLoadBroken();
    }
}
