#pragma once

// Stand-in for the texture resource until it is part of the engine: only
// what the view tree reads of a texture.

#include <cstdint>
#include <string>

#include "resource/resource.h"

namespace Engine {

class cTexture final : public cResource {
public:
    explicit cTexture(const std::string& name) : cResource(name) {}

    int32_t getType() const override { return kResourceTexture; }
    int32_t getTextureWidth() const { return m_textureWidth; }
    int32_t getTextureHeight() const { return m_textureHeight; }

private:
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
};

} // namespace Engine
