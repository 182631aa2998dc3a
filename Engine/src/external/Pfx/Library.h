/*
 * Declares the concrete particle library, which loads effect files and collects particle vertices
 * in one block of memory that FlushQuads submits to the device. Init stores the device and bitmaps
 * loader, which loaded files later read through the getters. Shutdown is the counterpart to Init.
 * The pending vertex count, current texture and blend state are public fields that drawing code
 * uses alongside GetVertexMemory.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pfxparticles/PfxInterfaces.h"

namespace PfxParticles {

/** The particle library: device, loader, batched particle vertices. */
class CPfxParticleLibrary final : public IPfxParticleLibrary {
public:
    // This is the initial value of m_nBatchSize, which GetBatchSize reports.
    static constexpr int32_t kBatchSize = 2048;

    explicit CPfxParticleLibrary(uint32_t flags);
    virtual ~CPfxParticleLibrary();

    IPfxFile* LoadPfxFile(IPfxFileIO* io) override;
    IPfxFile* LoadPfxFile(const char* name) override;
    void Init(PfxGraphics::IDevice* device, IPfxBitmapsFileLoader* loader) override;
    void Shutdown() override;
    void FlushQuads() override;
    int32_t GetBatchSize() override { return m_nBatchSize; }

    PfxGraphics::IDevice* GetDevice() const { return m_pDevice; }
    IPfxBitmapsFileLoader* GetBitmapsFileLoader() const { return m_pBitmapsLoader; }
    uint32_t GetFlags() const { return m_nFlags; }
    /** 24 bytes for untransformed vertices, 28 for pre-transformed ones. */
    uint32_t GetVertexSize() const;
    uint32_t GetVertexFormat() const;

    /** Where pending particle vertices are written. */
    uint8_t* GetVertexMemory() { return m_pVertexMemory.get(); }
    // Counts the vertices already written to GetVertexMemory for the current batch. It starts at
    // zero.
    int32_t m_nPendingVertices = 0;
    PfxGraphics::ITexture* m_pCurrentTexture = nullptr;
    uint8_t m_BlendState[2] = {0, 0};

    /** Number of libraries alive (for the shared pool's lifetime). */
    static int32_t GetLibraryCount();

    // Copying is removed because one library object owns the vertex memory through its unique_ptr.
    CPfxParticleLibrary(const CPfxParticleLibrary&) = delete;
    CPfxParticleLibrary& operator=(const CPfxParticleLibrary&) = delete;

private:
    PfxGraphics::IDevice* m_pDevice = nullptr;
    IPfxBitmapsFileLoader* m_pBitmapsLoader = nullptr;
    PfxGraphics::IVertexBuffer2* m_pVertexBuffer = nullptr;
    std::unique_ptr<uint8_t[]> m_pVertexMemory;
    int32_t m_nBatchSize = kBatchSize;
    // Set by the constructor and exposed through GetFlags. For example, the file reader tests
    // PFX_FLAG_KEEP_ALL_SHAPES here.
    uint32_t m_nFlags;
};

} // namespace PfxParticles
