/*
 * Test doubles for the kit's device, byte source, file resolver and bitmaps-file loader, each
 * recording what it was asked so tests can check calls, sizes and lifetimes. Buffers, textures,
 * bitmaps and byte sources are created with new and handed over, and live-texture counters shared
 * by pointer let tests see when the kit has freed them. Result fields on the device and on each
 * buffer let a test make creation or copying fail with a chosen negative code. The atlas loader
 * instead keeps its single file and texture itself, so those outlive anything the kit releases.
 */
#pragma once

// Test doubles for the particle kit's outward interfaces.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pfxparticles/PfxInterfaces.h"

namespace PfxTest {

using namespace PfxParticles;
using namespace PfxParticles::PfxGraphics;

// Each copy grows data to reach offset + count, so later copies land at their own offsets; the
// return is copyResult, taken from the device when the buffer was made.
struct RecordingBuffer final : IVertexBuffer2 {
    uint32_t vertexCount = 0, vertexSize = 0, format = 0;
    std::vector<uint8_t> data;
    int32_t copyResult = 0;
    int32_t CopyData(const void* bytes, uint32_t offset, uint32_t count, bool) override
    {
        if (data.size() < offset + count)
            data.resize(offset + count);
        std::memcpy(data.data() + offset, bytes, count);
        return copyResult;
    }
};

// Raises the shared counter when made and lowers it when deleted, so the counter is the number of
// these textures still alive.
struct RecordingTexture final : ITexture {
    int* alive;
    explicit RecordingTexture(int* counter) : alive(counter) { ++*alive; }
    ~RecordingTexture() override { --*alive; }
};

/** Records what the kit asks of a device. */
struct RecordingDevice final : IDevice {
    std::vector<std::string> calls;
    std::vector<RecordingBuffer*> buffers; // not owned: the kit deletes them
    int32_t bufferResult = 0;
    int32_t copyResult = 0;
    int texturesAlive = 0;

    int32_t SetRenderState(uint32_t, uint32_t) override { return 0; }
    int32_t SetBlendFunc(uint32_t, uint32_t) override { return 0; }
    int32_t CreateVertexBuffer2(IVertexBuffer2** out, uint32_t count, uint32_t size, uint32_t format,
                                uint32_t) override
    {
        calls.push_back("CreateVertexBuffer2");
        // A negative bufferResult makes creation fail with a null buffer and that code; the call
        // is still recorded first.
        if (bufferResult < 0) {
            *out = nullptr;
            return bufferResult;
        }
        auto* buffer = new RecordingBuffer;
        buffer->vertexCount = count;
        buffer->vertexSize = size;
        buffer->format = format;
        buffer->copyResult = copyResult;
        buffers.push_back(buffer);
        *out = buffer;
        return 0;
    }
    // Each texture raises texturesAlive, and deleting it lowers the count again.
    int32_t CreateTexture(ITexture** out, CBitmap*, uint32_t) override
    {
        calls.push_back("CreateTexture");
        *out = new RecordingTexture(&texturesAlive);
        return 0;
    }
    int32_t CreateBitmap(CBitmap** out, void* data, uint32_t w, uint32_t h, uint32_t format) override
    {
        calls.push_back("CreateBitmap");
        *out = new CBitmap(data, w, h, format);
        return 0;
    }
    void SetMatrix(const float*) override {}
    int32_t SetTexture(uint32_t, ITexture*) override
    {
        calls.push_back("SetTexture");
        return 0;
    }
    // The quad count goes into the record so tests can check how the kit batched its drawing.
    int32_t RenderQuads2(IVertexBuffer2*, uint32_t, uint32_t count, uint32_t) override
    {
        calls.push_back("RenderQuads2 " + std::to_string(count));
        return 0;
    }
    int32_t GetColorOrder() override { return 0; }
};

/** A byte source over a copy of some bytes. */
struct MemoryIO final : IPfxFileIO {
    std::vector<uint8_t> bytes;
    int32_t position = 0;
    explicit MemoryIO(std::vector<uint8_t> data) : bytes(std::move(data)) {}
    // Copies at most what is left and returns that count; at or past the end, or for a count of
    // zero or less, it returns 0.
    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t left = static_cast<int32_t>(bytes.size()) - position;
        const int32_t n = count < left ? count : left;
        if (n <= 0)
            return 0;
        std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        position += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    // Origin 0 counts from the start, 1 from the current position, and any other value from the
    // end.
    int32_t Seek(int32_t offset, int32_t origin) override
    {
        position = origin == 0 ? offset : origin == 1 ? position + offset : static_cast<int32_t>(bytes.size()) + offset;
        return position;
    }
    int32_t Tell() override { return position; }
};

/** Resolves names from a table of files; records what was asked. */
struct TableResolver final : IPfxFileResolver {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> asked;
    // Every name is recorded, found or not; a found name gets a new MemoryIO over a copy of its
    // bytes, a missing one nullptr.
    IPfxFileIO* Open(const char* name) override
    {
        asked.push_back(name);
        auto it = files.find(name);
        return it == files.end() ? nullptr : new MemoryIO(it->second);
    }
};

// Every frame query answers 32 by 128 with the rectangle 0.25 to 0.5 across and 0 to 1 down, and
// the same texture, made on first use and held here.
struct AtlasFile final : IPfxBitmapsFile {
    std::string name;
    int frames = 0;
    int w = 32, h = 128;
    int texturesAlive = 0;
    std::vector<std::unique_ptr<RecordingTexture>> textures;
    const char* GetName() override { return name.c_str(); }
    int32_t GetNumFrames(const char*) override { return frames; }
    ITexture* GetFrame(const char*, int32_t, int32_t* width, int32_t* height, float* l, float* t, float* r,
                       float* b) override
    {
        if (textures.empty())
            textures.push_back(std::make_unique<RecordingTexture>(&texturesAlive));
        *width = w;
        *height = h;
        *l = 0.25f;
        *t = 0.0f;
        *r = 0.5f;
        *b = 1.0f;
        return textures.front().get();
    }
};

struct AtlasLoader final : IPfxBitmapsFileLoader {
    AtlasFile file;
    std::vector<std::pair<std::string, std::string>> loaded;
    int released = 0;
    // Records the file and shape names and always returns the one embedded AtlasFile, renamed;
    // releasing only counts.
    IPfxBitmapsFile* LoadBitmapsFile(const char* fileName, const char* shapeName) override
    {
        loaded.emplace_back(fileName, shapeName);
        file.name = fileName;
        return &file;
    }
    void ReleaseBitmapsFile(IPfxBitmapsFile*) override { ++released; }
};

} // namespace PfxTest
