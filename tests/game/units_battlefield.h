#pragma once
// A battlefield frame with units on it: world 0 of a small level of the
// test's own with the data set's units of that world, and the game object's
// managers that units reach while they move, fight and burn.
#include <memory>

#include <gtest/gtest.h>

#include "game/battlefield_frame.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "game/world_list.h"

namespace battlefield {

class UnitsBattlefield : public BattlefieldFrame {
protected:
    /**
     * Adds the world list and the level to the frame's files (the effects
     * manager's when it is open, else the drawable resources'), then selects
     * world 0 and loads the level. Call under ASSERT_NO_FATAL_FAILURE.
     */
    void openUnits(const char* level)
    {
        const auto addFile = [this](const char* name, const char* text) {
            if (effects)
                effects->files.add(name, text);
            else
                resources->addFile(name, text);
        };
        addFile("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        addFile("game/worlds.xml", R"(<w world_size="256,160"><worlds><world world_number="0" path="game/level.xml"
            units_path="game/units/world_0.xml"/></worlds></w>)");
        addFile("game/level.xml", level);
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        cEnemyManager::forgetUnitsTable();
        world = std::make_unique<cWorld>();
        ASSERT_TRUE(world->selectWorld(0, false));
        ASSERT_TRUE(world->loadLevel(0));
        dissolving = std::make_unique<cDissolvingManager>();
        game.m_world = world.get();
        game.m_constructionsManager = &constructions;
        game.m_dissolvingManager = dissolving.get();
        g_game = &game;
        enemies = std::make_unique<cEnemyManager>(world.get(), nullptr);
        game.m_enemyManager = enemies.get();
    }
    /** Undoes openUnits, then closes the frame. */
    void closeUnits()
    {
        game.m_enemyManager = nullptr;
        enemies.reset();
        g_game = nullptr;
        dissolving.reset();
        world.reset();
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
        forgetWorldList();
        closeFrame();
    }

    std::unique_ptr<cWorld> world;
    cConstructionsManager constructions;
    std::unique_ptr<cDissolvingManager> dissolving;
    cGame game;
    std::unique_ptr<cEnemyManager> enemies;
};

} // namespace battlefield
