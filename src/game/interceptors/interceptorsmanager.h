#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Engine {
class iXML;
}
class cEnemyBase;
class iTarget;
class cInterceptor;
class cTowerBase;

/**
 * Keeps the interceptor aircraft of the running mission, each filed under
 * the control tower it belongs to. It reads the current world's entry of
 * "game/interceptors.xml" (one child per control tower name), creates
 * interceptors when a control tower is built, levels up, is upgraded or is
 * loaded, replaces those that crash, steps and draws them, makes them fall
 * when their tower is destroyed and removes them with their tower. It
 * answers the control towers' guns, which send interceptors against enemy
 * aircraft and call them back.
 *
 * Interceptors are kept in the order their towers were made (the tower's
 * serial), and within a tower in the order they were filed: every run
 * updates, draws and lists them in the same order.
 */
class cInterceptorsManager {
public:
    static constexpr const char* kFileName = "game/interceptors.xml";
    /** No tower keeps more interceptors than this, whatever its data says. */
    static constexpr unsigned kMaxPlanes = 8;

    cInterceptorsManager();
    virtual ~cInterceptorsManager();

    /**
     * A new interceptor of the tower, filed after its others and about to
     * take off (after its reload time with the reload flag); null without a
     * tower, its node, the world's entry or the tower's configuration, or
     * while the tower is blocked.
     */
    cInterceptor* addInterceptor(cTowerBase* tower, const bool& reload);
    /** An upgrade replaced the previous tower by this one: its interceptors move over and are topped up. */
    void attachTower(cTowerBase* previous, cTowerBase* tower);
    /** Steps every interceptor; a crashed one goes and, while its tower stands, a replacement follows. */
    void update(float dt);
    /** Deletes every interceptor. */
    void clear();
    void draw();
    /** The tower goes: its interceptors go at once, without a fall. */
    void removeTower(const cTowerBase* tower);
    /** The tower was destroyed: its interceptors fall. */
    void onTowerLost(const cTowerBase* tower);
    /** Appends every interceptor, which enemy weapons may aim at. */
    void collectTargets(std::vector<iTarget*>& out) const;

    /** The first interceptor of the tower that chases the target; null when none does. */
    cInterceptor* findAttacker(const cTowerBase* tower, const cEnemyBase* target) const;
    /** Whether the tower has an interceptor without a target that may take off. */
    bool hasFreeInterceptor(const cTowerBase* tower) const;
    /**
     * Sends one interceptor of the tower without a target, and neither in
     * battle nor falling, after the aircraft; with release calls back every
     * one that chases it. Only aircraft; a send only for a free one.
     */
    void attackTarget(cTowerBase* tower, cEnemyBase* target, const bool& release);
    std::vector<cInterceptor*> getInterceptorsOf(const cTowerBase* tower) const;
    std::size_t countInterceptorsOf(const cTowerBase* tower) const;
    std::size_t getCount() const { return m_interceptors.size(); }
    /** The number of interceptors the tower keeps at its level. */
    static unsigned getPlanes(const cTowerBase& tower);
    /** The tower's configuration entry, or null. */
    const Engine::iXML* findEntry(const cTowerBase* tower) const;
    /** Every interceptor, in the manager's order. */
    std::vector<cInterceptor*> getAll() const;

    cInterceptorsManager(const cInterceptorsManager&) = delete;
    cInterceptorsManager& operator=(const cInterceptorsManager&) = delete;

private:
    struct cEntry {
        cTowerBase* m_tower;
        std::unique_ptr<cInterceptor> m_interceptor;
    };
    using tMap = std::multimap<std::uint64_t, cEntry>;

    /** The entries of the tower, in their order. */
    std::pair<tMap::iterator, tMap::iterator> entriesOf(const cTowerBase* tower);
    std::pair<tMap::const_iterator, tMap::const_iterator> entriesOf(const cTowerBase* tower) const;

    Engine::iXML* m_document = nullptr;
    const Engine::iXML* m_worldNode = nullptr;
    tMap m_interceptors;
};
