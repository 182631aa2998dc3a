// The towers bar's hero slots from an outside bar description, profile text
// and mid-mission save: the first line is "hero_towers_additional", the rest
// the description. The slots are built over a game state whose deck holds
// towers of known, unknown and out-of-range kinds and worlds, rebuilt in and
// out of collection mode, stepped, drawn, dragged over and dropped on, their
// extra slots bought, then saved and loaded back, and loaded from the input
// bytes as a save. The texture "t.raw" exists; other names are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "engine/xml/memfiles.h"
#include "game/memorystream.h"
#include "game/towers/towerbase.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gui/manager.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/heroslots.h"
#include "ui/herotowerslotadditional.h"
#include "xmldocument.h"

namespace {

constexpr float kDt = 0.25f;
const char* const kTowers = R"(<world><towers><a price="50,1,1"><b/><c><d/></c></a><e price="60"/><f price="70"/></towers></world>)";

cHeroTowerProperties tower(std::int32_t id, std::int32_t world, std::int32_t depth = 0, const char* levels = "")
{
    cHeroTowerProperties record(id, 0.0f, depth, 1);
    record.m_world = world;
    record.m_levels = levels;
    return record;
}


void load(cHeroSlots& slots, std::vector<std::uint8_t> bytes)
{
    cMemoryStream stream(std::move(bytes));
    try {
        slots.load(&stream);
    } catch (const char*) {
        // A refused save leaves the deck: the next steps go on with it.
    }
}

void exercise(cHeroSlots& slots, const std::vector<std::uint8_t>& input)
{
    const Engine::cVector2 points[] = {{0, 0}, {-84, 12}, {60, 50}, {-1e30f, 1e30f}};
    cTowerBase dragged(nullptr, 2, nullptr);
    dragged.getHeroProperties() = tower(2, 0, 1, "1");
    slots.m_acceptsInput = true;
    for (const bool collection : {false, true}) {
        g_gameState->m_hudBlocked = collection;
        slots.rebuildSlots();
        slots.setOffset({10, 400});
        for (const Engine::cVector2& p : points) {
            slots.showDragOverSlot(&dragged, p);
            slots.update(kDt);
            slots.render();
            gfxRenderer::getInstance()->flush();
        }
    }
    g_gameState->setStars(1000);
    g_gameState->setCoins(1000);
    for (std::int32_t id = slots.m_slotsInUse + 1; id <= slots.m_slotsTotal + 1; ++id)
        if (auto* button = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getWidgets().getObject(id))) {
            button->onRelease(&slots);
            slots.getBuyByStarsDialog().onConfirm();
            slots.getBuyByCoinsDialog().onConfirm();
            break;
        }
    for (const Engine::cVector2& p : points)
        slots.dropTowerOnSlot(&dragged, p);
    Engine::cVector2 first;
    slots.getFirstSlotPosition(first);
    slots.saveSlotsToGameState(true);
    slots.loadSlotsFromGameState();
    cMemorySink sink;
    slots.save(&sink);
    load(slots, sink.bytes());
    load(slots, input);
    slots.render();
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    static cRendererScope scope(device.get(), 320, 240);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = input.find('\n');
    const std::string additional = input.substr(0, eol == std::string::npos ? input.size() : eol);
    const std::string node = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    test::cMemFileManager files;
    files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x00000000u; }));
    {
        Engine::cResourceManager resources;
        Engine::registerTextureKind(resources);
        cTestTextureCreator creator(*device);
        TexturesRegistry::destroyInstance();
        Engine::cProfile::clearValues();
        g_worldNumbers = {0, 1};
        const Engine::cXML table(kTowers, std::char_traits<char>::length(kTowers));
        g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&table);
        {
            cGameState state;
            state.m_currentWorld = 0;
            Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), additional);
            state.replaceHeroTower(1, tower(0, 0, 2, "1/"));
            state.replaceHeroTower(3, tower(7, 0));
            state.replaceHeroTower(4, tower(1, 9));
            state.replaceHeroTower(5, tower(-5, 1, 3, "9"));
            const Engine::cXML description(node.data(), node.size());
            cHeroSlots slots(&description);
            exercise(slots, std::vector<std::uint8_t>(data, data + size));
        }
        g_towersHierarchies.clear();
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
        TexturesRegistry::destroyInstance();
    }
    gfxRenderer::getInstance()->flush();
    device->clearCalls();
    return 0;
}
