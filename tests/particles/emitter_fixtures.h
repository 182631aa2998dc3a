#pragma once

// A loaded effect on a recording device, and effect descriptions that make
// running emitters easy to reason about: every multiplier 1, nothing moves
// unless a test asks for it.

#include <memory>
#include <string>
#include <vector>

#include "Emitter.h"
#include "Library.h"
#include "PfxFile.h"
#include "pfx_fakes.h"
#include "pfxwriter/pfxwriter.h"
#include "pfxwriter/recording_device.h"

namespace PfxTest {

/** An emitter whose multiplying lists (E0, E1, E2, E5, E8, E10) are 1. */
inline PfxWriter::Emitter plainEmitter(const std::string& name)
{
    PfxWriter::Emitter e;
    e.name = name;
    for (int i : {0, 1, 2, 5, 8, 10})
        e.lists[static_cast<size_t>(i)] = PfxWriter::constant(1.0f);
    return e;
}

/** A layer: rate per second, life in seconds, speed 0, size 1, opaque white. */
inline PfxWriter::Layer plainLayer(const std::string& name, float rate, float lifeSeconds)
{
    PfxWriter::Layer l;
    l.name = name;
    l.lists[0] = PfxWriter::constant(lifeSeconds * 50.0f);
    l.lists[1] = PfxWriter::constant(rate);
    l.lists[2] = PfxWriter::constant(1.0f);
    l.lists[7] = PfxWriter::constant(1.0f);
    for (int i : {30, 32, 33, 36, 37, 39, 40, 41})
        l.lists[static_cast<size_t>(i)] = PfxWriter::constant(1.0f);
    l.colors = {{0, 1, 1, 1, 1}};
    return l;
}

/** One emitter "fx" with the given layers. */
inline PfxWriter::Effect effectOf(PfxWriter::Emitter emitter)
{
    PfxWriter::Effect effect;
    effect.emitters.push_back(std::move(emitter));
    return effect;
}

struct LibraryDeleter {
    void operator()(PfxParticles::IPfxParticleLibrary* library) const
    {
        library->Shutdown();
        PfxParticles::DestroyParticleLibrary(library);
    }
};

struct Scene {
    RecordingGraphicsDevice device;
    std::unique_ptr<PfxParticles::IPfxParticleLibrary, LibraryDeleter> library;
    std::unique_ptr<PfxParticles::IPfxFile> file;

    explicit Scene(const PfxWriter::Effect& effect, uint32_t flags = PfxParticles::PFX_FLAG_UNTRANSFORMED)
        : library(PfxParticles::CreateParticleLibrary(PfxParticles::kPfxKitVersion, flags))
    {
        library->Init(&device, nullptr);
        MemoryIO io(PfxWriter::write(effect));
        file.reset(library->LoadPfxFile(&io));
        file->CreateTextures();
    }
    std::unique_ptr<PfxParticles::CPfxParticleEmitter> emitter(const char* name = nullptr)
    {
        if (!name)
            name = file->GetEmitter(0)->GetName();
        return std::unique_ptr<PfxParticles::CPfxParticleEmitter>(
            static_cast<PfxParticles::CPfxParticleEmitter*>(file->CreateEmitter(name)));
    }
    PfxParticles::CPfxParticleLibrary& kit() { return *static_cast<PfxParticles::CPfxParticleLibrary*>(library.get()); }
};

/** The particles of a layer, newest first. */
inline std::vector<PfxParticles::CPfxParticle*> particlesOf(PfxParticles::CPfxParticleLayer& layer)
{
    std::vector<PfxParticles::CPfxParticle*> out;
    for (PfxParticles::CPfxParticle* p = layer.m_pHead; p; p = p->pNext)
        out.push_back(p);
    return out;
}

} // namespace PfxTest
