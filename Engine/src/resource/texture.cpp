#include "resource/texture.h"

#include <vector>

#include "graphics.h"
#include "graphics/cgraphics.h"
#include "image.h"
#include "bytereader.h"
#include "platform/system.h"
#include "resource/resourcemanager.h"
#include "trace.h"

namespace Engine {

namespace {

// Enough for a size in the header: PNG and JNG say it in their first chunk,
// JPEG in its frame header, after metadata segments of up to 64 KB each
// (two of them fit).
constexpr size_t kHeaderBytes = size_t{1} << 17;

class cTextureKind final : public tResourceKind<cTexture> {
public:
    void setAtlasFlag(iResource* resource, bool value) const override { static_cast<cTexture*>(resource)->setFromAtlas(value); }
    bool getAtlasFlag(const void* face) const override { return static_cast<const cTexture*>(face)->isFromAtlas(); }
};

// The renderer's texture-memory counter; absent before the renderer exists and after it is gone.
cGraphics* renderer()
{
    return dynamic_cast<cGraphics*>(iGraphics::s_instance);
}

uint32_t textureMemory()
{
    return iGraphics::s_instance == nullptr ? 0 : iGraphics::s_instance->getTextureMemory();
}

// Decoded again only to name the reason: a texture that does not load is rare.
void reportUndecoded(const std::string& name, const std::vector<uint8_t>& bytes)
{
    cImage image;
    std::string reason;
    if (decodeTextureImage(bytes.data(), bytes.size(), image, &reason))
        reason = "the device refused a texture of " + std::to_string(image.width) + "x" + std::to_string(image.height);
    trace("(EE) Texture '%s' could not be decoded: %s", name.c_str(), reason.c_str());
}

TextureDeleteListener g_deleteListener = nullptr;
void* g_deleteContext = nullptr;

} // namespace

void setTextureDeleteListener(TextureDeleteListener listener, void* context)
{
    g_deleteListener = listener;
    g_deleteContext = listener != nullptr ? context : nullptr;
}

void* getTextureDeleteListenerContext() { return g_deleteContext; }

cTexture::cTexture(const std::string& name) : cResource(name)
{
    load(name);
}

cTexture::cTexture(std::unique_ptr<Platform::gpu::iTexture> texture) : m_texture(std::move(texture)) {}

cTexture::cTexture(const uint8_t* bytes, uint32_t size)
{
    createFromMemory(bytes, size);
}

cTexture::~cTexture()
{
    if (g_deleteListener != nullptr)
        g_deleteListener(this, g_deleteContext);
    if (cGraphics* graphics = renderer())
        graphics->subtractTextureMemory(memoryBytes());
    m_texture.reset();
    trace("UnLoaded texture '%s' [%dx%d]=%dkb", m_name.c_str(), m_textureWidth, m_textureHeight, int32_t(memoryBytes() / 1024));
}

uint32_t cTexture::memoryBytes() const
{
    return uint32_t(m_textureWidth) * uint32_t(m_textureHeight) * 4;
}

void cTexture::unload()
{
    m_texture.reset();
}

void cTexture::reload()
{
    load(getName());
}

void cTexture::load(const std::string& name)
{
    // A texture drawn before (reloaded after a device reset) comes back at
    // once; one never decoded goes on waiting for its first use, and until
    // then only its header is read: decoding reads the whole file anyway.
    const bool mayWait = m_texture == nullptr && (m_deferred || m_textureWidth == 0) && iGraphResourceCreator::s_instance != nullptr;
    const Platform::MappedLoadBlocks mapped;
    std::vector<uint8_t> bytes;
    if (!readFileStart(name, bytes, mayWait ? kHeaderBytes : SIZE_MAX))
        return;
    const uint32_t before = textureMemory();
    int32_t width = 0, height = 0;
    if (mayWait && readImageSize(bytes.data(), bytes.size(), width, height)) {
        // The device makes textures of the image's own size.
        setSizes(width, height, width, height);
        m_deferred = true;
        m_undecodable = false;
    } else {
        // A header that did not tell the size is decoded at once, from the whole file.
        if (mayWait && bytes.size() == kHeaderBytes && !readWholeFile(name, bytes))
            return;
        createFromMemory(bytes.data(), uint32_t(bytes.size()));
        if (m_texture == nullptr && iGraphResourceCreator::s_instance != nullptr)
            reportUndecoded(name, bytes);
    }
    const uint32_t after = textureMemory();
    trace("Loaded texture '%s' [%dx%d]=%dkb", name.c_str(), m_textureWidth, m_textureHeight, int32_t((after - before) / 1024));
}

void cTexture::decode()
{
    // Without a renderer nothing could be made, and nothing is drawn either.
    if (!m_deferred || iGraphResourceCreator::s_instance == nullptr)
        return;
    m_deferred = false;
    // The file, the decoded pixels and the driver's copy of them go back to the system when freed.
    const Platform::MappedLoadBlocks mapped;
    std::vector<uint8_t> bytes;
    readWholeFile(getName(), bytes);
    // The header's sizes give way to what the decoder finds, or to none.
    if (cGraphics* graphics = renderer())
        graphics->subtractTextureMemory(memoryBytes());
    setSizes(0, 0, 0, 0);
    createFromMemory(bytes.data(), uint32_t(bytes.size()));
    m_undecodable = m_texture == nullptr;
    if (m_undecodable)
        reportUndecoded(getName(), bytes);
    else
        trace("Decoded texture '%s' on first use", getName().c_str());
}

void cTexture::setSizes(int32_t imageWidth, int32_t imageHeight, int32_t textureWidth, int32_t textureHeight)
{
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    if (textureWidth <= 0 || textureHeight <= 0) {
        m_uExtent = m_vExtent = 1.0f;
        m_halfTexelU = m_halfTexelV = 0.0f;
        return;
    }
    m_uExtent = float(m_imageWidth) / float(m_textureWidth);
    m_vExtent = float(m_imageHeight) / float(m_textureHeight);
    m_halfTexelU = 0.5f / float(m_textureWidth);
    m_halfTexelV = 0.5f / float(m_textureHeight);
    if (cGraphics* graphics = renderer())
        graphics->addTextureMemory(memoryBytes());
}

void cTexture::createFromMemory(const uint8_t* bytes, uint32_t size)
{
    iGraphResourceCreator* creator = iGraphResourceCreator::s_instance;
    if (creator == nullptr || bytes == nullptr)
        return;
    uint32_t imageWidth = uint32_t(m_imageWidth);
    uint32_t imageHeight = uint32_t(m_imageHeight);
    std::unique_ptr<Platform::gpu::iTexture> created;
    creator->createTexture(bytes, size, created, Platform::gpu::Pool::Managed, imageWidth, imageHeight, 0, 0);
    if (!created)
        return;
    m_texture = std::move(created);
    m_deferred = false;
    m_undecodable = false;
    const Platform::gpu::TextureDesc desc = m_texture->getDesc();
    setSizes(int32_t(imageWidth), int32_t(imageHeight), int32_t(desc.width), int32_t(desc.height));
}

void registerTextureKind(iResourceManager& manager)
{
    manager.registerKind(kResourceTexture, std::make_unique<cTextureKind>());
}

} // namespace Engine
