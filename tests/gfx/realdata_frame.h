// Real pixels of chosen files of the game's own data: an offscreen device,
// the renderer over it and the files in an in-memory data folder. Each test
// keeps its own globals; this holds only what every such frame needs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu.h"

namespace realdata {

/** A file of the source tree, by its path under the tree's root; empty if it cannot be read. */
inline std::string readSourceFile(const std::string& relative)
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

/** The colour at (x, y) of a frame whose rows are width pixels long. */
inline Rgb rgbAt(const std::vector<std::uint32_t>& pixels, std::uint32_t width, int x, int y)
{
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

class RealDataFrame : public ::testing::Test {
protected:
    /** Call under ASSERT_NO_FATAL_FAILURE: without a device there is nothing to draw on. */
    void openData(std::initializer_list<const char*> files, std::uint32_t width = 800, std::uint32_t height = 600)
    {
        m_width = width;
        m_height = height;
        device = Platform::gpu::createOffscreenDevice(width, height);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        for (const char* file : files)
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        TexturesRegistry::destroyInstance();
    }
    /** The textures go before the resources that made them, the renderer before its device. */
    void closeData()
    {
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** Replaces the pixels with the back buffer as it stands. */
    Platform::gpu::Result readBack(std::vector<std::uint32_t>& pixels) const
    {
        pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
        return device->readBackBuffer(pixels.data(), m_width, m_height);
    }
    void clearToBlack() { device->clear(0, nullptr, Platform::gpu::ClearTarget, 0xFF000000u, 0.0f, 0); }

    /** Clears the target to black, runs the drawing and reads the frame back. */
    template <class Draw>
    std::vector<std::uint32_t> drawFrame(Draw&& draw)
    {
        clearToBlack();
        draw();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Platform::gpu::Result::Ok);
        return pixels;
    }
    /** The same inside one frame of the renderer, read before the frame ends. */
    template <class Draw>
    Platform::gpu::Result drawInFrame(Draw&& draw, std::vector<std::uint32_t>& pixels)
    {
        clearToBlack();
        scope->renderer->beginFrame();
        draw();
        scope->renderer->flush();
        const Platform::gpu::Result result = readBack(pixels);
        scope->renderer->endFrame();
        return result;
    }

    std::unique_ptr<Platform::gpu::iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;

private:
    std::uint32_t m_width = 0, m_height = 0;
};

} // namespace realdata
