/*
 * Holds the kit's exception types, the fallback methods of IDevice, the hooks the game installs,
 * and the particle library. A library is created with a version check and counted globally. Init
 * creates the vertex buffer and a CPU copy of it. FlushQuads uploads and draws the quads batched
 * so far. Shutdown, which the destructor also calls, frees both buffers. The last library
 * destroyed frees the particle pool. Files load either from a game stream or by name through the
 * file manager.
 */
#include "Library.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileManager.h"
#include "PfxFile.h"
#include "trace.h"

namespace PfxParticles {

// ---------------------------------------------------------------- exceptions

void CPfxException::setMessage(const char* text)
{
    // The old message is freed first, and the copy includes the terminator.
    delete[] m_pMessage;
    const size_t n = std::strlen(text);
    m_pMessage = new char[n + 1];
    std::memcpy(m_pMessage, text, n + 1);
}

void CPfxException::formatMessage(const char* format, va_list args)
{
    va_list copy;
    // The sizing pass consumes its own copy, so args stays usable for the second vsnprintf.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length (a format error) or a zero length gives an empty message.
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, 0);
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), format, args);
    setMessage(text.data());
}

CPfxException::CPfxException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatMessage(format, args);
    va_end(args);
}

CPfxException::CPfxException(const CPfxException& other)
{
    // A null message is copied as an empty string.
    setMessage(other.m_pMessage ? other.m_pMessage : "");
}

CPfxException& CPfxException::operator=(const CPfxException& other)
{
    if (this != &other)
        setMessage(other.m_pMessage ? other.m_pMessage : "");
    return *this;
}

CPfxException::~CPfxException()
{
    delete[] m_pMessage;
}

PfxGraphics::CPfxGraphicsException::CPfxGraphicsException(int32_t code, const char* format, ...) : m_nCode(code)
{
    va_list args;
    va_start(args, format);
    formatMessage(format, args);
    va_end(args);
}

// ---------------------------------------------------------------- device defaults

namespace PfxGraphics {

int32_t IDevice::CreateVertexBuffer(IVertexBuffer** out, uint32_t, uint32_t, uint32_t, uint32_t)
{
    Engine::trace("You must implement CreateVertexBuffer method");
    if (out)
        *out = nullptr;
    return -1;
}

int32_t IDevice::CreateVertexBuffer2(IVertexBuffer2** out, uint32_t vertexCount, uint32_t vertexSize,
                                     uint32_t format, uint32_t flags)
{
    IVertexBuffer* inner = nullptr;
    // The new-style buffer wraps a buffer from the old entry point. On failure *out is null and
    // the device's code is returned.
    const int32_t result = CreateVertexBuffer(&inner, vertexCount, vertexSize, format, flags);
    if (result < 0) {
        *out = nullptr;
        return result;
    }
    *out = new CVertexBuffer2Adaptor(inner);
    return result;
}

int32_t IDevice::CreateIndexBuffer(IIndexBuffer** out, uint32_t, uint32_t)
{
    if (out)
        *out = nullptr;
    return -1;
}

int32_t IDevice::RenderQuads(IVertexBuffer*, uint32_t, uint32_t, uint32_t)
{
    Engine::trace("You must implement RenderQuads method");
    return -1;
}

int32_t IDevice::RenderQuads2(IVertexBuffer2* buffer, uint32_t firstQuad, uint32_t quadCount, uint32_t flags)
{
    auto* adaptor = dynamic_cast<CVertexBuffer2Adaptor*>(buffer);
    // A buffer that does not come from the adaptor reaches RenderQuads as null.
    return RenderQuads(adaptor ? adaptor->GetInner() : nullptr, firstQuad, quadCount, flags);
}

} // namespace PfxGraphics

// ---------------------------------------------------------------- hooks the game sets

namespace {
IPfxFileResolver* g_pResolver = nullptr;
PfxImageDecoder g_pImageDecoder = nullptr;
int32_t g_nLibraries = 0;
} // namespace

void SetPfxFileResolver(IPfxFileResolver* resolver)
{
    // The pointer is stored as given, and null clears it.
    g_pResolver = resolver;
}

IPfxFileResolver* GetPfxFileResolver()
{
    return g_pResolver;
}

void SetPfxImageDecoder(PfxImageDecoder decoder)
{
    g_pImageDecoder = decoder;
}

PfxImageDecoder GetPfxImageDecoder()
{
    return g_pImageDecoder;
}

// ---------------------------------------------------------------- library

IPfxParticleLibrary* CreateParticleLibrary(uint32_t version, uint32_t flags)
{
    // The version packs major << 16, minor << 8 and patch. The message prints the requested
    // version split that way.
    if (version != kPfxKitVersion)
        throw CPfxException("Incompatible particle kit and SDK version (DLL = %d.%d.%d, SDK = %d.%d.%d)",
                            static_cast<int>(version >> 16), static_cast<int>((version >> 8) & 0xFF),
                            static_cast<int>(version & 0xFF), 1, 1, 15);
    return new CPfxParticleLibrary(flags);
}

