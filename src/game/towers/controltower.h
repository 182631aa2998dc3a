#pragma once

#include <memory>
#include <string>

#include "game/towers/towerbase.h"

class gfxAnimation2;

/**
 * The tower of type 1: its gun watches the sky and sends the tower's
 * interceptors against aircraft. It waves a flag, shows an aiming effect
 * when an aircraft locks on it, keeps as many interceptors as its level's
 * "planes" and hands them to the tower that replaces it on an upgrade.
 *
 * Save record: the tower's record, then the number of its interceptors
 * (int32) and their records in the manager's order.
 */
class cControlTower : public cTowerBase {
public:
    cControlTower(const Engine::iXML* worldNode, std::int32_t type, cNode* node, bool& interceptorsBlocked);
    ~cControlTower() override;

    void save(Engine::iFile* stream) const override;
    /**
     * Reads the tower's record, then its interceptors. The records of a tower
     * the interceptors document does not configure are read and dropped; a
     * count that the bytes left cannot hold, or a record that cannot be
     * taken, marks the load broken.
     */
    void load(Engine::iFile* stream) override;
    void draw(float scale) override;
    bool update(float dt, bool canFire) override;
    void setPosition(const Engine::cVector2& point) override;
    void setup(cTowerBase* previous) override;
    /** The level, then the interceptors topped up to its "planes". */
    void setLevel(std::int32_t level) override;
    /**
     * Tops the interceptors filed under this tower up to its level's
     * "planes": the first new one starts at once, every further one after
     * its reload. A level change and a resurrection call it.
     */
    void topUpInterceptors();
    void onTargeted() override;
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;

    /** While set, no interceptor is given to or moved to this tower. */
    bool isInterceptorsBlocked() const { return m_interceptorsBlocked; }
    const gfxAnimation2* getFlag() const { return m_flag.get(); }
    const Engine::cVector2& getFlagOffset() const { return m_flagOffset; }
    const std::string& getAimingEffectName() const { return m_aimingEffectName; }

private:
    std::unique_ptr<gfxAnimation2> m_flag;
    Engine::cVector2 m_flagOffset;
    bool m_interceptorsBlocked;
    std::string m_aimingEffectName;
};
