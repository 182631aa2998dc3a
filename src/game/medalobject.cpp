/*
 * Builds one medal from a layout element: a guiImage for the picture, plus one effect for each
 * named entry in the element's "particles" list, each kept with its delta from the medal. render
 * draws the picture, then places each effect at the medal's position plus its delta and the
 * image's offset, adjusted by the sprite's anchor, and draws it. The medal owns its image and its
 * emitters.
 */
#include "game/medalobject.h"

#include <string>

#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/image.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

cMedalObject::cMedalObject(const Engine::iXML* parent, const char* child)
    : m_image(std::make_unique<guiImage>(0, parent, child))
{
    // The position is read only once; later placement comes through the image's offset at render
    // time.
    m_position = m_image->getPosition();
    Engine::iXML* node = nullptr;
    Engine::iXML* particles = nullptr;
    // Without a "particles" list the medal shows only its picture.
    if (parent == nullptr || !parent->getChild(child, node) || node == nullptr || !node->getChild("particles", particles)
        || particles == nullptr)
        return;
    cExplodingManager* effects = getExplodingManager();
    // The loop ends at the first index getChildAt refuses. An entry with no name, or whose effect
    // is not created, is skipped.
    for (size_t i = 0;; ++i) {
        Engine::iXML* entry = nullptr;
        if (!particles->getChildAt(i, entry))
            break;
        std::string name;
        Engine::cVector2 delta;
        gfxReadString(*entry, L"name", name);
        gfxReadVector(*entry, L"delta", delta);
        // The effect emits at its own origin: each render moves the whole
        // effect onto the medal, and an emission point at the medal would be
        // added to that placement a second time.
        cEmitter* emitter = effects != nullptr && !name.empty() ? effects->createEffectIfVisible(name.c_str(), nullptr, false) : nullptr;
        if (emitter != nullptr)
            m_particles.push_back({std::unique_ptr<cEmitter>(emitter), delta});
    }
}

cMedalObject::~cMedalObject() = default;

void cMedalObject::render()
{
    if (!m_visible)
        return;
    m_image->render();
    const gfxSprite* sprite = m_image->getSprite();
    for (const cParticle& particle : m_particles) {
        // With position (100,50), delta (10,-5) and offset (200,0), the effect lands at (310,45)
        // before the anchor is applied.
        Engine::cVector2 at = m_position + particle.delta + m_image->getOffset();
        if (sprite != nullptr)
            sprite->applyAnchorToPoint(at);
        const float xy[2] = {at.x, at.y};
        particle.emitter->setPosition(xy);
        particle.emitter->render(-1);
    }
}
