#pragma once

namespace Engine {
class iFile;
}

/**
 * What writes itself into the mid-mission save and reads itself back.
 * Records are little-endian and written field by field; both operations do
 * nothing when the stream is null.
 */
class iSerializable {
public:
    virtual void save(Engine::iFile* stream) = 0;
    virtual void load(Engine::iFile* stream) = 0;

protected:
    // Owners delete the concrete classes (each declares its own virtual
    // destructor after these two operations), never through this interface.
    ~iSerializable() = default;
};
