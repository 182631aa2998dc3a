#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resource/resource.h"
#include "singleton.h"

namespace Engine {

class cAnimation;
class cFont;
class cShader;
class cSoundResource;
class cTexture;
class iMesh;
class iXML;

/** One sub-texture of an atlas: the atlas's index and the rectangle from the atlas map. */
struct SubTextureInfo {
    int32_t atlasIndex = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/**
 * How one resource kind is made. Each kind registers one with the manager
 * (`registerKind`); the manager stays the same whatever kinds exist.
 */
class iResourceKind {
public:
    virtual ~iResourceKind() = default;
    /** Builds the resource of a lower-cased name (its constructor reads the file). */
    virtual iResource* create(const std::string& name) const = 0;
    /** The pointer that the kind's getter hands out (cTexture*, iXML*, ...) as void*. */
    virtual void* face(iResource* resource) const = 0;
    /** Textures only: the atlas flag, set when a sub-texture request resolved to it. */
    virtual void setAtlasFlag(iResource* resource, bool value) const { (void)resource; (void)value; }
    virtual bool getAtlasFlag(const void* face) const { (void)face; return false; }
};

/** The usual kind: `new T(name)`, handed out as `Face*`. */
template <class T, class Face = T>
class tResourceKind : public iResourceKind {
public:
    iResource* create(const std::string& name) const override { return new T(name); }
    void* face(iResource* resource) const override
    {
        return static_cast<Face*>(static_cast<T*>(resource));
    }
};

using ResourceCallback = void (*)();

/**
 * The cache of every loaded resource, by lower-cased name. Getters return an
 * object holding one reference for the caller. A name held with another kind
 * throws the C string "Wrong resource type.".
 */
class iResourceManager : public cSingleton<iResourceManager> {
public:
    ~iResourceManager() override = default;

    /** A texture, or the atlas texture of a sub-texture name. */
    virtual cTexture* getTexture(const std::string& name) = 0;
    virtual cFont* getFont(const std::string& name) = 0;
    virtual cSoundResource* getSound(const std::string& name) = 0;
    virtual iMesh* getMesh(const std::string& name) = 0;
    virtual cAnimation* getAnimation(const std::string& name) = 0;
    virtual iXML* getXML(const std::string& name) = 0;
    /**
     * The next request of the name loads the file again. The object is not
     * freed: its holders may still use it, so the manager keeps it aside until
     * it is deleted or the manager goes.
     */
    virtual void forgetResource(const std::string& name) = 0;
    /** Takes a resource out of every index; called by every resource's destructor. */
    virtual void removeResource(iResource* resource) = 0;
    virtual void freeSoundResources() = 0;
    virtual void unloadDeviceResources() = 0;
    virtual void reloadDeviceResources() = 0;
    virtual void reloadTextures() = 0;
    /** The registered name; throws "Unknown resource." for a resource not held. */
    virtual const std::string& getResourceInfo(iResource* resource) = 0;
    /** Writes the list of held resources as UTF-16 XML. False when it could not be written. */
    virtual bool saveResourceLog(const std::string& fileName) = 0;
    /** Loads the resources listed by entries [first, end) of a resource log's root, leaving them unused. */
    virtual void loadResourceList(const iXML* list, uint32_t first, uint32_t end) = 0;
    virtual void releaseUnused() = 0;
    virtual void purgeUnused() = 0;
    virtual void getResourceNames(std::set<std::string>& out) = 0;
    /**
     * Loads a file by the kind of its extension. Answers the resource that took
     * the caller's reference (for an atlas sub-texture, its atlas image), to be
     * given back under that resource's name; nullptr when no kind loads the
     * name, and then no reference was taken.
     */
    virtual iResource* getResource(const std::string& name) = 0;
    /** One release of the resource held under exactly that name. */
    virtual void releaseResource(const std::string& name) = 0;
    virtual bool isFromAtlas(const cTexture* texture) = 0;
    virtual bool isAtlasName(const std::string& name) = 0;
    virtual bool isAtlasResource(iResource* resource) = 0;
    virtual bool isAtlasTexture(const std::string& name) = 0;
    virtual const SubTextureInfo& getAtlasTextureInfo(const std::string& name) = 0;
    /** Installs how a kind is made; replaces an earlier registration of that kind. */
    virtual void registerKind(int32_t kind, std::unique_ptr<iResourceKind> factory) = 0;
};

class cResourceManager final : public iResourceManager {
public:
    /** Registers the XML kind and reads "atlases.xml" when the file manager indexes it. */
    cResourceManager();
    ~cResourceManager() override;

