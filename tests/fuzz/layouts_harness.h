// What the layout harnesses share: one input read as every named layout
// file, the screens built from it on a recording renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"

namespace fuzz {

/** The renderer over a recording device, made once for the whole run. */
inline Platform::gpu::iRecordingDevice& recordingDevice()
{
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    static cRendererScope scope(device.get(), 800, 600);
    return *device;
}

/** A file the layouts need beside the fuzzed ones, always with the same text. */
struct FixedFile {
    const char* name;
    const char* text;
};

/**
 * The input stands for every named file. Run gets a fresh resource manager,
 * pointer and textures registry, and the text; the recorded draws are dropped
 * after it, or they would pile up over the run. Inputs over 64 KiB only slow
 * the run down and are skipped.
 */
template <class Run>
int fuzzLayouts(const std::uint8_t* data, std::size_t size, std::initializer_list<const char*> names, std::initializer_list<FixedFile> fixed,
                Run&& run)
{
    if (size > (1u << 16))
        return 0;
    Platform::gpu::iRecordingDevice& device = recordingDevice();

    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    for (const char* name : names)
        files.add(name, text);
    for (const FixedFile& file : fixed)
        files.add(file.name, file.text);
    {
        Engine::cResourceManager resources;
        cFakeInput input;
        TexturesRegistry::destroyInstance();
        clearPointerCache();
        run(input, text);
        TexturesRegistry::destroyInstance();
    }
    device.clearCalls();
    return 0;
}

} // namespace fuzz
