#include "resource/texture.h"

#include <vector>

#include "file.h"
#include "filemanager.h"
#include "graphics.h"
#include "graphics/cgraphics.h"
#include "image.h"
#include "resource/resourcemanager.h"
#include "trace.h"

namespace Engine {

namespace {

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
    iFileManager* files = iFileManager::instance();
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> file(files == nullptr ? nullptr : files->open(name, access));
    if (!file)
        return;
    const int32_t size = file->getSize();
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    const int32_t got = bytes.empty() ? 0 : file->read(bytes.data(), uint32_t(bytes.size()));
    bytes.resize(got > 0 ? size_t(got) : 0);
    file.reset();

    const uint32_t before = textureMemory();
    createFromMemory(bytes.data(), uint32_t(bytes.size()));
    const uint32_t after = textureMemory();
    if (m_texture == nullptr && iGraphResourceCreator::s_instance != nullptr)
        reportUndecoded(name, bytes);
    trace("Loaded texture '%s' [%dx%d]=%dkb", name.c_str(), m_textureWidth, m_textureHeight, int32_t((after - before) / 1024));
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
    const Platform::gpu::TextureDesc desc = m_texture->getDesc();
    m_textureWidth = int32_t(desc.width);
    m_textureHeight = int32_t(desc.height);
    m_imageWidth = int32_t(imageWidth);
    m_imageHeight = int32_t(imageHeight);
    m_uExtent = float(m_imageWidth) / float(m_textureWidth);
    m_vExtent = float(m_imageHeight) / float(m_textureHeight);
    m_halfTexelU = 0.5f / float(m_textureWidth);
    m_halfTexelV = 0.5f / float(m_textureHeight);
    if (cGraphics* graphics = renderer())
        graphics->addTextureMemory(memoryBytes());
}

void registerTextureKind(iResourceManager& manager)
{
    manager.registerKind(kResourceTexture, std::make_unique<cTextureKind>());
}

} // namespace Engine
