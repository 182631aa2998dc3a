// The effects manager's readers: the input holds the effect list, read as
// "particles/particles.xml" and as "particlesSimplified/particles.xml", then
// after a line "#--" a picture, embedded as the frame of a shape and as a
// bitmap of the mesh of the effect file "particles/fx.pfx". The data set's
// effect files lie beside it, so that its list plays them with their own
// pictures. At both performance levels, the second in a holiday world, the
// manager reads its list and starts "fx", its feast variant and every effect
// of the data set's list, owned and external, steps them, draws them, makes
// their textures again and lets them go. Nothing may crash or hang, whatever
// the files hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/source_dir.h"
#include "fuzz/parts.h"
#include "gfx/renderer.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "ui/effects_fixture.h"

namespace {

const char* const kLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** The data set's effect files under their data paths, and the names its list starts: read once. */
struct cDataEffects {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> names{"fx", "feast2_fx"};

    cDataEffects()
    {
        const std::filesystem::path data = testpaths::sourceDir() / "data";
        std::error_code ignored;
        for (const char* folder : {"particles", "particlesSimplified"})
            for (const auto& entry : std::filesystem::directory_iterator(data / folder, ignored))
                if (entry.path().extension() != ".xml")
                    files.emplace_back(std::string(folder) + "/" + entry.path().filename().string(), readFile(entry.path()));
        const std::string list = readFile(data / kLists[0]);
        const std::string key = "name=\"";
        for (std::size_t at = list.find(key); at != std::string::npos; at = list.find(key, at)) {
            at += key.size();
            names.push_back(list.substr(at, list.find('"', at) - at));
        }
    }
};

std::string effectWithPicture(const std::string& picture)
{
    PfxWriter::Effect effect = effects_test::effectOf({.rate = 40.0f, .lifeTicks = 30.0f, .speed = 20.0f, .size = 0.1f});
    const std::vector<std::uint8_t> bytes(picture.begin(), picture.end());
    PfxWriter::Shape shape;
    shape.name = "picture";
    shape.id = 1;
    shape.frames.push_back({bytes, 8.0f, 8.0f});
    effect.shapes.push_back(shape);
    effect.emitters[0].layers[0].shapeId = 1;
    effect.mesh.bitmaps.push_back({1, "picture", bytes});
    return effects_test::bytesOf(PfxWriter::write(effect));
}

void frames(cExplodingManager& manager, int count)
{
    for (int i = 0; i < count; ++i) {
        manager.update(0.25f);
        manager.render();
        for (cEmitter* emitter : g_extEmitters)
            emitter->render(-1);
        gfxRenderer::getInstance()->flush();
    }
}

void play(cExplodingManager& manager, const std::vector<std::string>& names)
{
    const float point[2] = {100.0f, 80.0f};
    for (const std::string& name : names)
        manager.createEffect(name.c_str(), nullptr, false);
    manager.createEffectIfVisible("fx", point, true);
    frames(manager, 8);
    manager.restoreTextures();
    frames(manager, 2);
    manager.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static const cDataEffects dataEffects;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
    const std::vector<std::string> parts = fuzzparts::split(data, size, 2);
    for (const bool lowPerformance : {false, true}) {
        effects_test::cEffectsWorld world(device.get(), 320, 240);
        for (const auto& [name, bytes] : dataEffects.files)
            world.files.add(name, bytes);
        for (const char* list : kLists)
            world.files.add(list, parts[0]);
        world.files.add("particles/fx.pfx", effectWithPicture(parts[1]));
        g_performanceLevel = lowPerformance ? 0 : 1;
        if (lowPerformance) {
            world.useGameState().m_currentWorld = 1;
            g_worldHoliday = {0, 2};
        }
        play(world.start(), dataEffects.names);
    }
    PfxParticles::SetPfxImageDecoder(nullptr);
    device->clearCalls();
    return 0;
}
