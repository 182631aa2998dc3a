#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/array.h"
#include "game/towers/constructionplace.h"
#include "game/towers/towerbase.h"

class cEngineeringConstruction;
class gfxAnimation2;

/**
 * The tower of type 0 whose description is tagged "engineer": it throws
 * hedgehogs or barbed wire onto the roads instead of firing guns. Its save
 * record is the tower's. The constructions it threw belong to the
 * constructions manager, which tells it when one of them is gone, so that it
 * may throw another.
 *
 * It keeps a stock that refills over time and throws one construction per
 * interval (the node's attack_speed, in seconds) on a free place of the paths
 * within its radius: just ahead of the leading enemy its kind fights, or,
 * with none, on the free place farthest from the base.
 */
class cEngineer : public cTowerBase {
public:
    /** Construction kinds: the type bits of the constructions. */
    static constexpr std::uint32_t kKindNone = 0;
    static constexpr std::uint32_t kKindHedgehog = 1;
    static constexpr std::uint32_t kKindBarbWire = 2;
    static constexpr std::uint32_t kKindBarbHedgehog = 3;
    /** Path samples per unit of length (25/13: samples lie about half a unit apart). */
    static constexpr float kSampleFactor = 1.9230769f;
    /** The place radius of every engineer until a description gives its own. */
    static constexpr float kDefaultConstructionRadius = 30.0f;

    cEngineer(const Engine::iXML* worldNode, std::int32_t type, cNode* node);
    /** A construction still in its hands is thrown (it is never left invisible). */
    ~cEngineer() override;

    /** The tower's record, then the places around where it stands. */
    void load(Engine::iFile* stream) override;
    /** The tower, then its figure turned to its last throw. */
    void draw(float scale) override;
    /** 1 with a full stock, else how far the next construction is made. */
    float getReloadProgress() const override;
    /** The tower's step; its figure stands still while the game is paused. */
    bool update(float dt, bool canFire) override;
    /** The throwing step, only with canFire; the guns of a tower are not run. */
    void updateGuns(float dt, bool canFire) override;
    void setPosition(const Engine::cVector2& point) override;
    /** The stock grows (never below 0) by what the new level allows more. */
    void setLevel(std::int32_t level) override;

    /** One of its constructions has left the map. */
    void onConstructionRemoved(cEngineeringConstruction* construction);
    /** The candidate places on every path within its radius, from the entry margin to the stop point. */
    void collectPlaces();
    /** Which places are free of constructions, vehicles, hedgehogs and the stop point. */
    void refreshPlaces();
    /** A construction on the chosen place, registered with the constructions manager; null when none. */
    cEngineeringConstruction* throwConstruction();
    /** A construction still in its hands leaves now. */
    void launchPending();

    std::uint32_t getKind() const { return m_kind; }
    std::uint32_t getThrowFrame() const { return m_throwFrame; }
    float getThrowAngle() const { return m_throwAngle; }
    float getThrowTimer() const { return m_throwTimer; }
    float getReloadTimer() const { return m_reloadTimer; }
    std::uint32_t getPlaced() const { return m_placed; }
    std::uint32_t getStock() const { return m_stock; }
    std::uint32_t getMaxConstructions() const;
    float getReloadTime() const;
    cEngineeringConstruction* getInFlight() const { return m_inFlight; }
    const gfxAnimation2* getAnimation() const { return m_animation.get(); }
    const tConstructionPlaces& getPlaces() const { return m_places; }
    const std::string& getThrowSound() const { return m_throwSound; }

    /** The radius shared by every engineer: it spaces the places and tells whether one is free. */
    static float getConstructionRadius() { return s_constructionRadius; }
    static void setConstructionRadius(float radius) { s_constructionRadius = radius; }

private:
    void readDescription(const Engine::iXML& towerNode);
    /** Launches the construction in its hands with the throw sound. */
    void release();
    /** A new construction of its kind at the point on the path; null without a kind or a description. */
    std::unique_ptr<cEngineeringConstruction> makeConstruction(const Engine::cVector2& point, cPath* path);
    unsigned levelIndex() const { return static_cast<unsigned>(getLevel()); }

    static float s_constructionRadius;

    float m_throwTimer = 0.0f;
    std::uint32_t m_kind = kKindNone;
    std::uint32_t m_throwFrame = 0;
    float m_throwAngle = 0.0f;
    const Engine::iXML* m_constructionDescription = nullptr;
    cArray<unsigned int, 3> m_maxConstructions;
    cArray<float, 3> m_reloadTime;
    std::uint32_t m_placed = 0;
    std::uint32_t m_stock = 0;
    float m_reloadTimer = 0.0f;
    cEngineeringConstruction* m_inFlight = nullptr;
    std::unique_ptr<gfxAnimation2> m_animation;
    tConstructionPlaces m_places;
    std::string m_throwSound = "upgrade_tower";
};
