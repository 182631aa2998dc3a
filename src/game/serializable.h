#pragma once

namespace Engine {
class iFile;
}

/**
 * What writes itself into the mid-mission save and reads itself back. Both
 * operations do nothing when the stream is null.
 */
class iSerializable {
public:
    virtual void save(Engine::iFile* stream) const = 0;
    virtual void load(Engine::iFile* stream) = 0;
    virtual ~iSerializable() = default;

protected:
    iSerializable() = default;
    iSerializable(const iSerializable&) = default;
    iSerializable& operator=(const iSerializable&) = default;
};
