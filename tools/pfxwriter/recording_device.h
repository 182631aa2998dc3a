/*
 * Implements the particle graphics device with objects that only record. Textures and buffers keep
 * a pointer back to the device: textures to count how many are alive, buffers to read copyResult.
 * RenderQuads2 uses the blend functions, texture and vertex size left by earlier calls, so a test
 * must create a buffer and set that state before a recorded Draw means anything. clear empties the
 * log and counters but keeps that state.
 */
#pragma once

// A particle graphics device that draws nothing and remembers what it was
// asked: batches with their texture, blend state and vertices, bitmaps and
// textures. The kit's tests and benchmark draw through it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pfxparticles/PfxGraphics.h"

namespace PfxTest {

using namespace PfxParticles::PfxGraphics;

class RecordingGraphicsDevice final : public IDevice {
public:
    struct Texture final : ITexture {
        RecordingGraphicsDevice* owner;
        int32_t restores = 0;
        std::vector<uint32_t> pixels; // the decoded pixels it was made from
        // The device must outlive its textures, since both the constructor and the destructor
        // update its texturesAlive.
        explicit Texture(RecordingGraphicsDevice* device) : owner(device) { ++owner->texturesAlive; }
        ~Texture() override { --owner->texturesAlive; }
        int32_t Restore() override
        {
            ++restores;
            return 0;
        }
    };

    struct Buffer final : IVertexBuffer2 {
        RecordingGraphicsDevice* owner;
        std::vector<uint8_t> data;
        explicit Buffer(RecordingGraphicsDevice* device) : owner(device) {}
        // A negative copyResult makes every copy fail with that value and leaves data untouched.
        // Otherwise data grows to offset + count and never shrinks, and the last flag is ignored.
        int32_t CopyData(const void* bytes, uint32_t offset, uint32_t count, bool) override
        {
            if (owner->copyResult < 0)
                return owner->copyResult;
            if (data.size() < offset + count)
                data.resize(offset + count);
            std::memcpy(data.data() + offset, bytes, count);
            return 0;
        }
    };

    /** One RenderQuads2 call and the state it drew with. */
    struct Draw {
        ITexture* texture;
        uint32_t source, destination;
        uint32_t quads;
        std::vector<uint8_t> vertices; // only when captureVertices
    };

    // Settings a test may change.
    int32_t colorOrder = 0;
    int32_t copyResult = 0;
    bool captureVertices = true;
    bool keepLog = true;

    // What was asked.
    std::vector<std::string> log; // "blend s d", "texture", "draw n", "matrix"
    std::vector<Draw> draws;
    uint64_t drawCalls = 0, quadsDrawn = 0;
    uint32_t vertexSize = 0;
    int32_t texturesAlive = 0;
    std::vector<CBitmap> bitmaps; // copies of what CreateBitmap was given (pixels not owned)

    // vertexSize, texturesAlive, bitmaps and the remembered blend and texture state all survive,
    // so a blend call after clear is logged only if it differs from the one before.
    void clear()
    {
        log.clear();
        draws.clear();
        drawCalls = quadsDrawn = 0;
    }

    int32_t SetRenderState(uint32_t state, uint32_t value) override
    {
        if (state == kRenderStateAlphaBlend)
            m_blendOn = value != 0;
        return 0;
    }
    int32_t SetBlendFunc(uint32_t source, uint32_t destination) override
    {
        // Because both start at ~0u, the first call is logged unless it passes exactly those
        // values.
        if (keepLog && (source != m_source || destination != m_destination))
            log.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
        m_source = source;
        m_destination = destination;
        return 0;
    }
    int32_t CreateVertexBuffer2(IVertexBuffer2** out, uint32_t, uint32_t size, uint32_t, uint32_t) override
    {
        // Only the last buffer's size is kept, and RenderQuads2 uses it as the bytes per vertex
        // for every buffer.
        vertexSize = size;
        *out = new Buffer(this);
        return 0;
    }
    int32_t CreateTexture(ITexture** out, CBitmap* bitmap, uint32_t) override
    {
        auto* texture = new Texture(this);
        // bitmap must not be null; width * height 32-bit pixels are copied only for the pixel
        // format when data is present.
        if (bitmap->m_nFormat == kBitmapPixels && bitmap->m_pData) {
            const auto* p = static_cast<const uint32_t*>(bitmap->m_pData);
            texture->pixels.assign(p, p + static_cast<size_t>(bitmap->m_nWidth) * bitmap->m_nHeight);
        }
        *out = texture;
        return 0;
    }
    int32_t CreateBitmap(CBitmap** out, void* data, uint32_t width, uint32_t height, uint32_t format) override
    {
        // The recorded entry has a null data pointer and keeps only size and format.
        bitmaps.emplace_back(nullptr, width, height, format);
        *out = new CBitmap(data, width, height, format);
        return 0;
    }
    void SetMatrix(const float*) override
    {
        if (keepLog)
            log.push_back("matrix");
    }
    int32_t SetTexture(uint32_t, ITexture* texture) override
    {
        if (keepLog)
            log.push_back("texture");
        m_texture = texture;
        return 0;
    }
    int32_t RenderQuads2(IVertexBuffer2* buffer, uint32_t, uint32_t count, uint32_t) override
    {
        // The counters grow on every call, but Draw records are kept only while keepLog is set.
        ++drawCalls;
        quadsDrawn += count;
        if (keepLog) {
            log.push_back("draw " + std::to_string(count));
            Draw draw{m_texture, m_source, m_destination, count, {}};
            if (captureVertices) {
                const auto& data = static_cast<Buffer*>(buffer)->data;
                // Four vertices per quad, capped at the bytes the buffer holds: 10 quads of
                // 24-byte vertices take 960 bytes.
                draw.vertices.assign(data.begin(), data.begin() + std::min<size_t>(data.size(), count * 4 * vertexSize));
            }
            draws.push_back(std::move(draw));
        }
        return 0;
    }
    int32_t GetColorOrder() override { return colorOrder; }

private:
    bool m_blendOn = false;
    uint32_t m_source = ~0u, m_destination = ~0u;
    ITexture* m_texture = nullptr;
};

/** One vertex of the 24-byte layout. */
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

inline Vertex vertexAt(const std::vector<uint8_t>& bytes, size_t index)
{
    Vertex v;
    // Reads from byte offset index * 24; index must be below bytes.size() / 24, because nothing
    // checks it.
    std::memcpy(&v, bytes.data() + index * 24, 24);
    return v;
}

} // namespace PfxTest
