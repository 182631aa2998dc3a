// Level files and build masks: any level text and mask bytes select and load
// every mission (at most eight) or are refused, without crashing.
//
// Input: a 16-bit little-endian mask length, that many mask bytes, then the
// level file's text.
#include <cstdint>
#include <string>

#include "engine/xml/memfiles.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "resource/resourcemanager.h"

namespace {

const char* const kWorlds = R"(<r world_size="1024,768"><cell rect="0,0,66,66" frames="5" cell_size="64"/>
  <point rect="0,0,2,2"/><worlds><world world_number="0" path="level.xml"><title string="Fuzz"/></world></worlds></r>)";

struct cSetup {
    test::cMemFileManager files;
    Engine::cResourceManager resources;

    cSetup()
    {
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, kWorlds);
        files.add("game/game.xml", R"(<g><burn_box><s threshold="0.5" effect="fire"/></burn_box></g>)");
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cSetup setup;
    if (size < 2)
        return 0;
    const size_t maskSize = std::min<size_t>(static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8, size - 2);
    setup.files.add("level.mask", std::string(reinterpret_cast<const char*>(data + 2), maskSize));
    setup.files.add("level.xml", std::string(reinterpret_cast<const char*>(data + 2 + maskSize), size - 2 - maskSize));
    // A world per input: it frees the level documents its reload retires.
    cWorld world;
    world.selectWorld(0, false);
    world.reloadLevel();
    const int missions = std::min(world.getMissionCount(), 8);
    for (int n = -1; n <= missions; ++n)
        world.loadLevel(n);
    return 0;
}
