#pragma once

#include "game/towers/towerbase.h"

/**
 * The tower of type 1: its gun watches the sky and sends the tower's
 * interceptors against aircraft. Its save record follows the tower's with
 * the number of its interceptors (int32) and their records.
 *
 * Until the interceptors exist it keeps none: it saves a count of 0, and a
 * record with a positive count cannot be read back.
 */
class cControlTower : public cTowerBase {
public:
    cControlTower(const Engine::iXML* worldNode, std::int32_t type, cNode* node, bool& interceptorsBlocked);
    ~cControlTower() override;

    void save(Engine::iFile* stream) const override;
    void load(Engine::iFile* stream) override;

    /** While set, no interceptor is given to or moved to this tower. */
    bool isInterceptorsBlocked() const { return m_interceptorsBlocked; }

private:
    bool m_interceptorsBlocked;
};
