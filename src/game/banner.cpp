/*
 * Both constructors pass the node to guiImage and then load the extras from the same node. A
 * "caption" child becomes a font, and a "particles" child makes the node itself load as a particle
 * background. render draws the particles, then the image tinted with the banner colour, then the
 * caption at the image's anchored position tinted the same.
 */
#include "game/banner.h"

#include "gfx/font.h"
#include "gfx/sprite.h"
#include "ui/background.h"
#include "xml.h"

#include "safeguards.h"

namespace {

const Engine::iXML* childOf(const Engine::iXML* parent, const std::string& name)
{
    Engine::iXML* child = nullptr;
    return parent != nullptr && parent->getChild(name.c_str(), child) ? child : nullptr;
}

} // namespace

cBanner::cBanner(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiImage(id, parent, child)
{
    loadExtras(childOf(parent, child));
}

cBanner::cBanner(std::int32_t id, const Engine::iXML& node) : guiImage(id, node) { loadExtras(&node); }

cBanner::~cBanner() = default;

void cBanner::loadExtras(const Engine::iXML* node)
{
    if (node != nullptr) {
        if (const Engine::iXML* caption = childOf(node, "caption"))
            m_caption = std::make_unique<gfxFont>(*caption);
        if (childOf(node, "particles") != nullptr) {
            m_particles = std::make_unique<cBackground>();
            const float origin[2] = {0.0f, 0.0f};
            // The whole banner node is loaded, not the "particles" child alone.
            m_particles->load(node, origin, true);
        }
    }
    // Whether or not a node is given, the banner ends up hidden, disabled and not hovered.
    setVisibleFlag(false);
    setEnabledFlag(false);
    m_hover = false;
}

void cBanner::render()
{
    if (m_particles)
        m_particles->render();
    if (m_sprite)
        m_sprite->setColor(m_color);
    guiImage::render();
    if (!m_caption || !m_sprite)
        return;
    Engine::cVector2 at = m_sprite->getPosition() + m_offset;
    m_sprite->applyAnchorToPoint(at);
    at = at + m_caption->getPosition();
    m_caption->setColor(m_color);
    m_caption->drawAt(at);
}
