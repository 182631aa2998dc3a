#pragma once
// Vehicles, troopers, hedgehogs and wire on a level of the tests' own, over
// the enemies' fixture: roads 0 (west to east, y 300) and 1 (north to south,
// x 500) cross at a crossroad, each with a satellite beside it; road 2 (y 600)
// crosses a bridge from x 300 to 450, over road 3 (x 375); road 4 runs
// diagonally through the crossroad without satellites. The units: a soldier
// without deviation (0), a bike (1, pressure 0.5), a tank without "pressure"
// (2), a heavy tank (3, pressure 2, slower) and a fast tank (4); the
// constructions: a hedgehog and a plain wire. The pushing sound is counted.

#include <cstring>
#include <memory>
#include <string>

#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/enemy_fixture.h"
#include "game/units/path.h"
#include "game/units/tankbase.h"
#include "game/units/trooperbase.h"
#include "xmldocument.h"

namespace roadstest {

inline const char* const kUnits = R"(<units_file><units>
  <soldier internal_id="0" kind="0" speed="60" health="100" path_deviation="0"><base rect="0,0,16,12"/></soldier>
  <bike internal_id="1" kind="3" speed="120" health="50" pressure="0.5"><base rect="0,0,20,10"/></bike>
  <tank internal_id="2" kind="1" speed="30" health="400"><base rect="0,0,40,24"/></tank>
  <heavy internal_id="3" kind="1" speed="20" health="800" pressure="2"><base rect="0,0,40,24"/></heavy>
  <fast internal_id="4" kind="1" speed="60" health="300"><base rect="0,0,40,24"/></fast>
</units></units_file>)";

inline const char* const kHedgehog = R"(<c hp="500" self_radius="12"><sprite rect="0,0,24,24" hotspot="12,12"/></c>)";
inline const char* const kWire = R"(<c damage_sec="10" slow_coof="0.5" slow_time="2" damage="0.25"><sprite rect="0,0,40,20" hotspot="20,10"/></c>)";

/** A straight path or satellite from (x0, y0) to (x1, y1), four base points. */
inline std::string line(const char* element, const std::string& attributes, int x0, int y0, int x1, int y1)
{
    std::string text = std::string("<") + element + " " + attributes + ">";
    for (int i = 0; i < 4; ++i)
        text += "<p point=\"" + std::to_string(x0 + (x1 - x0) * i / 3) + "," + std::to_string(y0 + (y1 - y0) * i / 3) + "\"/>";
    return text + "</" + element + ">";
}

inline std::string level()
{
    return R"(<level><mission lives="9" money_start="0"><background box_exploding_pos="900,700">
      <background rect="0,0,1024,768"/><pathes>)" +
           line("path", "id=\"0\"", -100, 300, 1100, 300) + line("path", "id=\"1\"", 500, -100, 500, 900) +
           line("path", "id=\"2\"", -100, 600, 1100, 600) + line("path", "id=\"3\"", 375, 450, 375, 900) +
           line("path", "id=\"4\"", 250, 50, 750, 550) + "</pathes><satellite_pathes>" +
           line("satellite", "id=\"10\" satellite_of=\"0\"", 100, 340, 900, 340) +
           line("satellite", "id=\"11\" satellite_of=\"1\"", 540, 0, 540, 800) +
           line("satellite", "id=\"12\" satellite_of=\"2\"", 0, 640, 1000, 640) +
           R"(</satellite_pathes><bridges><b rect="0,0,4,4" enter_pos="300,600" exit_pos="450,600"/></bridges>
      <crossroads><c position="500,300" radius="40"/></crossroads></background></mission></level>)";
}

inline std::string soundsWithPushing()
{
    std::string text = enemytest::soundsFile();
    const std::string pushing = R"(<sound name="unit_hedgehog_putting" filename="sounds/beep.wav" max_count="1"/>)";
    return text.insert(text.find("</sounds>"), pushing);
}

class Roads : public enemytest::Enemies {
protected:
    void SetUp() override
    {
        Enemies::SetUp();
        m_effects->files.add("game/units.xml", kUnits);
        m_effects->files.add("game/level.xml", level());
        m_effects->files.add("sounds/soundmanager.xml", soundsWithPushing());
        m_hedgehogXml = std::make_unique<Engine::cXML>(kHedgehog, std::strlen(kHedgehog));
        m_wireXml = std::make_unique<Engine::cXML>(kWire, std::strlen(kWire));
        start();
        // Loaded again with the mission's managers in place, so that the crossroad sees the roads.
        ASSERT_TRUE(m_game.loadMission(0));
        m_traces.clear();
    }

    void TearDown() override
    {
        if (m_constructions)
            m_constructions->removeAll();
        Enemies::TearDown();
    }

    cPath& road(int id) const { return *m_world->findPath(id); }

    /** The sample index of road id nearest to the point. */
    float sampleAt(int id, float x, float y) const { return static_cast<float>(road(id).findNearestPoint(x, y)); }

    cTankBase* vehicle(int unitId, int pathId, float distance)
    {
        return dynamic_cast<cTankBase*>(spawn(unitId, pathId, distance));
    }
    cTrooperBase* trooper(int pathId, float distance, int unitId = 0)
    {
        return dynamic_cast<cTrooperBase*>(spawn(unitId, pathId, distance));
    }

    /** A hedgehog of the description on road id at the point, registered with the manager. */
    cHedgehog* hedgehog(int id, float x, float y, const Engine::iXML* description = nullptr)
    {
        auto made = std::make_unique<cHedgehog>(description != nullptr ? *description : *m_hedgehogXml,
                                                Engine::cVector2(x, y), nullptr, &road(id));
        return static_cast<cHedgehog*>(m_constructions->addConstruction(std::move(made)));
    }
    cBarbWire* wire(int id, float x, float y)
    {
        auto made = std::make_unique<cBarbWire>(*m_wireXml, Engine::cVector2(x, y), nullptr, &road(id));
        return static_cast<cBarbWire*>(m_constructions->addConstruction(std::move(made)));
    }

    /** One play step of the enemies and the constructions. */
    void play(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            m_enemies->update(cGame::kPlayStep);
            m_constructions->update(cGame::kPlayStep);
        }
    }

    cPushGroup* groupOf(const iCollisionObject* object) const { return m_constructions->findGroupOf(object); }
    /** Stands the unit still until its group is pushed again. */
    static void hold(cEnemyBase* unit) { unit->setSpeed(0.0f); }

    std::unique_ptr<Engine::cXML> m_hedgehogXml;
    std::unique_ptr<Engine::cXML> m_wireXml;
};

} // namespace roadstest
