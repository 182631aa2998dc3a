#pragma once
// Real pixels of the battlefield on an offscreen GL device: the device, the
// renderer over it and chosen files of the game's own data in an in-memory
// data folder, either as drawable resources or as the effects manager's
// world. A frame starts on grass and is read back whole. Each test keeps its
// own game objects; this holds only what every such frame needs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameconfig.h"
#include "game/world.h"
#include "game/world_list.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/realdata_frame.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"

namespace battlefield {

using realdata::readSourceFile;

constexpr std::uint32_t kGrass = 0xFF3C7828u;

struct Rgb {
    int r, g, b;
    int distanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
constexpr Rgb kGrassRgb{0x3C, 0x78, 0x28};

class BattlefieldFrame : public ::testing::Test {
protected:
    /** The renderer over drawable resources holding the data files. Call under ASSERT_NO_FATAL_FAILURE. */
    void openDrawables(std::initializer_list<const char*> files, std::uint32_t width, std::uint32_t height)
    {
        ASSERT_NO_FATAL_FAILURE(openDevice(width, height));
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        for (const char* file : files)
            resources->addFile(file, readSourceFile(std::string("data/") + file));
    }
    /**
     * The effects manager's world (its renderer and in-memory files) holding
     * the data files, and textures made on the device. Call under
     * ASSERT_NO_FATAL_FAILURE.
     */
    void openEffects(std::initializer_list<const char*> files, std::uint32_t width, std::uint32_t height)
    {
        ASSERT_NO_FATAL_FAILURE(openDevice(width, height));
        effects = std::make_unique<effects_test::cEffectsWorld>(device.get(), static_cast<std::int32_t>(width),
                                                                static_cast<std::int32_t>(height));
        effects->renderer().applyProjection();
        textures = std::make_unique<cTestTextureCreator>(*device);
        for (const char* file : files)
            effects->files.add(file, readSourceFile(std::string("data/") + file));
    }
    /** What the open made, the renderer before its device. */
    void closeFrame()
    {
        effects.reset();
        textures.reset();
        resources.reset();
        scope.reset();
        device.reset();
    }

    gfxRenderer& renderer() const { return effects ? effects->renderer() : *scope->renderer; }

    /** Clears the target to grass and begins the renderer's frame. */
    void beginFrame()
    {
        device->clear(0, nullptr, Platform::gpu::ClearTarget, kGrass, 0.0f, 0);
        renderer().beginFrame();
    }
    /** Flushes what was drawn (the effects' quads after the renderer's), reads the frame back and ends it. */
    void readFrame()
    {
        renderer().flush();
        if (effects && effects->manager)
            effects->manager->flushQuads();
        pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
        ASSERT_EQ(device->readBackBuffer(pixels.data(), m_width, m_height), Platform::gpu::Result::Ok);
        renderer().endFrame();
    }

    /** The colour of the pixel that holds the point. */
    Rgb at(float x, float y) const
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    std::unique_ptr<Platform::gpu::iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<effects_test::cEffectsWorld> effects;
    std::unique_ptr<cTestTextureCreator> textures;
    std::vector<std::uint32_t> pixels;

private:
    void openDevice(std::uint32_t width, std::uint32_t height)
    {
        m_width = width;
        m_height = height;
        device = Platform::gpu::createOffscreenDevice(width, height);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
    }

    std::uint32_t m_width = 0, m_height = 0;
};

} // namespace battlefield
