#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu_device.h"

namespace Platform::gpu {

enum class CallKind {
    RenderState,
    StageState,
    Texture,
    Transform,
    Viewport,
    Material,
    Light,
    LightEnable,
    VertexShader,
    ShaderConstant,
    StreamSource,
    Indices,
    Clear,
    Draw,
    Scene,
    Present,
    Reset,
    Create,
};

/** One call that reached the device and changed something (or drew). */
struct RecordedCall {
    CallKind kind;
    std::string text;                 ///< e.g. "renderState AlphaBlendEnable 1", "drawIndexedUP TriangleList prims 2 tex0 #1"
    std::vector<std::uint8_t> vertices; ///< draws: the vertices the draw read
    std::vector<std::uint16_t> indices; ///< indexed draws: the indices the draw read
};

/**
 * A device without GL that records, in order, every state change (a set
 * with the current value is not recorded), every draw with the textures
 * bound at that moment, clears, scenes, presents and resource creation.
 * Textures are named "#1", "#2" ... in creation order, "null" when unbound.
 */
class iRecordingDevice : public iDevice {
public:
    virtual const std::vector<RecordedCall>& calls() const = 0;
    virtual void clearCalls() = 0;
    /**
     * The next `count` creations of textures, vertex buffers and index
     * buffers answer `result` and create nothing, as a device short of
     * memory would; each is recorded as "refuse <kind> <pool asked>".
     */
    virtual void failNextCreations(std::uint32_t count, Result result) = 0;
    /** The texts of the calls, optionally only those of one kind. */
    std::vector<std::string> callTexts() const;
    std::vector<std::string> callTexts(CallKind kind) const;
};

std::unique_ptr<iRecordingDevice> createRecordingDevice(std::uint32_t width, std::uint32_t height);

} // namespace Platform::gpu
