// The bitmaps-file reader on arbitrary bytes: it may refuse them, never crash,
// read past them or allocate more than they can fill; what it accepts answers
// frame lookups inside its own tables.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/xml/memfiles.h"
#include "gfx/pfxbitmaps.h"
#include "gfx/pfxdevice.h"
#include "platform/gpu_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto gpu = Platform::gpu::createRecordingDevice(16, 16);
    static PfxParticles::CGraphicsDevice_D3D8 device(gpu.get(), 4);
    test::cMemFile file(size != 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string(), nullptr);
    PfxBitmapsFile sheet("fuzz.bmf", &device);
    sheet.load(&file);
    for (const char* name : {"", "flame", "spark", "dot", "fire"}) {
        const int32_t frames = sheet.GetNumFrames(name);
        for (int32_t i = -1; i <= frames && i < 64; ++i) {
            int32_t w = 0, h = 0;
            float l = 0, t = 0, r = 0, b = 0;
            sheet.GetFrame(name, i, &w, &h, &l, &t, &r, &b);
        }
    }
    gpu->clearCalls();
    return 0;
}
