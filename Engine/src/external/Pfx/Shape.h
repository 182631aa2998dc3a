#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base.h"
#include "pfxparticles/PfxInterfaces.h"

namespace PfxParticles {

class CPfxFile;
class CPfxParticleShape;

/** One picture of a shape. */
class CPfxParticleShapeFrame {
public:
    explicit CPfxParticleShapeFrame(CPfxParticleShape* shape) : m_pShape(shape) {}
    ~CPfxParticleShapeFrame();

    /** Drops the texture (only when the frame owns it). */
    void DestroyTexture();

    PfxGraphics::CBitmap* m_pBitmap = nullptr;
    PfxGraphics::ITexture* m_pTexture = nullptr;
    bool m_bOwnsTexture = true; // bitmaps-file textures belong to that file
    CPfxParticleShape* m_pShape;
    std::unique_ptr<uint8_t[]> m_pFile;
    uint32_t m_nFileBytes = 0;
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    uint32_t m_nWord = 0;
    float m_fLeft = 0.0f, m_fTop = 0.0f, m_fRight = 1.0f, m_fBottom = 1.0f;

    CPfxParticleShapeFrame(const CPfxParticleShapeFrame&) = delete;
    CPfxParticleShapeFrame& operator=(const CPfxParticleShapeFrame&) = delete;
};

/** The picture a particle wears: a sequence of frames at a frame rate. */
class CPfxParticleShape {
public:
    explicit CPfxParticleShape(CPfxFile* file) : m_pPfxFile(file) {}
    ~CPfxParticleShape();

    CPfxFile* GetPfxFile() const { return m_pPfxFile; }
    const CPfxString& GetName() const { return m_Name; }
    int32_t GetNumFrames() const { return static_cast<int32_t>(m_pFrameList.size()); }
    /** The frame to show at a particle's age (seconds), starting from startFrame. */
    int32_t GetFrameIndex(float age, int32_t startFrame) const;
    /** Releases every frame (image bytes and textures). */
    void StripFrames();

    int32_t m_nId = -1;
    float m_fFrameRate = 5.0f;
    bool m_bPingPong = false;
    bool m_bReverse = false;
    bool m_bRandomStartFrame = false;
    uint32_t m_nLoops = 0;
    std::vector<std::unique_ptr<CPfxParticleShapeFrame>> m_pFrameList;
    CPfxFile* m_pPfxFile;
    CPfxString m_Name;
    IPfxBitmapsFile* m_pBitmapsFile = nullptr;

    CPfxParticleShape(const CPfxParticleShape&) = delete;
    CPfxParticleShape& operator=(const CPfxParticleShape&) = delete;
};

/** Offered the shape pointer of every layer. */
class IPfxParticleShapeVisitor {
public:
    virtual void Visit(CPfxParticleShape*& shape) = 0;

protected:
    ~IPfxParticleShapeVisitor() = default;
};

/** Finds out whether some layer uses a shape. */
class CPfxParticleShapeIsUsedVisitor final : public IPfxParticleShapeVisitor {
public:
    explicit CPfxParticleShapeIsUsedVisitor(const CPfxParticleShape* shape) : m_pShape(shape) {}
    void Visit(CPfxParticleShape*& shape) override
    {
        if (shape == m_pShape)
            m_bUsed = true;
    }
    bool IsUsed() const { return m_bUsed; }

private:
    const CPfxParticleShape* m_pShape;
    bool m_bUsed = false;
};

/** Clears every layer's reference to a shape. */
class CPfxParticleShapeRemoveVisitor final : public IPfxParticleShapeVisitor {
public:
    explicit CPfxParticleShapeRemoveVisitor(const CPfxParticleShape* shape) : m_pShape(shape) {}
    void Visit(CPfxParticleShape*& shape) override
    {
        if (shape == m_pShape)
            shape = nullptr;
    }

private:
    const CPfxParticleShape* m_pShape;
};

} // namespace PfxParticles
