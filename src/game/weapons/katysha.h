#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/array.h"
#include "game/weapons/gun.h"

class cEmitter;
class cPath;
class iTarget;

/**
 * The rocket launcher. It shoots at a stretch of road, not at a unit: near
 * the end of its reload it picks the stretch that ends where its target
 * will be when the shells land, marks the landing points, turns there and
 * launches a salvo in waves (one shell at the centre, then pairs further out
 * on both sides), every shell timed to land after the same flight time.
 * While a salvo runs the tower's targets are ignored.
 */
class cKatysha : public cGun {
public:
    /** Path samples per unit of length. */
    static constexpr float kSamplesPerUnit = 1.9230769f;

    cKatysha(const Engine::iXML& node, cTowerBase* tower);
    ~cKatysha() override;

    float getReloadRemaining() const override { return m_reloadRemaining; }
    /** Nothing while a salvo runs. */
    void setTarget(cEnemyBase* target) override;
    /** The gun, then the landing marks while the salvo has not left yet. */
    void draw(std::int32_t layer, float scale) override;
    /** Aiming, the waves and the reload; always 0. */
    float update(float dt) override;
    /** Chooses the target area on the target's path and starts aiming. */
    virtual void aimAt(iTarget* target);

    bool isSalvoRunning() const { return m_salvoRunning; }
    float getAimingRemaining() const { return m_aimingRemaining; }
    std::uint32_t getWaveIndex() const { return m_waveIndex; }
    float getCentre() const { return m_centre; }
    cPath* getTargetPath() const { return m_targetPath; }
    /** Shells per salvo at the level, at least 1. */
    std::int32_t getShells() const;
    float getRange() const { return m_range[m_level]; }
    float getSpeed() const { return m_speed[m_level]; }
    cEmitter* getTargetAreaEffect() const { return m_targetAreaEffect.get(); }

private:
    /** Wave k of the salvo. */
    void launchWave(std::uint32_t k);
    /** One shell from the rail's point at the side offset to the path's point at the index. */
    void launchShell(float side, float landing, float flightTime, bool atOwnSpeed);
    /** The effect at the back of the rail for a shell at the side offset. */
    void startFireEffect(float side) const;
    /** The rail's point at (x, side) in the gun's frame. */
    Engine::cVector2 railPoint(float x, float side) const;

    bool m_salvoRunning = false;
    float m_aimingRemaining = 0.0f;
    std::uint32_t m_waveIndex = 0;
    float m_reloadRemaining = 0.0f;
    cArray<float, 3> m_aimingTime;
    cArray<int, 3> m_shells;
    cArray<float, 3> m_deltaTime;
    cArray<float, 3> m_range;
    cArray<float, 3> m_speed;
    cPath* m_targetPath = nullptr;
    float m_centre = 0.0f;
    std::string m_fireName;
    std::unique_ptr<cEmitter> m_targetAreaEffect;
};
