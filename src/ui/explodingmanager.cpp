/*
 * Owns the particle library and every effect started by name. Construction installs the hooks that
 * route the drawing code's requests to g_explodingManager, builds the library, device and bitmaps
 * loader, then reads the effect list into a multimap of entries. A start looks up an entry,
 * picking a holiday variant or a random duplicate, loads its file once, and makes a cEmitter from
 * the file's first emitter. The emitter is kept in m_emitters when owned, or pushed to
 * g_extEmitters for the caller. update steps both lists with the game's speed-up and pause, but
 * only drops dead owned emitters.
 */
#include "ui/explodingmanager.h"

#include <iterator>
#include <string>
#include <string_view>

#include "app/gamestate.h"
#include "filemanager.h"
#include "game/world.h"
#include "gfx/effect.h"
#include "gfx/pfxbitmaps.h"
#include "gfx/pfxdevice.h"
#include "gfx/pfxfile.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "menus/mainmenu.h"
#include "pfxparticles/PfxInterfaces.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

// The application sets this, and the installed hooks read it on every call, so they follow
// whichever manager is current.
cExplodingManager* g_explodingManager = nullptr;

cExplodingManager* getExplodingManager() { return g_explodingManager; }

namespace {

/** The drawing code and the widgets reach whichever manager is the game's one at the time. */
void installEffectService()
{
    gfxEffectService service;
    // This routes to createEffectIfVisible, so effects started through the service belong to the
    // caller and are listed in g_extEmitters.
    service.startOwned = [](const char* name, const float* point, bool force) -> gfxEffect* {
        return g_explodingManager != nullptr ? g_explodingManager->createEffectIfVisible(name, point, force) : nullptr;
    };
    service.flushQuads = [] {
        if (g_explodingManager != nullptr)
            g_explodingManager->flushQuads();
    };
    gfxSetEffectService(service);
}

} // namespace

void playEffectAt(const char* name, float x, float y)
{
    // A local array is enough here, because cEmitter copies the point into its own storage in
    // setOffset.
    const float point[2] = {x, y};
    if (g_explodingManager != nullptr)
        g_explodingManager->createEffect(name, point, false);
}

namespace {

constexpr const char* kParticleList = "particles/particles.xml";
constexpr const char* kSimplifiedList = "particlesSimplified/particles.xml";
/** Decorative effects are dropped below this frame rate. */
constexpr float kMinVisibleFps = 20.0f;

void readPair(const Engine::iXML& node, const wchar_t* name, float (&out)[2])
{
    // Starting from the current values means a missing attribute leaves `out` unchanged.
    Engine::cVector2 v(out[0], out[1]);
    if (gfxReadVector(node, name, v)) {
        out[0] = v.x;
        out[1] = v.y;
    }
}

/** The frame's step for one emitter: the game's speed-up when it is accelerated, none while the game pauses it. */
float stepFor(const cEmitter& emitter, float dt)
{
    // Example: with speed-up factor 2 a 0.016 s frame steps an accelerated effect by 0.032 s. The
    // pause is checked last, so it wins over speed-up.
    float step = dt;
    if (g_gameState != nullptr && g_gameState->m_speedUp && emitter.isAccelerated())
        step = static_cast<float>(g_gameState->m_speedUpFactor) * dt;
    if (g_gameState != nullptr && g_gameState->m_paused && !emitter.ignoresGamePause())
        step = 0.0f;
    return step;
}

void traceLoadFailure(const std::string& name, const char* reason)
{
    Engine::trace("** Particle '%s' can't be loaded: %s.", name.c_str(), reason != nullptr ? reason : "");
}

/**
 * One step of loading an effect file: false, traced, when the kit refuses it
 * or a picture embedded in it, which the engine's image decoder reads for the
 * kit and refuses with its own text.
 */
template <class Step>
bool loadStep(const std::string& name, Step&& step)
{
    // Any other exception is not caught here and reaches the caller.
    try {
        step();
        return true;
    } catch (const PfxParticles::CPfxException& e) {
        traceLoadFailure(name, e.GetMessage());
    } catch (const Engine::cString<std::string>& reason) {
        traceLoadFailure(name, reason.c_str());
    }
    return false;
}

} // namespace

cParticleInfo::cParticleInfo() = default;
cParticleInfo::~cParticleInfo() = default;

cExplodingManager::cExplodingManager()
{
    installEffectService();
    m_library = PfxParticles::CreateParticleLibrary(PfxParticles::kPfxKitVersion, PfxParticles::PFX_FLAG_UNTRANSFORMED);
    try {
        // If building the device, the loader or Init throws, the library made just above is shut
        // down and destroyed before the exception goes on.
        m_device = std::make_unique<PfxParticles::CGraphicsDevice_D3D8>(gfxRenderer::getInstance()->getDevice(), m_library->GetBatchSize());
        m_bitmapsLoader = std::make_unique<PfxBitmapsFileLoader>(m_device.get());
        m_library->Init(m_device.get(), m_bitmapsLoader.get());
    } catch (...) {
        // The destructor does not run for a half-built object.
        m_library->Shutdown();
        PfxParticles::DestroyParticleLibrary(m_library);
        m_library = nullptr;
        throw;
    }
    loadLibrary();
}

