#pragma once

#include <cstdint>

#include "platform/gpu_device.h"
#include "resource/texture.h"

/** The texture resource a quad draws with; null draws untextured. */
using gfxTexture = Engine::cTexture;

/** The device texture of a quad's texture (null for none, or while it is not loaded). */
inline Platform::gpu::iTexture* gfxDeviceTexture(const gfxTexture* texture) { return texture != nullptr ? texture->getDeviceTexture() : nullptr; }
/**
 * What a drawable binds when it takes its texture: the device texture made so
 * far, so that taking a picture never decodes it (its first draw does).
 */
inline Platform::gpu::iTexture* gfxHeldDeviceTexture(const gfxTexture* texture) { return texture != nullptr ? texture->getHeldDeviceTexture() : nullptr; }

/** One sprite vertex: position in virtual pixels, packed ARGB colour, texture coordinates (24 bytes). */
struct gfxVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t diffuse = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(gfxVertex) == 24, "the sprite vertex stride is 24 bytes");

/** Blend factors the toolkit's quads use by default. */
constexpr std::int32_t kBlendSrcAlpha = 5;
constexpr std::int32_t kBlendInvSrcAlpha = 6;

/** What a drawable hands to the renderer: four vertices and the state they draw with. */
struct gfxQuad {
    /** Top-left, top-right, bottom-left, bottom-right of the quad's own frame. */
    gfxVertex vertices[4];
    gfxTexture* texture = nullptr;
    std::int32_t srcBlend = kBlendSrcAlpha;
    std::int32_t dstBlend = kBlendInvSrcAlpha;
    /** Part of the batch key only: every batch draws with linear filtering. */
    std::uint8_t useFilter = 0;
};
