#pragma once
// The combat fixture with a bullet of every kind, the effects they start
// (one that ends, one that loops for ever and a glowing mark), and helpers to fire tower
// bullets and to line walkers up on the long road.

#include <string>
#include <vector>

#include "game/bullets/bulletkinds.h"
#include "game/combat_fixture.h"

namespace kindstest {

using namespace combattest;

inline const char* const kKindBullets = R"(
  <flamer range="5,5,5" power="10,10,10" speed="600,600,600"><flame/><bullet rect="0,0,8,4"/></flamer>
  <row range="5,5,5" power="10,10,10" speed="600,600,600"><fireball count="3" delta="10" name="fire"/></row>
  <dud range="5,5,5" power="10,10,10" speed="600,600,600"><fireball count="3" delta="10" name="nothing"/></dud>
  <endless range="5,5,5" power="10,10,10" speed="600,600,600"><fireball count="1" name="fire_loop"/></endless>
  <swarm range="5,5,5" power="10,10,10" speed="600,600,600"><fireball count="-1" delta="1" name="fire"/></swarm>
  <bomb range="5,5,5" power="10,10,10" speed="300,300,300"><bomb_bullet rect="0,0,8,8" scale_min="0.5" scale_max="2"/></bomb>
  <stiff_bomb range="5,5,5" power="10,10,10" speed="300,300,300"><bomb_bullet rect="0,0,8,8" scale_min="1.5" scale_max="2"/></stiff_bomb>
  <buck range="0,0,0" power="50,50,50" speed="600,600,600" shoot_angle="20,40,40"><shotgun rect="0,0,8,8"/>
    <sound name="shot" sound_at_end="1"/></buck>
  <slug range="0,0,0" power="50,50,50" speed="600,600,600"><shotgun rect="0,0,8,8"/></slug>
  <rail range="5,5,5" power="40,40,40" speed="600,600,600" piercing="0.5,0.5,0.5"><piercing rect="0,0,8,8"/></rail>
  <bare_rail range="5,5,5" power="40,40,40" speed="600,600,600"><piercing rect="0,0,8,8"/></bare_rail>
  <rocket range="10,10,10" power="10,10,10" speed="100,100,100"><bullet rect="0,0,8,4"/></rocket>
  <lethal_rail range="5,5,5" power="1000,1000,1000" speed="600,600,600" piercing="1,1,1"><piercing rect="0,0,8,8"/></lethal_rail>
)";

class Kinds : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        auto& files = m_effects->files;
        std::string bullets = kBullets;
        bullets.insert(bullets.find("</bullets>"), kKindBullets);
        files.add(cBulletsManager::kFileName, bullets);
        effects_test::Recipe fire;
        fire.burst = 2;
        fire.lifeTicks = 5.0f;
        m_effects->addEffect("particles/fire.pfx", fire);
        // A mark that keeps glowing: a stream of short-lived particles.
        effects_test::Recipe mark;
        mark.rate = 50.0f;
        mark.lifeTicks = 20.0f;
        m_effects->addEffect("particles/mark.pfx", mark);
        std::string list;
        for (const char* name : {"hit_tower", "explode_tower", "autorepair_tower", "tower_burn", "hit_soldier_critical",
                                 "tower_death_shot", "exploding_soldier", "hit_ground", "enemy_hadgehog"})
            list += std::string("<effect name=\"") + name + "\" filename=\"particles/burst.pfx\"/>";
        list += R"(<effect name="flash" filename="particles/flash.pfx"/><effect name="fire" filename="particles/fire.pfx"/>)";
        list += R"(<effect name="fire_loop" filename="particles/fire.pfx" loop="-1"/>)";
        list += R"(<effect name="mark" filename="particles/mark.pfx" loop="-1"/>)";
        m_effects->addList(list);
        startCombat();
    }

    /** A tower bullet of the nest's node at the level. */
    cBulletBase* fire(const char* name, cVector2 from, cVector2 to, std::uint32_t level = 0, iTarget* aimed = nullptr)
    {
        return m_bullets->createBullet(name, from, to, root(0), level, aimed);
    }

    /** Steps the bullets and the effects until none is left; the steps taken (at most 20 s). */
    int land()
    {
        int steps = 0;
        for (; steps < 1200 && m_bullets->getBulletCount() > 0; ++steps) {
            m_bullets->update(cGame::kPlayStep);
            g_explodingManager->update(cGame::kPlayStep);
        }
        return steps;
    }

    /** Walkers on road 0 at the samples. */
    std::vector<cEnemyBase*> walkers(const std::vector<float>& samples)
    {
        std::vector<cEnemyBase*> units;
        for (float s : samples)
            units.push_back(walker(s));
        return units;
    }
};

} // namespace kindstest
