#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource/resource.h"

namespace Engine {

/**
 * The vertex-shader resource (kind 3, ".vsh" files): a compiled vertex-shader
 * token stream, kept for re-creation, and the device handle made from it.
 */
class cShader final : public cResource {
public:
    /**
     * Reads the file of the lower-cased name and creates the device shader.
     * Throws a narrow string when the file is missing, is not a complete token
     * stream, or holds a token the device cannot translate.
     */
    explicit cShader(const std::string& name);
    /** The same from bytes in memory. */
    cShader(const std::string& name, const uint8_t* data, size_t size);
    ~cShader() override;

    int32_t getType() const override { return kResourceShader; }
    /** Deletes the device shader; the handle becomes 0. */
    void unload() override;
    /** Creates the device shader again from the kept tokens. */
    void reload() override;

    /** The device vertex-shader handle; 0 when none. */
    uint32_t getHandle() const { return m_handle; }

    /** The vertex layout every shader reads: v0 position (3 floats), v5 packed colour, v7 texture coordinate (2 floats). */
    static const uint32_t* declaration();

private:
    void load(const uint8_t* data, size_t size);
    void create();

    uint32_t m_handle = 0;
    std::vector<uint32_t> m_code;
};

} // namespace Engine