// m_library stays null, so spawnEmitter returns null for every start and flushQuads does nothing
// until a derived manager supplies a library.
cExplodingManager::cExplodingManager(cBare) { installEffectService(); }

cExplodingManager::~cExplodingManager()
{
    // Owned emitters go first, then the files' textures and the files, then the library, and last
    // the loader and device, which is the reverse of how each was made. External emitters are not
    // deleted here.
    m_emitters.clear();
    Engine::trace("~cExplodingManager() %d", static_cast<int>(m_particles.size()));
    for (auto& [name, entry] : m_particles) {
        if (!entry->m_file)
            continue;
        Engine::trace("Deleting %s", entry->m_name.c_str());
        entry->m_file->DestroyTextures();
        entry->m_file.reset();
    }
    m_particles.clear();
    if (m_library != nullptr) {
        m_library->Shutdown();
        PfxParticles::DestroyParticleLibrary(m_library);
        m_library = nullptr;
    }
    m_bitmapsLoader.reset();
    m_device.reset();
}

void cExplodingManager::loadLibrary()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The level in force now decides; a later change of level keeps this list.
    const char* path = g_performanceLevel < 1 && files != nullptr && files->isIndexed(kSimplifiedList) ? kSimplifiedList : kParticleList;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(path) : nullptr;
    Engine::iXML* list = nullptr;
    // Without the document or its "particles" node, the multimap stays empty and every start
    // returns null.
    if (document == nullptr || !document->getChild("particles", list) || list == nullptr)
        return;
    gfxReadInt(*list, L"max_particles", m_maxParticles);
    for (std::size_t i = 0; i < list->getNamedCount(); ++i) {
        Engine::iXML* node = nullptr;
        if (!list->getChildAt(i, node) || node == nullptr)
            continue;
        auto entry = std::make_unique<cParticleInfo>();
        entry->m_name = toString(node->getAttribute(L"name"));
        readPair(*node, L"position", entry->m_position);
        readPair(*node, L"offset", entry->m_offset);
        gfxReadInt(*node, L"loop", entry->m_loop);
        gfxReadFloat(*node, L"period", entry->m_period);
        gfxReadBool(*node, L"random", entry->m_random);
        gfxReadBool(*node, L"without_acceleration", entry->m_withoutAcceleration);
        gfxReadBool(*node, L"ignore_game_pause", entry->m_ignoreGamePause);
        entry->m_filename = toString(node->getAttribute(L"filename"));
        // A multimap inserts after the entries of an equal name, so variants keep their order.
        const std::string key = entry->m_name;
        m_particles.emplace(key, std::move(entry));
    }
}

cParticleInfo* cExplodingManager::findParticle(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // std::less<> allows a lookup by string_view without building a std::string.
    auto range = m_particles.equal_range(std::string_view(name));
    if (g_gameState != nullptr) {
        // Example: holiday world 2 and the name "boom" look up "feast2_boom". The plain entries
        // are used when no such variant exists.
        if (const std::uint32_t holiday = cWorld::isHolidayWorld(g_gameState->m_currentWorld); holiday != 0) {
            const auto feast = m_particles.equal_range("feast" + std::to_string(holiday) + "_" + name);
            if (feast.first != feast.second)
                range = feast;
        }
    }
    const auto count = static_cast<std::int32_t>(std::distance(range.first, range.second));
    if (count == 0)
        return nullptr;
    auto it = range.first;
    // One entry of the chosen range is picked at random, so duplicate names act as alternatives.
    std::advance(it, Engine::randomInt(0, count));
    return it->second.get();
}

bool cExplodingManager::loadFile(cParticleInfo& entry)
{
    // A failed load leaves m_file null, so the next start of this entry tries the file again.
    if (entry.m_file)
        return true;
    PfxParticles::cPfxFile reader(entry.m_filename.c_str());
    if (!reader.isOpen())
        return false;
    // A file read whole keeps the textures made before a picture failed.
    loadStep(entry.m_name, [&] {
        // If CreateTextures throws after LoadPfxFile succeeded, m_file stays set and the load
        // still reports success.
        entry.m_file.reset(m_library->LoadPfxFile(&reader));
        entry.m_file->CreateTextures();
    });
    return entry.m_file != nullptr;
}

