/*
 * Creates the textures of particle shape frames and the bitmaps of mesh images, and destroys,
 * restores and measures the shape textures. A frame gets its texture in one of two ways. It can
 * come from its shape's bitmaps file, which keeps ownership of it. Otherwise the frame's own image
 * bytes are decoded through LoadBitmap and turned into a texture by the device. CreateTextures
 * skips frames that already hold a texture.
 */
#include <memory>

#include "BitmapFile.h"
#include "FileManager.h"
#include "Library.h"
#include "PfxFile.h"
#include "trace.h"

namespace PfxParticles {

/**
 * Turns image file bytes into a device bitmap. Returns the device's status, or 1
 * when the image is in a format the kit does not read and no engine decoder is
 * set yet (the bytes stay undecoded and the frame gets no texture).
 */
int32_t LoadBitmap(CPfxParticleLibrary& library, PfxGraphics::CBitmap** out, const uint8_t* bytes, uint32_t count)
{
    *out = nullptr;
    PfxGraphics::IDevice* device = library.GetDevice();
    // With this flag the device receives the raw file bytes and their count, and nothing is
    // decoded here.
    if (library.GetFlags() & PFX_FLAG_UNDECODED_IMAGES)
        return device->CreateBitmap(out, const_cast<uint8_t*>(bytes), count, 0, PfxGraphics::kBitmapImageFile);
    // The memory files below take an int32_t size, so larger inputs are refused.
    if (count > static_cast<uint32_t>(INT32_MAX))
        throw PfxGraphics::CPfxGraphicsException(-1, "Unable to load bitmap");
    // Without an engine decoder only TGA data is read; anything else returns 1 with *out still
    // null.
    if (!GetPfxImageDecoder()) {
        CBitmapIO::CMemoryFile probe(bytes, static_cast<int32_t>(count));
        CTgaHeader header;
        if (!TgaHeaderCheck(probe, header)) {
            Engine::trace("(WW) particle image left undecoded: no image decoder set");
            return 1;
        }
    }
    Engine::CMemoryFile memory(bytes, static_cast<int32_t>(count));
    CBitmapFile source(memory);
    CDecodedImage image;
    if (!CBitmapFile::Decode(image, source, 255))
        throw PfxGraphics::CPfxGraphicsException(-1, "Unable to load bitmap");
    const uint32_t width = static_cast<uint32_t>(image.m_nWidth), height = static_cast<uint32_t>(image.m_nHeight);
    uint32_t* pixels = image.Release();
    const int32_t result = device->CreateBitmap(out, pixels, width, height, PfxGraphics::kBitmapPixels);
    // On failure the pixels are freed here, and the bitmap's m_pData is cleared so it no longer
    // refers to them.
    if (result < 0) {
        delete[] pixels;
        if (*out)
            (*out)->m_pData = nullptr;
        return result;
    }
    return 0;
}

namespace {

void createFrameTexture(CPfxParticleLibrary& library, CPfxParticleShape& shape, CPfxParticleShapeFrame& frame,
                        int32_t index)
{
    // A frame that already has a texture is left alone, so repeated CreateTextures calls do not
    // rebuild it.
    if (frame.m_pTexture)
        return;
    if (shape.m_pBitmapsFile) {
        int32_t w = 0, h = 0;
        frame.m_pTexture = shape.m_pBitmapsFile->GetFrame(shape.m_Name.c_str(), index, &w, &h, &frame.m_fLeft,
                                                          &frame.m_fTop, &frame.m_fRight, &frame.m_fBottom);
        // Bitmaps-file textures belong to that file, so DestroyTexture only clears the pointer.
        frame.m_bOwnsTexture = false;
        // The longer side becomes 64 and the other keeps the ratio: w 32, h 64 gives 32 by 64; w
        // 128, h 64 gives 64 by 32; w = h = 0 gives 64 by 64.
        if (w <= h) {
            frame.m_fHeight = 1.0f;
            frame.m_fWidth = h != 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        } else {
            frame.m_fWidth = 1.0f;
            frame.m_fHeight = static_cast<float>(h) / static_cast<float>(w);
        }
        frame.m_fWidth *= 64.0f;
        frame.m_fHeight *= 64.0f;
        return;
    }
    if (!frame.m_pFile || frame.m_nFileBytes == 0)
        return;
    int32_t result = LoadBitmap(library, &frame.m_pBitmap, frame.m_pFile.get(), frame.m_nFileBytes);
    if (result < 0)
        throw PfxGraphics::CPfxGraphicsException(result, "Can't create shape texture");
    // LoadBitmap returns 1 without a bitmap when the image is left undecoded, and the frame then
    // has no texture.
    if (!frame.m_pBitmap)
        return;
    // The bitmap is passed to FreeBitmap right after texture creation, whether that succeeded or
    // not.
    result = library.GetDevice()->CreateTexture(&frame.m_pTexture, frame.m_pBitmap, 0);
    FreeBitmap(frame.m_pBitmap, frame.m_pFile.get());
    if (result < 0) {
        frame.m_pTexture = nullptr;
        throw PfxGraphics::CPfxGraphicsException(result, "Can't create shape texture");
    }
    frame.m_bOwnsTexture = true;
}

} // namespace

void CPfxFile::CreateTextures()
{
    // Unless the library keeps all shapes, shapes that no layer uses get no textures.
    const bool keepAll = (m_pLibrary->GetFlags() & PFX_FLAG_KEEP_ALL_SHAPES) != 0;
    for (auto& shape : m_Shapes) {
        if (!keepAll && !IsShapeUsed(shape.get()))
            continue;
        for (size_t i = 0; i < shape->m_pFrameList.size(); ++i)
            createFrameTexture(*m_pLibrary, *shape, *shape->m_pFrameList[i], static_cast<int32_t>(i));
    }
    for (auto& bitmap : m_Ase.m_Bitmaps) {
        // Mesh images only get a device bitmap here, only once, and only when they have bytes.
        if (bitmap->m_pTexture || bitmap->m_pBitmap || bitmap->m_Bytes.empty())
            continue;
        const int32_t result = LoadBitmap(*m_pLibrary, &bitmap->m_pBitmap, bitmap->m_Bytes.data(),
                                          static_cast<uint32_t>(bitmap->m_Bytes.size()));
        if (result < 0)
            throw PfxGraphics::CPfxGraphicsException(result, "Can't create mesh bitmap");
    }
}

void CPfxFile::DestroyTextures()
{
    for (auto& shape : m_Shapes)
        for (auto& frame : shape->m_pFrameList)
            frame->DestroyTexture();
}

void CPfxFile::RestoreTextures()
{
    for (auto& shape : m_Shapes)
        for (auto& frame : shape->m_pFrameList)
            if (frame->m_pTexture)
                frame->m_pTexture->Restore();
}

// Both totals start at zero and add the two figures that each existing frame texture reports;
// frames without a texture add nothing.
void CPfxFile::GetTextureStats(uint32_t* first, uint32_t* second)
{
    *first = 0;
    *second = 0;
    for (auto& shape : m_Shapes) {
        for (auto& frame : shape->m_pFrameList) {
            if (!frame->m_pTexture)
                continue;
            uint32_t a = 0, b = 0;
            frame->m_pTexture->GetStats(&a, &b);
            *first += a;
            *second += b;
        }
    }
}

} // namespace PfxParticles
