#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cEngineer;
class cPath;
class gfxSprite;
class iCollisionObject;

/** Type bits of a construction (cEngineeringConstruction::getType). */
constexpr std::uint32_t kConstructionObstacle = 1; ///< blocks vehicles: a hedgehog with a collision part
constexpr std::uint32_t kConstructionWire = 2;     ///< carries wire values that troopers feel

/**
 * What an engineer puts on a road (barbed wire, hedgehogs), or a dead unit
 * leaves there. The constructions manager owns every construction, updates
 * and draws it and deletes it once it is destroyed. All damage a
 * construction deals is summed for its engineer's experience.
 */
class cEngineeringConstruction {
public:
    /**
     * Reads the description's "sprite" and its effect and sound names. With
     * an engineer (not owned: it may be sold while the construction stands)
     * the construction is thrown from the engineer's position and stays
     * invisible until launched. The path is for the kinds that stand on one.
     */
    cEngineeringConstruction(const Engine::iXML& description, const Engine::cVector2& position, cEngineer* engineer,
                             cPath* path);
    virtual ~cEngineeringConstruction();

    /** The sprite at its place, turned by the angle, while visible. */
    virtual void draw();
    virtual void update(float dt);
    virtual void setPosition(const Engine::cVector2& position) { m_position = position; }
    /** Destroyed once: the manager deletes it in its next update. */
    virtual void onDestroyed();
    virtual bool isOffBridge() const = 0;
    /** kConstructionObstacle and kConstructionWire bits. */
    virtual std::uint32_t getType() const = 0;
    /** Whether a circle at (x, y) of radius r touches it. */
    virtual bool intersects(float x, float y, float r) const = 0;

    /**
     * The vehicle loses the fraction of its maximum health; the damage counts
     * in full for the engineer even when the vehicle had less left.
     */
    void damageVehicle(iCollisionObject* vehicle, float fraction);
    void addDealtDamage(float damage) { m_dealtDamage += damage; }
    /** Thrown by its engineer: it shows and flies from the engineer to its place. */
    void launch();
    /** The dealt damage goes to the engineer as experience, while the towers manager still holds it. */
    void transferExperience();
    /** Its engineer is gone (sold, destroyed, replaced): nothing reports to it any more. */
    void forgetEngineer() { m_engineer = nullptr; }

    const Engine::cVector2& getPosition() const { return m_position; }
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getDealtDamage() const { return m_dealtDamage; }
    bool isDestroyed() const { return m_destroyed; }
    bool isVisible() const { return m_visible; }
    bool isFlying() const { return m_flying; }
    float getScale() const { return m_scale; }
    cEngineer* getEngineer() const { return m_engineer; }
    const gfxSprite* getSprite() const { return m_sprite.get(); }
    /** The sprite's scaled width and height in whole pixels; 0 without a sprite. */
    std::int32_t getSpriteWidth() const;
    std::int32_t getSpriteHeight() const;

    cEngineeringConstruction(const cEngineeringConstruction&) = delete;
    cEngineeringConstruction& operator=(const cEngineeringConstruction&) = delete;

    /** A throw flies this many units a second. */
    static constexpr float kFlightSpeed = 100.0f;

protected:
    /** Plays a sound of the game's sounds once; nothing for an empty name. */
    static void playSound(const std::string& name);
    /** Starts an effect of the effects manager at the position, not forced; nothing for an empty name. */
    void startEffect(const std::string& name) const;

    Engine::cVector2 m_position;
    float m_angle = 0.0f;
    float m_dealtDamage = 0.0f;
    bool m_destroyed = false;
    bool m_visible = true;
    bool m_flying = false;
    Engine::cVector2 m_flightPosition;
    cEngineer* m_engineer;
    float m_scale = 1.0f;
    float m_scaleRate = 0.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    std::string m_dustName;
    std::string m_deploymentSound = "sell_tower";
    std::string m_destructionEffect;
    std::string m_destructionSound = "explode_unit_ground";
};

/**
 * A per-level value of a construction description: the key's default three
 * times, overwritten by up to three numbers of the attribute, taken at the
 * level modulo 3.
 */
float readLevelValue(const Engine::iXML& description, const wchar_t* key, float fallback, std::uint32_t level);