void DestroyParticleLibrary(IPfxParticleLibrary* library)
{
    // Only libraries from CreateParticleLibrary may be passed here.
    delete static_cast<CPfxParticleLibrary*>(library);
}

CPfxParticleLibrary::CPfxParticleLibrary(uint32_t flags) : m_nFlags(flags)
{
    ++g_nLibraries;
}

CPfxParticleLibrary::~CPfxParticleLibrary()
{
    Shutdown();
    // The pool is shared by all libraries, so only the last one frees it.
    if (--g_nLibraries == 0)
        GetParticlePool().FreeAll();
}

int32_t CPfxParticleLibrary::GetLibraryCount()
{
    return g_nLibraries;
}

uint32_t CPfxParticleLibrary::GetVertexSize() const
{
    return (m_nFlags & PFX_FLAG_UNTRANSFORMED) ? 24u : 28u;
}

uint32_t CPfxParticleLibrary::GetVertexFormat() const
{
    return (m_nFlags & PFX_FLAG_UNTRANSFORMED) ? 0x10009u : 0x1000Du;
}

void CPfxParticleLibrary::Init(PfxGraphics::IDevice* device, IPfxBitmapsFileLoader* loader)
{
    m_pDevice = device;
    m_pBitmapsLoader = loader;
    // Each quad of the batch takes four vertices.
    const uint32_t vertices = static_cast<uint32_t>(m_nBatchSize) * 4u;
    const int32_t result =
        device->CreateVertexBuffer2(&m_pVertexBuffer, vertices, GetVertexSize(), GetVertexFormat(), 0);
    if (result < 0) {
        // The buffer is left null, so FlushQuads draws nothing after a failed Init.
        m_pVertexBuffer = nullptr;
        throw PfxGraphics::CPfxGraphicsException(result, "Can't particles vertex buffer");
    }
    // This is the CPU copy of the whole vertex buffer, same size in bytes.
    m_pVertexMemory = std::make_unique<uint8_t[]>(static_cast<size_t>(vertices) * GetVertexSize());
    m_nPendingVertices = 0;
    m_pCurrentTexture = nullptr;
    m_BlendState[0] = m_BlendState[1] = 0;
}

void CPfxParticleLibrary::Shutdown()
{
    m_pVertexMemory.reset();
    delete m_pVertexBuffer;
    // The buffer is nulled, so a later FlushQuads does nothing.
    m_pVertexBuffer = nullptr;
    m_nPendingVertices = 0;
}

void CPfxParticleLibrary::FlushQuads()
{
    // For example, 40 pending vertices of 28 bytes upload 1120 bytes and draw 10 quads.
    if (m_nPendingVertices != 0 && m_pVertexBuffer && m_pDevice) {
        m_pVertexBuffer->CopyData(m_pVertexMemory.get(), 0,
                                  static_cast<uint32_t>(m_nPendingVertices) * GetVertexSize(), true);
        m_pDevice->SetTexture(0, m_pCurrentTexture);
        m_pDevice->RenderQuads2(m_pVertexBuffer, 0, static_cast<uint32_t>(m_nPendingVertices) / 4u, 0);
    }
    // The pending count and texture are cleared even when nothing was drawn.
    m_nPendingVertices = 0;
    m_pCurrentTexture = nullptr;
}

IPfxFile* CPfxParticleLibrary::LoadPfxFile(IPfxFileIO* io)
{
    CPfxFileIO source(io);
    auto file = std::make_unique<CPfxFile>(this);
    try {
        Engine::CArchive archive(source, false);
        file->Deserialize(archive);
    } catch (const Engine::CException& e) {
        // File-layer errors become CPfxException. The unique_ptr frees the half-read file.
        throw CPfxException("%s", e.GetMessage());
    }
    return file.release();
}

IPfxFile* CPfxParticleLibrary::LoadPfxFile(const char* name)
{
    Engine::CFile source;
    // Open logs its own failure. A null name is reported with an empty name.
    if (!name || !source.Open(name))
        throw CPfxException("Unable to open .pfx file '%s'", name ? name : "");
    auto file = std::make_unique<CPfxFile>(this);
    Engine::CArchive archive(source, false);
    // An Engine::CException from Deserialize passes through unchanged here.
    file->Deserialize(archive);
    // Bytes left over after a complete read mark the file as corrupt.
    if (source.Tell() != source.GetSize())
        throw CPfxException("Invalid or corrupted .pfx file '%s'", name);
    return file.release();
}

} // namespace PfxParticles