cEmitter* cExplodingManager::spawnEmitter(cParticleInfo& entry, const float* point, bool owned)
{
    if (m_library == nullptr || !loadFile(entry))
        return nullptr;
    // Each effect file plays its first emitter. A file without one cannot play at all.
    PfxParticles::IPfxParticleEmitter* particles = nullptr;
    const bool made = loadStep(entry.m_name, [&] {
        // A file without an emitter is reported through the same traced CPfxException path as kit
        // failures.
        PfxParticles::IPfxParticleEmitter* prototype = entry.m_file->GetEmitter(0);
        if (prototype == nullptr)
            throw PfxParticles::CPfxException("the file holds no emitter");
        particles = entry.m_file->CreateEmitter(prototype->GetName());
    });
    if (!made)
        return nullptr;
    // An unowned effect is marked external. Acceleration is on unless the entry says
    // without_acceleration.
    auto emitter = std::make_unique<cEmitter>(particles, point, !owned, entry.m_name, !entry.m_withoutAcceleration, entry.m_ignoreGamePause);
    emitter->setLoop(entry.m_loop, entry.m_period, entry.m_random);
    if (owned) {
        m_emitters.push_back(std::move(emitter));
        return m_emitters.back().get();
    }
    // Ownership passes to the caller, and the cEmitter destructor takes the pointer out of the
    // list again.
    g_extEmitters.push_back(emitter.release());
    return g_extEmitters.back();
}

cEmitter* cExplodingManager::startEffect(const char* name, const float* point, bool owned)
{
    cParticleInfo* entry = findParticle(name);
    if (entry == nullptr)
        return nullptr;
    // The caller's point wins over the entry's position, and the entry's offset always goes to the
    // kit emitter.
    cEmitter* emitter = spawnEmitter(*entry, point != nullptr ? point : entry->m_position, owned);
    if (emitter != nullptr)
        emitter->getParticleEmitter()->SetPosition(entry->m_offset[0], entry->m_offset[1], 0.0f);
    return emitter;
}

cEmitter* cExplodingManager::createEffect(const char* name, const float* point, bool)
{
    return startEffect(name, point, true);
}

cEmitter* cExplodingManager::createEffectIfVisible(const char* name, const float* point, bool force)
{
    // Below the frame-rate floor, decorative effects are skipped unless forced, and the caller
    // gets null.
    if (!force && gfxRenderer::getInstance()->getFps() < kMinVisibleFps)
        return nullptr;
    return startEffect(name, point, false);
}

void cExplodingManager::update(float dt)
{
    // A zero frame steps nothing, not even the external effects.
    if (dt == 0.0f)
        return;
    for (std::size_t i = 0; i < m_emitters.size();) {
        // i only advances past live emitters, because a removal puts an unstepped emitter at i.
        if (m_emitters[i]->update(stepFor(*m_emitters[i], dt))) {
            ++i;
            continue;
        }
        // The last effect fills the gap and is stepped next.
        m_emitters[i] = std::move(m_emitters.back());
        m_emitters.pop_back();
    }
    // External effects are only stepped. A dead one stays listed until its owner deletes it.
    for (std::size_t i = 0; i < g_extEmitters.size(); ++i)
        g_extEmitters[i]->update(stepFor(*g_extEmitters[i], dt));
}

void cExplodingManager::render()
{
    for (const auto& emitter : m_emitters)
        emitter->render(-1);
}

void cExplodingManager::flushQuads()
{
    if (m_library != nullptr)
        m_library->FlushQuads();
}

void cExplodingManager::restoreTextures()
{
    // Quads the kit still batches point at the textures that go here: they are drawn first.
    flushQuads();
    for (auto& [name, entry] : m_particles) {
        if (!entry->m_file)
            continue;
        PfxParticles::IPfxFile& file = *entry->m_file;
        // Textures are destroyed and made again for every loaded file, including ones whose
        // earlier creation failed.
        file.DestroyTextures();
        // The effect keeps the textures it got; the next restore tries again.
        loadStep(entry->m_name, [&file] { file.CreateTextures(); });
    }
}

void cExplodingManager::clear() { m_emitters.clear(); }

// The same swap removal as update, so the order of the owned effects changes.
void cExplodingManager::deleteEmitter(cEmitter* emitter)
{
    for (auto& owned : m_emitters) {
        if (owned.get() != emitter)
            continue;
        owned = std::move(m_emitters.back());
        m_emitters.pop_back();
        return;
    }
}

void cExplodingManager::logStatistics()
{
    // The check is on the global rather than this object, so a manager that is not the installed
    // one traces nothing.
    if (g_explodingManager == nullptr)
        return;
    Engine::trace("Emitters=%d ExtEmitters=%d", getEmitterCount(), static_cast<int>(g_extEmitters.size()));
    for (const auto& emitter : m_emitters)
        Engine::trace("%s", emitter->getName().c_str());
    Engine::trace("------------");
    for (const cEmitter* emitter : g_extEmitters)
        Engine::trace("%s", emitter->getName().c_str());
    Engine::trace("------------");
}
