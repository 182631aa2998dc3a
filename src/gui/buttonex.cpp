/*
 * Extends the push button with per-state layer sprites. Beside each group's images, loadStates
 * reads the children of its "out", "pressed" and "disabled" elements into a layer group keyed by
 * group id. updateImage copies the list that matches the chosen main image into m_layers, and
 * render draws those layers after the main image and particle but before the captions. m_layers
 * only borrows sprites owned by m_layerGroups, so it is cleared whenever the groups may change.
 */
#include "gui/buttonex.h"

#include <utility>

#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/text.h"
#include "gfx/glow.h"
#include "xml.h"

#include "safeguards.h"

namespace {

const Engine::iXML* findChild(const Engine::iXML& parent, const char* name)
{
    Engine::iXML* child = nullptr;
    if (parent.getChild(name, child))
        return child;
    return nullptr;
}

} // namespace

guiButtonEx::guiButtonEx(std::int32_t id, const Engine::iXML& node) : guiButton(id, nullptr)
{
    // The base was built without a node; load here runs this class's overrides, since the object
    // is already a guiButtonEx.
    reset();
    load(node);
}

guiButtonEx::guiButtonEx(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButton(id, parent, child)
{
    const Engine::iXML* node = parent != nullptr ? findChild(*parent, child.c_str()) : nullptr;
    if (node == nullptr)
        return;
    // The base constructor already read the child as a plain button, and its virtual calls reached
    // only guiButton; reset drops those groups so this second read starts empty.
    reset();
    load(*node);
}

guiButtonEx::~guiButtonEx() = default;

void guiButtonEx::load(const Engine::iXML& node)
{
    // Clearing first keeps m_layers from pointing at sprites freed when a load replaces a layer
    // group.
    m_layers.clear();
    guiButton::load(node);
}

std::vector<std::shared_ptr<gfxSprite>> guiButtonEx::loadLayers(const Engine::iXML& node, const char* name, const char* fallback) const
{
    std::vector<std::shared_ptr<gfxSprite>> layers;
    const Engine::iXML* element = findChild(node, name);
    // A present name wins even when a fallback is given, and only fallback layers are shifted:
    // with offset (0, 2) and no "pressed", an "out" layer at (10, 5) becomes a pressed layer at
    // (10, 7).
    const bool shifted = element == nullptr && fallback != nullptr;
    if (shifted)
        element = findChild(node, fallback);
    if (element == nullptr)
        return layers;
    Engine::iXML* entry = nullptr;
    for (std::size_t i = 0; element->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        auto layer = std::make_shared<gfxSprite>(*entry);
        if (shifted)
            layer->setPosition(layer->getPosition() + m_pressedOffset);
        layers.push_back(std::move(layer));
    }
    return layers;
}

void guiButtonEx::loadStates(const Engine::iXML& node)
{
    guiButton::loadStates(node);
    cLayerGroup group{loadLayers(node, "out", nullptr), loadLayers(node, "pressed", "out"), loadLayers(node, "disabled", nullptr)};
    std::uint32_t id = 0;
    gfxReadUInt(node, L"group_id", id);
    // As with the images, a group without layers gives way to a later one of the same id.
    const auto [it, added] = m_layerGroups.try_emplace(id, std::move(group));
    // An earlier group with any layers keeps them, and the later group's layers are dropped.
    if (!added && it->second.out.empty() && it->second.pressed.empty() && it->second.disabled.empty())
        it->second = std::move(group); // try_emplace leaves its arguments alone when the id is present
}

void guiButtonEx::setState(std::int32_t state)
{
    // The cast turns -1 into the largest uint32, so a change to -1 is ignored unless a group has
    // that id; re-selecting the current state always reaches the base.
    if (state != m_state && m_layerGroups.find(static_cast<std::uint32_t>(state)) == m_layerGroups.end())
        return;
    guiButton::setState(state);
}

void guiButtonEx::updateImage()
{
    guiButton::updateImage();
    m_layers.clear();
    const auto it = m_layerGroups.find(static_cast<std::uint32_t>(m_state));
    if (it == m_layerGroups.end())
        return;
    const cLayerGroup& group = it->second;
    const std::vector<std::shared_ptr<gfxSprite>>* chosen = &group.out;
    // These tests mirror the main image's and also need that image to exist, so a disabled button
    // without a disabled image shows its out layers.
    if (!isEnabled() && m_disabledImage != nullptr)
        chosen = &group.disabled;
    else if (m_hover && m_pressed && m_pressedImage != nullptr)
        chosen = &group.pressed;
    for (const auto& layer : *chosen)
        m_layers.push_back(layer.get());
}

void guiButtonEx::render()
{
    m_glow->begin();
    if (m_currentImage != nullptr) {
        Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
        m_currentImage->draw(p.x, p.y, getAngle(), 1.0f, 0.0f);
        m_currentImage->applyAnchor(p.x, p.y);
        renderParticle(p);
        // Layers sit relative to the main image's anchored position and are not anchored themselves.
        const Engine::cVector2 q = anchoredImagePosition();
        for (gfxSprite* layer : m_layers) {
            const Engine::cVector2 at = layer->getPosition() + q;
            layer->draw(at.x, at.y, getAngle(), 1.0f, 0.0f);
        }
        renderCaptions(q);
    }
    m_glow->end();
}

void guiButtonEx::reset()
{
    guiButton::reset();
    m_layers.clear();
    m_layerGroups.clear();
}

void guiButtonEx::reload()
{
    guiButton::reload();
    // Every group's layers are reloaded, not only the ones shown.
    for (const auto& [id, group] : m_layerGroups)
        for (const auto* list : {&group.out, &group.pressed, &group.disabled})
            for (const auto& layer : *list)
                layer->reload();
}

// ---- check box -------------------------------------------------------------

guiCheckBox::guiCheckBox(std::int32_t id, const Engine::iXML& node) : guiButtonEx(id, node) {}

guiCheckBox::guiCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButtonEx(id, parent, child) {}

guiCheckBox::~guiCheckBox() = default;

bool guiCheckBox::onMouseButton(bool down)
{
    const bool clicked = guiButton::onMouseButton(down);
    if (clicked) {
        // 0 and 1 swap; -1 (nothing selected yet) becomes 0.
        const std::uint32_t next = (static_cast<std::uint32_t>(m_state) - 1u) & 1u;
        // This goes through guiButtonEx::setState, so a target without a layer group leaves the
        // box unchanged; state 2 goes to 1, and 3 goes to 0.
        setState(static_cast<std::int32_t>(next));
    }
    return clicked;
}