    cTexture* getTexture(const std::string& name) override;
    cFont* getFont(const std::string& name) override;
    cSoundResource* getSound(const std::string& name) override;
    iMesh* getMesh(const std::string& name) override;
    cAnimation* getAnimation(const std::string& name) override;
    iXML* getXML(const std::string& name) override;
    void forgetResource(const std::string& name) override;
    void removeResource(iResource* resource) override;
    void freeSoundResources() override;
    void unloadDeviceResources() override;
    void reloadDeviceResources() override;
    void reloadTextures() override;
    const std::string& getResourceInfo(iResource* resource) override;
    bool saveResourceLog(const std::string& fileName) override;
    void loadResourceList(const iXML* list, uint32_t first, uint32_t end) override;
    void releaseUnused() override;
    void purgeUnused() override;
    void getResourceNames(std::set<std::string>& out) override;
    iResource* getResource(const std::string& name) override;
    void releaseResource(const std::string& name) override;
    bool isFromAtlas(const cTexture* texture) override;
    bool isAtlasName(const std::string& name) override;
    bool isAtlasResource(iResource* resource) override;
    bool isAtlasTexture(const std::string& name) override;
    const SubTextureInfo& getAtlasTextureInfo(const std::string& name) override;
    void registerKind(int32_t kind, std::unique_ptr<iResourceKind> factory) override;

    virtual cShader* getShader(const std::string& name);
    virtual void setResourceCallback(ResourceCallback callback) { m_callback = callback; }

    /** The resource held under exactly that name, without taking a reference. */
    iResource* findResource(const std::string& name) const;
    /** The kind of an exact, lower-case extension; kResourceNone for any other. */
    static int32_t getResourceKind(const std::string& extension);
    /** Size of the device set (resources holding device objects). */
    size_t getDeviceResourceCount() const { return m_device.size(); }
    /** Sizes of the name index and the owner index. */
    size_t getNameCount() const { return m_names.size(); }
    size_t getOwnerCount() const { return m_owners.size(); }
    /** Forgotten objects still alive, which the manager frees when it goes. */
    size_t getForgottenCount() const { return m_forgotten.size(); }
    /** Traces every loaded texture with its size and count, then the total. */
    void reportLoadedTextures() const;
    const std::vector<std::string>& getAtlasNames() const { return m_atlas_names; }

private:
    iResource* findOrCreate(const std::string& name, int32_t kind);
    void* getFace(const std::string& name, int32_t kind);
    iResource* getTextureResource(const std::string& name);
    iResource* getByKind(const std::string& name, int32_t kind);
    const iResourceKind* kindOf(int32_t kind) const;
    void loadAtlases();
    void loadAtlasMap(const std::string& mapName, int32_t atlasIndex);
    void deleteAll(const std::vector<iResource*>& resources);

    std::map<std::string, iResource*> m_names;
    std::map<iResource*, std::string> m_owners;
    std::set<iResource*> m_device;
    // Objects whose name was forgotten while holders may still use them.
    // Their holders' releases by name reach the name's newer object, so
    // counts cannot free them: they go with the manager.
    std::set<iResource*> m_forgotten;
    std::vector<std::string> m_atlas_names;
    std::map<std::string, SubTextureInfo> m_subTextures;
    std::map<int32_t, std::unique_ptr<iResourceKind>> m_kinds;
    ResourceCallback m_callback = nullptr;
};

} // namespace Engine
