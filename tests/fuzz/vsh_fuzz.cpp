// The vertex-shader reader on arbitrary bytes, with a recording device behind
// it: it may refuse them, never crash or read past the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu_recording.h"
#include "resource/resourcedevice.h"
#include "resource/shader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(16, 16);
    Engine::setResourceDevice(device.get());
    try {
        Engine::cShader shader("fuzz.vsh", data, size);
    } catch (const std::string&) {
    }
    device->clearCalls();
    Engine::setResourceDevice(nullptr);
    return 0;
}
