// The mesh reader on arbitrary bytes, with a recording device behind it: it may
// refuse them, never crash, and an accepted mesh can be drawn whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gpu_recording.h"
#include "resource/mesh.h"
#include "resource/resourcedevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(16, 16);
    Engine::setResourceDevice(device.get());
    try {
        std::unique_ptr<Engine::iMesh> mesh(Engine::createMeshFromMemory("fuzz.mesh", data, size));
        if (mesh->getTriangleCount() > 0 && mesh->getVertexCount() > 0) {
            using namespace Platform::gpu;
            device->setStreamSource(0, mesh->getVertexBuffer(), mesh->getVertexSize());
            device->setIndices(mesh->getIndexBuffer(), 0);
            device->setVertexShader(mesh->getVertexFormat());
            // Every index was checked against the vertices: the device must accept the whole mesh.
            if (device->drawIndexedPrimitive(Primitive::TriangleList, 0, mesh->getVertexCount(), 0, mesh->getTriangleCount()) != Result::Ok)
                std::abort();
            device->setStreamSource(0, nullptr, 0);
            device->setIndices(nullptr, 0);
            device->clearCalls();
        }
    } catch (const char*) {
    } catch (const std::string&) {
    }
    Engine::setResourceDevice(nullptr);
    return 0;
}
