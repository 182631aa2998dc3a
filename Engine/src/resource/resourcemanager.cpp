/*
 * Owns the named resources and hands them out by name and kind, creating each one once through the
 * factory registered for its kind. Names are lower-cased before lookup, so names that differ only
 * in case share one resource. m_names maps a name to its resource, m_owners maps each resource
 * back to its name, and m_device lists resources whose device objects are unloaded and reloaded
 * together. cResource's destructor calls removeResource to take a resource out of these tables. A
 * texture name may be a sub-texture of an atlas, which resolves to the atlas image. forgetResource
 * unlists a resource by name but keeps it in m_forgotten; the manager deletes it at destruction
 * unless it is destroyed earlier.
 */
#include "resource/resourcemanager.h"

#include "filemanager.h"

#include <cassert>

#include "file/profiler.h"
#include "narrowstring.h"
#include "platform/clock.h"
#include "resource/texture.h"
#include "trace.h"
#include "xmldocument.h"

namespace Engine {

namespace {

std::string lowerCopy(const std::string& name)
{
    std::string lower = name;
    return stringToLower(lower);
}

} // namespace

cResourceManager::cResourceManager()
{
    // XML has to be registered before loadAtlases, which reads atlases.xml through this kind.
    registerKind(kResourceXML, std::make_unique<tResourceKind<cXML, iXML>>());
    registerTextureKind(*this);
    loadAtlases();
}

cResourceManager::~cResourceManager()
{
    // Take each entry out first, so that the destructor's removeResource finds nothing.
    while (!m_names.empty()) {
        iResource* resource = m_names.begin()->second;
        m_names.erase(m_names.begin());
        m_owners.erase(resource);
        m_device.erase(resource);
        delete resource;
    }
    // Taken out first for the same reason.
    const std::set<iResource*> forgotten = std::move(m_forgotten);
    m_forgotten.clear();
    for (iResource* resource : forgotten)
        delete resource;
}

void cResourceManager::registerKind(int32_t kind, std::unique_ptr<iResourceKind> factory)
{
    // Registering a kind a second time replaces its factory.
    m_kinds[kind] = std::move(factory);
}

const iResourceKind* cResourceManager::kindOf(int32_t kind) const
{
    auto it = m_kinds.find(kind);
    return it == m_kinds.end() ? nullptr : it->second.get();
}

iResource* cResourceManager::findOrCreate(const std::string& name, int32_t kind)
{
    // Example: "UI/Logo.PNG" and "ui/logo.png" find the same entry.
    const std::string lower = lowerCopy(name);
    auto it = m_names.find(lower);
    if (it != m_names.end()) {
        // A name already held under another kind throws instead of handing out an object of the
        // wrong type.
        if (it->second->getType() != kind)
            throw "Wrong resource type.";
        // A found entry gains a reference. A new one is returned with whatever count it was
        // created with.
        return it->second->addRef();
    }
    const iResourceKind* factory = kindOf(kind);
    if (factory == nullptr) {
        trace("(EE) No resource kind %d registered for %s", kind, lower.c_str());
        return nullptr;
    }
    // The factory receives the lower-cased name; if it throws, nothing is registered.
    iResource* resource = factory->create(lower);
    // Building may load other resources; should one of them have taken this
    // name meanwhile, the first entry stays and the new object goes.
    auto [slot, inserted] = m_names.emplace(lower, resource);
    if (!inserted) {
        delete resource;
        return slot->second->addRef();
    }
    // m_owners is filled only for the entry that won the name, so removeResource can find it
    // later.
    m_owners[resource] = lower;
    return resource;
}

void* cResourceManager::getFace(const std::string& name, int32_t kind)
{
    iResource* resource = findOrCreate(name, kind);
    return resource == nullptr ? nullptr : kindOf(kind)->face(resource);
}

iResource* cResourceManager::getTextureResource(const std::string& name)
{
    const std::string lower = lowerCopy(name);
    auto sub = m_subTextures.find(lower);
    // Example: if "button.png" is a sub-texture of atlas 2, the file loaded is m_atlas_names[2];
    // any other name is loaded as itself. at() throws for an index outside the list.
    const std::string& file = sub == m_subTextures.end() ? lower : m_atlas_names.at(static_cast<size_t>(sub->second.atlasIndex));
    // An atlas image is always a plain file: the lookup never goes round again.
    iResource* texture = findOrCreate(file, kResourceTexture);
    if (texture == nullptr)
        return nullptr;
    // An atlas holds a device texture like any other: unloading and
    // reloading the device objects must reach it too.
    m_device.insert(texture);
    // The atlas flag is set only when the texture was reached through a sub-texture name.
    if (sub != m_subTextures.end())
        kindOf(kResourceTexture)->setAtlasFlag(texture, true);
    return texture;
}

cTexture* cResourceManager::getTexture(const std::string& name)
{
    iResource* texture = getTextureResource(name);
    return texture == nullptr ? nullptr : static_cast<cTexture*>(kindOf(kResourceTexture)->face(texture));
}

cFont* cResourceManager::getFont(const std::string& name)
{
    return static_cast<cFont*>(getFace(name, kResourceFont));
}

cSoundResource* cResourceManager::getSound(const std::string& name)
{
    return static_cast<cSoundResource*>(getFace(name, kResourceSound));
}

iMesh* cResourceManager::getMesh(const std::string& name)
{
    // Checked before the load, so only the call that creates a mesh adds it to m_device.
    const bool known = m_names.count(lowerCopy(name)) != 0;
    iResource* mesh = findOrCreate(name, kResourceMesh);
    if (mesh == nullptr)
        return nullptr;
    if (!known)
        m_device.insert(mesh);
    return static_cast<iMesh*>(kindOf(kResourceMesh)->face(mesh));
}

cAnimation* cResourceManager::getAnimation(const std::string& name)
{
    return static_cast<cAnimation*>(getFace(name, kResourceAnimation));
}

cShader* cResourceManager::getShader(const std::string& name)
{
    iResource* shader = findOrCreate(name, kResourceShader);
    if (shader == nullptr)
        return nullptr;
    m_device.insert(shader);
    return static_cast<cShader*>(kindOf(kResourceShader)->face(shader));
}

iXML* cResourceManager::getXML(const std::string& name)
{
    const bool known = m_names.count(lowerCopy(name)) != 0;
    // The millisecond difference below stays correct across one wrap of the 32-bit tick count.
    const uint32_t start = Platform::tickCountMs();
    iXML* document = static_cast<iXML*>(getFace(name, kResourceXML));
    // The profiler keeps the duration of the latest load only, and the number of loads.
    if (!known && document != nullptr) {
        g_fileProfiler.xmlTime = Platform::tickCountMs() - start;
        g_fileProfiler.xmlCount += 1;
    }
    return document;
}

iResource* cResourceManager::getByKind(const std::string& name, int32_t kind)
{
    switch (kind) {
    case kResourceTexture:
        return getTextureResource(name);
    case kResourceMesh:
        // getMesh and getShader return the interface pointer, so the resource itself is looked up
        // again by its lower-cased name.
        return getMesh(name) != nullptr ? findResource(lowerCopy(name)) : nullptr;
    case kResourceShader:
        return getShader(name) != nullptr ? findResource(lowerCopy(name)) : nullptr;
    case kResourceXML:
    case kResourceFont:
    case kResourceSound:
    case kResourceAnimation:
        return findOrCreate(name, kind);
    default:
        return nullptr;
    }
}

iResource* cResourceManager::findResource(const std::string& name) const
{
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

void cResourceManager::forgetResource(const std::string& name)
{
    auto it = m_names.find(lowerCopy(name));
    if (it == m_names.end())
        return;
    m_owners.erase(it->second);
    m_device.erase(it->second);
    // Nothing is deleted here. The object moves to m_forgotten, and its destructor later takes it
    // out of that set.
    m_forgotten.insert(it->second);
    m_names.erase(it);
}

void cResourceManager::removeResource(iResource* resource)
{
    // removeResource is reached from cResource's destructor. For a resource that is not listed,
    // only the forgotten set is touched.
    m_forgotten.erase(resource);
    auto owner = m_owners.find(resource);
    if (owner == m_owners.end())
        return;
    auto named = m_names.find(owner->second);
    // The name is erased only while it still points at this object, so a newer resource under the
    // same name stays listed.
    if (named != m_names.end() && named->second == resource)
        m_names.erase(named);
    m_device.erase(resource);
    m_owners.erase(owner);
}

void cResourceManager::deleteAll(const std::vector<iResource*>& resources)
{
    for (iResource* resource : resources) {
        // Unregistering first leaves the destructor's own removeResource nothing to find.
        removeResource(resource);
        delete resource;
    }
}

void cResourceManager::freeSoundResources()
{
    std::vector<iResource*> sounds;
    // Sounds are collected first because deleteAll changes m_device, which this loop would still
    // be walking.
    for (iResource* resource : m_device)
        if (resource->getType() == kResourceSound)
            sounds.push_back(resource);
    deleteAll(sounds);
}

void cResourceManager::unloadDeviceResources()
{
    for (iResource* resource : m_device)
        resource->unload();
}

void cResourceManager::reloadDeviceResources()
{
    if (m_device.empty())
        return;
    // A callback set on the manager takes the place of the per-resource reload entirely.
    if (m_callback != nullptr) {
        m_callback();
        return;
    }
    for (iResource* resource : m_device)
        resource->reload();
}

void cResourceManager::reloadTextures()
{
    for (auto& entry : m_names) {
        if (entry.second->getType() == kResourceTexture) {
            entry.second->unload();
            entry.second->reload();
        }
    }
}

const std::string& cResourceManager::getResourceInfo(iResource* resource)
{
    auto it = m_owners.find(resource);
    if (it == m_owners.end())
        throw "Unknown resource.";
    return it->second;
}

void cResourceManager::releaseUnused()
{
    std::vector<iResource*> unused;
    // Collected first for the same reason: deleting removes entries from m_names.
    for (auto& entry : m_names)
        if (!entry.second->isUsed())
            unused.push_back(entry.second);
    deleteAll(unused);
}

void cResourceManager::purgeUnused()
{
    releaseUnused();
}

void cResourceManager::getResourceNames(std::set<std::string>& out)
{
    out.clear();
    for (auto& entry : m_names)
        out.insert(entry.first);
}

int32_t cResourceManager::getResourceKind(const std::string& extension)
{
    // Extensions must match exactly, so upper-case text gives kResourceNone.
    static const std::map<std::string, int32_t> kinds = {
        {"dds", kResourceTexture}, {"jng", kResourceTexture}, {"png", kResourceTexture},
        {"jpg", kResourceTexture}, {"tga", kResourceTexture}, {"bmp", kResourceTexture},
        {"pvr", kResourceTexture}, {"xml", kResourceXML},     {"fnt", kResourceFont},
        {"vsh", kResourceShader},  {"ogg", kResourceSound},   {"wav", kResourceSound},
        {"mesh", kResourceMesh},   {"anim", kResourceAnimation},
    };
    auto it = kinds.find(extension);
    return it == kinds.end() ? kResourceNone : it->second;
}

iResource* cResourceManager::getResource(const std::string& name)
{
    return getByKind(name, getResourceKind(getFileExtension(name)));
}

void cResourceManager::releaseResource(const std::string& name)
{
    // findResource does no case folding, so the name has to be lower-case already.
    iResource* resource = findResource(name);
    // A resource that is no longer in use is left alone, so its count does not drop further.
    if (resource != nullptr && resource->isUsed())
        resource->release();
}

bool cResourceManager::isFromAtlas(const cTexture* texture)
{
    const iResourceKind* kind = kindOf(kResourceTexture);
    return texture != nullptr && kind != nullptr && kind->getAtlasFlag(texture);
}

bool cResourceManager::isAtlasName(const std::string& name)
{
    // Atlas names are stored lower-cased, and the comparison is exact.
    for (const auto& atlas : m_atlas_names)
        if (atlas == name)
            return true;
    return false;
}

bool cResourceManager::isAtlasResource(iResource* resource)
{
    return resource != nullptr && isAtlasTexture(resource->getName());
}

bool cResourceManager::isAtlasTexture(const std::string& name)
{
    return m_subTextures.count(lowerCopy(name)) != 0;
}

void cResourceManager::reportLoadedTextures() const
{
    trace("-----------------Loaded textures: ----------------");
    uint64_t total = 0;
    for (const auto& [name, resource] : m_names) {
        if (resource->getType() != kResourceTexture)
            continue;
        const auto* texture = dynamic_cast<const cTexture*>(resource);
        const int32_t width = texture != nullptr ? texture->getTextureWidth() : 0;
        const int32_t height = texture != nullptr ? texture->getTextureHeight() : 0;
        // Estimated at four bytes per pixel, with the sizes widened before multiplying. Example:
        // 1024x512 gives 2097152 bytes, shown as 2048 kb.
        const uint64_t bytes = uint64_t(uint32_t(width)) * uint32_t(height) * 4;
        total += bytes;
        const auto* counted = dynamic_cast<const cResource*>(resource);
        trace("%s [%dx%d] %dkb using=%d", name.c_str(), width, height, int(bytes / 1024),
              counted != nullptr ? int(counted->getRefCount()) : 0);
    }
    trace("--------- %dKb ---- %d Mb ------------------", int(total / 1024), int(total / 1048576));
}

const SubTextureInfo& cResourceManager::getAtlasTextureInfo(const std::string& name)
{
    // An unknown name gets a shared default-constructed info rather than an exception.
    static const SubTextureInfo empty;
    auto it = m_subTextures.find(lowerCopy(name));
    if (it == m_subTextures.end()) {
        trace("(WW:cResourceManager::getAtlasTextureInfo) unknown sub-texture %s", name.c_str());
        return empty;
    }
    return it->second;
}

} // namespace Engine
