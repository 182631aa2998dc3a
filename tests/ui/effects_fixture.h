// An effects manager over an in-memory data folder and a GPU device (recording
// or real), with effect files written by the effect writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "crtrand.h"
#include "engine/xml/memfiles.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "menus/mainmenu.h"
#include "pfxwriter/pfxwriter.h"
#include "Random.h"
#include "resource/resourcemanager.h"
#include "ui/explodingmanager.h"

namespace effects_test {

/** One emitter and one layer of untextured particles (128 x 128 units at size 1). */
struct Recipe {
    std::string name = "fx";
    float rate = 0.0f;        ///< particles per second (a stream)
    std::uint32_t burst = 0;  ///< particles of a single burst, when non-zero
    float lifeTicks = 50.0f;  ///< 50 ticks a second
    float speed = 0.0f;
    float size = 0.05f;
    bool additive = false;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

inline PfxWriter::Effect effectOf(const Recipe& r)
{
    PfxWriter::Emitter e;
    e.name = r.name;
    for (int i : {0, 1, 2, 5, 8, 10})
        e.lists[static_cast<std::size_t>(i)] = PfxWriter::constant(1.0f);
    PfxWriter::Layer l;
    l.name = "layer";
    l.additive = r.additive;
    if (r.burst != 0) {
        l.flags = 1;
        l.burstCount = r.burst;
    }
    l.colors = {{0.0f, r.red, r.green, r.blue, r.alpha}};
    l.lists[0] = PfxWriter::constant(r.lifeTicks);
    l.lists[1] = PfxWriter::constant(r.rate);
    l.lists[2] = PfxWriter::constant(1.0f);
    l.lists[6] = PfxWriter::constant(r.speed);
    l.lists[7] = PfxWriter::constant(r.size);
    for (int i : {30, 32, 39})
        l.lists[static_cast<std::size_t>(i)] = PfxWriter::constant(1.0f);
    e.layers.push_back(l);
    PfxWriter::Effect effect;
    effect.emitters.push_back(e);
    return effect;
}

inline std::string bytesOf(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

/** The data folder, resource manager and renderer an effects manager is built over; the game's globals set back afterwards. */
class cEffectsWorld {
public:
    explicit cEffectsWorld(Platform::gpu::iDevice* device, std::int32_t width = 800, std::int32_t height = 600)
        : m_scope(device, width, height)
    {
        Engine::crtSrand(7);
        PfxParticles::SeedParticleRandom(11);
    }
    ~cEffectsWorld()
    {
        // External emitters go before the manager, whose library holds their particles.
        for (cEmitter* e : std::vector<cEmitter*>(g_extEmitters))
            delete e;
        g_extEmitters.clear();
        g_explodingManager = nullptr;
        manager.reset();
        g_gameState = nullptr;
        m_state.reset();
        m_resources.reset();
        g_worldHoliday.clear();
        g_performanceLevel = 1;
    }
    cEffectsWorld(const cEffectsWorld&) = delete;
    cEffectsWorld& operator=(const cEffectsWorld&) = delete;

    void addEffect(const std::string& path, const Recipe& recipe) { files.add(path, bytesOf(PfxWriter::write(effectOf(recipe)))); }
    /** The effect list: `entries` are the <effect .../> elements. */
    void addList(const std::string& entries, const std::string& path = "particles/particles.xml", const std::string& rootAttributes = "")
    {
        files.add(path, "<effects><particles" + rootAttributes + ">" + entries + "</particles></effects>");
    }
    /** Builds the resource manager and the effects manager over the files added so far. */
    cExplodingManager& start()
    {
        g_explodingManager = nullptr;
        manager.reset();
        m_resources.reset();
        m_resources = std::make_unique<Engine::cResourceManager>();
        manager = std::make_unique<cExplodingManager>();
        g_explodingManager = manager.get();
        return *manager;
    }
    gfxRenderer& renderer() { return *m_scope.renderer; }
    /** Creates and installs a game state for the test. */
    cGameState& useGameState()
    {
        if (!m_state)
            m_state = std::make_unique<cGameState>();
        g_gameState = m_state.get();
        return *m_state;
    }

    test::cMemFileManager files;
    std::unique_ptr<cExplodingManager> manager;

private:
    cRendererScope m_scope;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cGameState> m_state;
};

} // namespace effects_test
