#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/** Resource kinds; `getType` answers one of these, `getResourceKind` maps extensions to them. */
enum eResourceKind : int32_t {
    kResourceTexture = 0,
    kResourceXML = 1,
    kResourceFont = 2,
    kResourceShader = 3,
    kResourceSound = 4,
    kResourceMesh = 5,
    kResourceAnimation = 6,
    kResourceNone = 8,
};

/** A named, reference-counted object loaded from a data file. */
class iResource {
public:
    /** Takes the resource out of the manager's indexes (when a manager exists). */
    virtual ~iResource() = default;
    /** The kind number (eResourceKind). */
    virtual int32_t getType() const = 0;
    /** Drops device objects; nothing for kinds without them. */
    virtual void unload() = 0;
    /** Re-creates device objects after `unload`. */
    virtual void reload() = 0;
    /** One more reference; returns this resource. */
    virtual iResource* addRef() = 0;
    /** One reference less; true when the count is now below 1. Never frees the object. */
    virtual bool release() = 0;
    /** True while the count is above 0. */
    virtual bool isUsed() const = 0;
    /** The name the manager created it under; empty for resources made without a file. */
    virtual const std::string& getName() const = 0;
};

/** Reference count and name shared by every resource kind. */
class cResource : public iResource {
public:
    explicit cResource(std::string name = std::string()) : m_name(std::move(name)) {}
    ~cResource() override;

    void unload() override {}
    void reload() override {}
    iResource* addRef() override;
    bool release() override;
    bool isUsed() const override { return m_refCount > 0; }
    const std::string& getName() const override { return m_name; }

    int32_t getRefCount() const { return m_refCount; }

protected:
    int32_t m_refCount = 1;
    std::string m_name;

public:
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;
};

} // namespace Engine
