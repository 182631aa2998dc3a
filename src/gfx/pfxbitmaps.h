#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file.h"
#include "pfxparticles/PfxInterfaces.h"

/**
 * One-at-a-time hash of a name, each byte taken as a signed 8-bit value
 * (bytes above 127 add negatively). The empty name hashes to 0.
 */
std::uint32_t bitmapNameHash(const char* name);

/**
 * A bitmaps file: one atlas texture and named animations, each a run of
 * frame rectangles in it. Little-endian: u32 record count n, n records
 * (u32 name hash, u32 first frame, u32 frame count) in ascending hash order,
 * u32 frame count m, m frames (f32 left, top, right, bottom in 0..1), u32
 * width, u32 height (1..8192 each), then width x height A8R8G8B8 pixels,
 * rows from the top; nothing follows.
 */
class PfxBitmapsFile : public PfxParticles::IPfxBitmapsFile {
public:
    static constexpr std::uint32_t kMaxSide = 8192;

    /** One named animation: its frames are [first, first + count) of the frame table. */
    struct Record {
        std::uint32_t hash = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Frame {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    /** The device makes the texture; it is not owned. */
    PfxBitmapsFile(std::string name, PfxParticles::PfxGraphics::IDevice* device);
    ~PfxBitmapsFile() override;

    const char* GetName() override { return m_name.c_str(); }
    /** Frames of the named bitmap; 0 when the file has none of that name. */
    std::int32_t GetNumFrames(const char* bitmap) override;
    /**
     * Frame `index` of the named bitmap: its pixel size and texture
     * rectangle, and the file's texture. Null with the outputs untouched when
     * the name or the index is unknown.
     */
    PfxParticles::PfxGraphics::ITexture* GetFrame(const char* bitmap, std::int32_t index, std::int32_t* width, std::int32_t* height,
                                                  float* left, float* top, float* right, float* bottom) override;

    /**
     * Reads the file from its start and uploads the texture. A missing or bad
     * file leaves no frames and no texture, and says why in `error`.
     */
    bool load(Engine::iFile* file, std::string* error = nullptr);

    PfxBitmapsFile(const PfxBitmapsFile&) = delete;
    PfxBitmapsFile& operator=(const PfxBitmapsFile&) = delete;

private:
    friend class PfxBitmapsFileLoader;

    const Record* findRecord(const char* bitmap) const;

    std::string m_name;
    PfxParticles::PfxGraphics::IDevice* m_device;
    /** Shapes holding the file; the loader counts them. */
    std::int32_t m_refCount = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::vector<Record> m_records;
    std::vector<Frame> m_frames;
    std::unique_ptr<PfxParticles::PfxGraphics::ITexture> m_texture;
};

/**
 * Opens each bitmaps file once, through the engine's file manager, and
 * shares it between every shape that names it until the last one releases it.
 */
class PfxBitmapsFileLoader : public PfxParticles::IPfxBitmapsFileLoader {
public:
    explicit PfxBitmapsFileLoader(PfxParticles::PfxGraphics::IDevice* device) : m_device(device) {}
    /** Files still referenced stay with the shapes that hold them. */
    ~PfxBitmapsFileLoader() override = default;

    /** Never null: a file that cannot be read is a file without frames. */
    PfxParticles::IPfxBitmapsFile* LoadBitmapsFile(const char* fileName, const char* shapeName) override;
    void ReleaseBitmapsFile(PfxParticles::IPfxBitmapsFile* file) override;

    PfxBitmapsFileLoader(const PfxBitmapsFileLoader&) = delete;
    PfxBitmapsFileLoader& operator=(const PfxBitmapsFileLoader&) = delete;

private:
    PfxParticles::PfxGraphics::IDevice* m_device;
    std::map<std::uint32_t, PfxBitmapsFile*> m_files;
};
