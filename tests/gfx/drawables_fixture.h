// Textures, fonts and XML for drawable tests: an in-memory data folder, the
// resource manager over it and a texture creator on the test's device.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "gfx/quad.h"
#include "graphics.h"
#include "image.h"
#include "platform/gpu_device.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "stringmanager.h"
#include "xmldocument.h"

/** Creates textures from the raw image format on the test's device, exactly the image's size. */
class cTestTextureCreator final : public Engine::iGraphResourceCreator {
public:
    // The creator keeps a reference, so the device must outlive it.
    explicit cTestTextureCreator(Platform::gpu::iDevice& device) : m_device(device) {}

    // Only createTexture does work; the buffer and shader calls leave their outputs as given,
    // apart from a shader handle of 0.
    void createIndexBuffer(uint32_t, std::unique_ptr<Platform::gpu::iIndexBuffer>&, Platform::gpu::Pool) override {}
    void createVertexBuffer(uint32_t, uint32_t, uint32_t, std::unique_ptr<Platform::gpu::iVertexBuffer>&, Platform::gpu::Pool) override {}
    void createVertexShader(const uint32_t*, const void*, uint32_t& handle) override { handle = 0; }
    void deleteVertexShader(const uint32_t*) override {}
    void createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<Platform::gpu::iTexture>& out, Platform::gpu::Pool,
                       uint32_t& imageWidth, uint32_t& imageHeight, uint32_t, uint32_t) override
    {
        using namespace Platform::gpu;
        Engine::cImage image;
        // Null or undecodable data returns with out and both sizes untouched.
        if (data == nullptr || !Engine::decodeTextureImage(data, size, image))
            return;
        const auto w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
        if (m_device.createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, out) != Result::Ok)
            return;
        LockedRect locked{};
        if (out->lockRect(locked, 0) == Result::Ok) {
            // Rows are copied one at a time because the locked pitch can differ from the image's
            // pitch, and each row is w pixels of 4 bytes.
            for (uint32_t y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, image.pixels.data() + y * image.pitch, w * 4);
            out->unlockRect();
        }
        // The sizes are reported even when locking fails and the texture stays blank.
        imageWidth = w;
        imageHeight = h;
    }

private:
    Platform::gpu::iDevice& m_device;
};

/** Answers keys found in its table and the key itself otherwise. */
class cTestStrings final : public Engine::iStringManager {
public:
    // The table is public so tests can fill it directly.
    std::map<std::wstring, std::wstring> table;
    const std::wstring& getString(const std::wstring& key) override
    {
        const auto it = table.find(key);
        // The answer is kept in m_last so the returned reference stays valid until the next call,
        // which overwrites it.
        m_last = it != table.end() ? it->second : key;
        return m_last;
    }
    bool isDumpEnabled() const override { return false; }
    void setDumpEnabled(bool) override {}

private:
    std::wstring m_last;
};

/** The raw texture format: width x height pixels of packed ARGB from a function of (x, y). */
inline std::string rawImage(uint16_t width, uint16_t height, const std::function<uint32_t(int, int)>& argb)
{
    // The header is "RAW" and a zero byte, then width and height as little-endian 16-bit values,
    // so 256 becomes 0x00, 0x01. Each pixel then takes 4 bytes, lowest first, so 0xFF00FF00 is
    // written 00 FF 00 FF.
    std::string bytes = "RAW";
    bytes.push_back('\0');
    const uint16_t sides[2] = {width, height};
    for (uint16_t s : sides) {
        bytes.push_back(static_cast<char>(s & 0xFF));
        bytes.push_back(static_cast<char>(s >> 8));
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb(x, y);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((p >> (8 * i)) & 0xFF));
        }
    return bytes;
}

/** The data folder, resource manager and texture creator of one test. */
class cDrawableResources {
public:
    // The texture kind is registered on the manager at once so tests can load textures through it;
    // members are destroyed in reverse order, so the manager goes before the creator and the
    // files.
    explicit cDrawableResources(Platform::gpu::iDevice& device) : m_creator(device)
    {
        Engine::registerTextureKind(m_manager);
    }

    void addFile(const std::string& name, const std::string& bytes) { m_files.add(name, bytes); }
    void addFile(const std::string& name, const std::vector<uint8_t>& bytes) { m_files.add(name, std::string(bytes.begin(), bytes.end())); }
    Engine::cResourceManager& manager() { return m_manager; }

private:
    test::cMemFileManager m_files;
    cTestTextureCreator m_creator;
    Engine::cResourceManager m_manager;
};

inline Engine::cXML parseXml(const std::string& text) { return Engine::cXML(text.data(), text.size()); }

/** Every quad the recorded draws read, in order. */
inline std::vector<std::vector<gfxVertex>> recordedQuads(const std::vector<Platform::gpu::RecordedCall>& calls)
{
    // Only Draw calls count, and their vertex bytes are cut into groups of four gfxVertex with any
    // short tail dropped, so 10 vertices give two quads.
    std::vector<std::vector<gfxVertex>> quads;
    for (const auto& c : calls) {
        if (c.kind != Platform::gpu::CallKind::Draw)
            continue;
        const std::size_t n = c.vertices.size() / sizeof(gfxVertex);
        for (std::size_t q = 0; q + 4 <= n; q += 4) {
            std::vector<gfxVertex> quad(4);
            std::memcpy(quad.data(), c.vertices.data() + q * sizeof(gfxVertex), 4 * sizeof(gfxVertex));
            quads.push_back(quad);
        }
    }
    return quads;
}
