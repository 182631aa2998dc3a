// Effect-file reader: any bytes must load or be refused with the kit's errors.
#include <cstdint>
#include <memory>
#include <vector>

#include "FileManager.h"
#include "pfx_fakes.h"
#include "pfxparticles/PfxInterfaces.h"

namespace {

// Built once as a static and shared by all runs. The constructor installs the resolver, so later
// loads by name find the bytes stored in it.
struct Harness {
    PfxTest::RecordingDevice device;
    PfxTest::AtlasLoader loader;
    PfxTest::TableResolver resolver;
    PfxParticles::IPfxParticleLibrary* library;
    Harness()
        : library(PfxParticles::CreateParticleLibrary(
              PfxParticles::kPfxKitVersion, PfxParticles::PFX_FLAG_UNTRANSFORMED | PfxParticles::PFX_FLAG_UNDECODED_IMAGES))
    {
        library->Init(&device, &loader);
        loader.file.frames = 2;
        PfxParticles::SetPfxFileResolver(&resolver);
    }
};

void use(PfxParticles::IPfxFile* loaded)
{
    // Taking ownership first means the file is deleted even if a later call throws.
    std::unique_ptr<PfxParticles::IPfxFile> file(loaded);
    file->CreateTextures();
    // Each emitter is looked up again by its own name.
    for (int32_t i = 0; i < file->GetNumEmitters(); ++i)
        file->FindEmitter(file->GetEmitter(i)->GetName());
    uint32_t a, b;
    file->GetTextureStats(&a, &b);
    file->DestroyTextures();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    // Recorded buffers and calls are cleared every run, so they do not accumulate.
    harness.device.buffers.clear();
    harness.device.calls.clear();
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        PfxTest::MemoryIO io(bytes);
        use(harness.library->LoadPfxFile(&io));
    } catch (const PfxParticles::CPfxException&) {
    }
    // The same bytes are loaded a second time by name, through the resolver. That path may also
    // throw the engine's exception.
    harness.resolver.files["fuzz.pfx"] = bytes;
    try {
        use(harness.library->LoadPfxFile("fuzz.pfx"));
    } catch (const PfxParticles::CPfxException&) {
    } catch (const Engine::CException&) {
    }
    return 0;
}
