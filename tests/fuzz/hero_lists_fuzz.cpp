// Hero tower lists from an outside list node and an outside profile text:
// the first line is "hero_towers_additional", the rest the list node. A deck
// and a collection are built from it over a game state with towers of known,
// unknown and out-of-range kinds and worlds, then stepped, drawn, dropped on,
// dragged from and bought from on a recording device. The texture "t.raw"
// and the font "a.fnt" exist; other names are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "ui/extradeckslots.h"
#include "ui/floatedslot.h"
#include "ui/herocollection.h"
#include "ui/herodeck.h"
#include "xmldocument.h"

namespace {

constexpr float kDt = 0.25f;

std::string fontBytes()
{
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

cHeroTowerProperties tower(std::int32_t id, std::int32_t world)
{
    cHeroTowerProperties record(id);
    record.m_world = world;
    return record;
}

void exercise(cTowersListControl& list)
{
    // The last point has coordinates of opposite sign and huge size, so dropping and dragging far
    // outside the list is covered.
    const Engine::cVector2 points[] = {{0, 0}, {60, 50}, {150, 60}, {-1e30f, 1e30f}};
    for (int i = 0; i < 3; ++i) {
        list.update(kDt);
        list.render();
        gfxRenderer::getInstance()->flush();
    }
    // The layout call comes after three update-and-draw rounds, so the list is stepped both before
    // and after it.
    list.layout({160, 120}, {320, 240});
    for (const Engine::cVector2& p : points) {
        // Each point starts with a fresh record: dropTower may fill it, and it is then passed back
        // through replaceDraggedTower.
        cHeroTowerProperties displaced;
        list.showDragOver(p);
        list.setForceDrop(true);
        list.dropTower(p, tower(1, 0), displaced);
        list.setSelectedIndex(0);
        // A floated slot is only drawn when one is created.
        if (std::unique_ptr<cCollectionPageFloatedSlot> floated = list.createFloatedSlot()) {
            floated->setPosition(p.x, p.y);
            floated->render();
        }
        list.replaceDraggedTower(true, displaced);
        list.update(kDt);
    }
    list.getSlotCenter(list.getMoveTargetIndex());
    list.setSelectedIndex(-1);
    list.getDragState();
    // The queue holds the sprites' textures, which go with the list.
    gfxRenderer::getInstance()->flush();
}

// Buys with 15 stars and 35 coins for up to three rounds. Each round releases only the first
// additional-slot button it finds, then steps the deck, and the rounds stop once the deck has no
// list.
void buyEverything(cHeroDeck& deck)
{
    g_gameState->setStars(15);
    g_gameState->setCoins(35);
    for (int round = 0; round < 3 && deck.getList() != nullptr; ++round) {
        for (std::int32_t i = 0; i < deck.getList()->getItemCount(); ++i)
            if (auto* button = dynamic_cast<cAdditionalSlotInHeroDeck*>(deck.getList()->getItem(i))) {
                onAdditionalSlotReleased(button);
                break;
            }
        deck.update(kDt);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 64 KiB are skipped.
    if (size > (1u << 16))
        return 0;
    static const std::string font = fontBytes();
    // The device and renderer scope are static, so one device serves every run and its calls are
    // cleared at the end.
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    static cRendererScope scope(device.get(), 320, 240);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = input.find('\n');
    // For "abc\n<x/>", the profile text is "abc" and the node is "<x/>". With no newline, the
    // whole input is the profile text and the node is empty.
    const std::string additional = input.substr(0, eol == std::string::npos ? input.size() : eol);
    const std::string node = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    test::cMemFileManager files;
    files.add("a.fnt", font);
    files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x00000000u; }));
    {
        Engine::cResourceManager resources;
        Engine::registerTextureKind(resources);
        cTestTextureCreator creator(*device);
        TexturesRegistry::destroyInstance();
        Engine::cProfile::clearValues();
        g_worldNumbers = {0, 1};
        cGameState state;
        Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), additional);
        // The count runs from -3 to 3. For example, a size of 10 gives 10 % 7 - 3 = 0.
        Engine::cProfile::setInt(getProfileKey(kKeyHeroTowersInCollectionAdditional), static_cast<std::int32_t>(size % 7) - 3);
        // The deck gets kinds 0, 7 and -5 in worlds 0, 1 and 9, while only worlds 0 and 1 are
        // listed.
        state.replaceHeroTower(1, tower(0, 0));
        state.replaceHeroTower(2, tower(7, 1));
        state.replaceHeroTower(3, tower(-5, 9));
        // Each record is inserted at the current size, so it is appended. The kinds include -1,
        // and world 42 is out of range.
        for (const cHeroTowerProperties& record : {tower(3, 0), tower(-1, 0), tower(9, 1), tower(2, 42)})
            state.insertCollectionHeroTower(static_cast<unsigned>(state.getCollectionSize()), record);
        const Engine::cXML description(node.data(), node.size());
        {
            // The deck has its own scope, so it is destroyed before the collection is built.
            cHeroDeck deck;
            deck.buildSlots(&description);
            exercise(deck);
            buyEverything(deck);
        }
        {
            cHeroCollection collection;
            collection.buildSlots(&description);
            exercise(collection);
        }
        // The globals and profile values are reset so the next run starts from the same state.
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
        TexturesRegistry::destroyInstance();
    }
    // The final flush comes after the inner scope has closed, and the recorded calls are then
    // dropped.
    gfxRenderer::getInstance()->flush();
    device->clearCalls();
    return 0;
}
