#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cBulletBase;
class cNode;
class cTowerBase;
class gfxSprite;
class iTarget;

/**
 * Owns every bullet of the running mission. It builds bullets by the name
 * of their description in "game/bullets.xml" for the weapons that fire them,
 * steps them in the mission's play steps, deletes those that are finished,
 * and draws them in two passes: with the ground and with the air.
 *
 * A description's kind child picks the class; of the kinds, only plain
 * bullets ("bullet") are made so far, every other kind gives no bullet.
 *
 * Bullets refer to their aimed target and their owner tower without owning
 * them: whoever deletes an enemy, tower or interceptor first tells the
 * manager (forgetTarget, forgetTower), so that no bullet keeps it. A
 * bullet's target is set here only (as it is made, and cleared as its target
 * goes): the manager files its bullets by target, so that a unit's death
 * reaches the bullets aimed at it without a walk over every bullet.
 */
class cBulletsManager {
public:
    static constexpr const char* kFileName = "game/bullets.xml";
    using tBullets = std::list<std::unique_ptr<cBulletBase>>;

    /** No bullets; the descriptions from the resource manager (traced when missing). */
    cBulletsManager();
    virtual ~cBulletsManager();

    /**
     * A tower weapon's bullet of the description, at the tower's node and
     * level, aimed at the target; it hits enemies. Null when the name has no
     * description or the description no kind this game makes.
     */
    cBulletBase* createBullet(const std::string& name, const Engine::cVector2& start, const Engine::cVector2& target,
                              cNode* towerLevels, std::uint32_t level, iTarget* aimed);
    /**
     * An enemy weapon's bullet, its power times the factor: it hits the
     * aimed target's kind (towers or interceptors); flames and fireballs
     * always hit towers. Null as above, and for shotguns and piercing rounds.
     */
    cBulletBase* createBullet(const std::string& name, const Engine::cVector2& start, const Engine::cVector2& target,
                              const float& damageFactor, iTarget* aimed);
    /** Whether the file has a description of that name; false without the file. */
    bool hasBullet(const std::string& name) const;
    /** One play step of every bullet; a finished one is deleted at once. */
    void update(float step);
    /** Deletes every bullet. */
    void clear();
    /** The bullets aimed at enemies and towers. */
    void drawGroundBullets();
    /** The bullets aimed at aircraft and interceptors. */
    void drawAirBullets();

    /** No bullet is aimed at the target from now on; call it before the target is deleted. */
    void forgetTarget(const iTarget* target);
    /** No bullet refers to the tower, as its target or its owner; call it before the tower is deleted. */
    void forgetTower(const cTowerBase* tower);

    /**
     * The sprite of a picture node of the description a bullet is being
     * made from here, read on first use and kept with the file: each bullet
     * takes a copy instead of reading the node again. Null for any other
     * node (a description this manager is not making a bullet from).
     */
    const gfxSprite* spriteOf(const Engine::iXML& picture);

    const tBullets& getBullets() const { return m_bullets; }
    std::size_t getBulletCount() const { return m_bullets.size(); }

    cBulletsManager(const cBulletsManager&) = delete;
    cBulletsManager& operator=(const cBulletsManager&) = delete;

private:
    /** The description of the name, or null. */
    const Engine::iXML* findDescription(const std::string& name) const;
    /** Takes the bullet, aims it and lists it last; null stays null. */
    cBulletBase* adopt(cBulletBase* bullet, iTarget* aimed);
    /** Takes the bullet, about to be deleted, out of its target's file. */
    void unfile(const cBulletBase& bullet);

    Engine::iXML* m_document = nullptr;
    tBullets m_bullets;
    /**
     * The bullets of m_bullets aimed at each target, in no particular order
     * (clearing a bullet's target has no other effect); a target with none
     * has no entry, so that a new object at a freed address starts afresh.
     */
    std::unordered_map<const iTarget*, std::vector<cBulletBase*>> m_aimedAt;
    /** The description createBullet is making a bullet from, or null. */
    const Engine::iXML* m_making = nullptr;
    std::unordered_map<const Engine::iXML*, std::unique_ptr<gfxSprite>> m_sprites;
};
