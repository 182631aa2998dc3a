#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/image.h"

class cBackground;
class gfxFont;

/**
 * A banner of the mission's end: an image with an optional caption over it
 * and optional particle effects behind it. Caption and image take the
 * banner's colour together, so that they fade as one. It starts hidden and
 * disabled.
 */
class cBanner : public guiImage {
public:
    /** From the parent's child of that name. */
    cBanner(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    /** From the node itself. */
    cBanner(std::int32_t id, const Engine::iXML& node);
    ~cBanner() override;

    /** The particles, the image, then the caption at the image's anchored place. */
    void render() override;
    /** Nothing: a banner keeps its state over the panel's resets. */
    void reset() override {}

    gfxFont* getCaption() const { return m_caption.get(); }
    cBackground* getParticles() const { return m_particles.get(); }

private:
    void loadExtras(const Engine::iXML* node);

    std::unique_ptr<gfxFont> m_caption;
    std::unique_ptr<cBackground> m_particles;
};
