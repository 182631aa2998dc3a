/*
 * Implements a clickable widget built from XML. Image groups keyed by id each own out, pressed and
 * disabled sprites through shared_ptr in m_groups. setState copies one group's sprites into the
 * raw pointers m_outImage, m_pressedImage and m_disabledImage, and updateImage picks
 * m_currentImage from the enabled, hover and pressed flags. Mouse input passes through setHover
 * and onMouseButton, which fire the listener lists and play the click sound. render draws the
 * current image inside the glow's begin/end, then the particle and captions relative to it. The
 * raw pointers point into m_groups, so reset clears both together.
 */
#include "gui/button.h"

#include "gfx/effect.h"
#include "gfx/glow.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/text.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "sound/soundresource.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

const Engine::iXML* findChild(const Engine::iXML& parent, const std::string& name)
{
    Engine::iXML* child = nullptr;
    if (parent.getChild(name, child))
        return child;
    return nullptr;
}

template <class F>
void forEachImage(const std::map<std::uint32_t, guiButton::cGroup>& groups, F&& f)
{
    for (const auto& [id, group] : groups)
        for (gfxSprite* image : {group.out.get(), group.pressed.get(), group.disabled.get()})
            if (image != nullptr)
                f(*image);
}

} // namespace

guiButton::guiButton(std::int32_t id, const Engine::iXML* node)
    : guiObject(id), m_glow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue))
{
    if (node != nullptr)
        load(*node);
}

guiButton::guiButton(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButton(id, nullptr)
{
    // The one-argument constructor delegated to has already run with a null node and loaded
    // nothing. This default pressed offset is therefore in place before load, where the node's
    // pressed_offset can replace it.
    m_pressedOffset = {0.0f, 2.0f};
    const Engine::iXML* node = parent != nullptr ? findChild(*parent, child) : nullptr;
    if (node != nullptr) {
        load(*node);
        return;
    }
    Engine::trace("(WW:guiButton::guiButton) xml == nullptr");
    setState(0);
}

guiButton::~guiButton()
{
    guiButton::reset();
    m_captions.clear();
    releaseClickSound();
}

void guiButton::releaseClickSound()
{
    // The sound is deleted only when release returns true, the same pattern gfxHoldTexture uses
    // for textures.
    if (m_clickSound != nullptr && m_clickSound->isUsed() && m_clickSound->release())
        delete m_clickSound;
    m_clickSound = nullptr;
}

std::int32_t guiButton::update(float dt)
{
    m_glow->update(dt);
    return m_id;
}

void guiButton::reset()
{
    m_groups.clear();
    m_outImage = m_pressedImage = m_disabledImage = m_currentImage = nullptr;
    if (m_particle)
        m_particle->reset();
    m_pressed = false;
    m_hover = false;
    // Setting -1 forces the next setState with any non-negative id to look its group up again,
    // instead of being skipped as an unchanged state.
    m_state = -1;
}

// ---- loading ---------------------------------------------------------------

void guiButton::load(const Engine::iXML& node)
{
    gfxReadFloat(node, L"deep", m_deep);
    std::uint32_t state = 0;
    if (const Engine::iXML* table = findChild(node, "button")) {
        loadTable(*table);
        gfxReadUInt(*table, L"state", state);
    }
    // The order matters: groups must exist before setState selects images, and loadParticle after
    // this needs m_currentImage, which setState sets through updateImage.
    setState(static_cast<std::int32_t>(state));
    loadCaptions(node);
    loadSound(node);
    loadParticle(node);
    // Every image of every group takes the anchor settings of the first one.
    setAnchor(getAnchor());
    setAnchorRelativeParent(isAnchorRelativeParent());
}

void guiButton::loadTable(const Engine::iXML& table)
{
    gfxReadVector(table, L"pressed_offset", m_pressedOffset);
    // The table element itself acts as a group, with its own group_id defaulting to 0, before each
    // "group" child is read.
    loadStates(table);
    Engine::XmlNodeList groups;
    table.getChildren("group", groups);
    for (const Engine::iXML* group : groups)
        loadStates(*group);
}

std::shared_ptr<gfxSprite> guiButton::loadImage(const Engine::iXML& node, const char* name, const char* fallback) const
{
    if (const Engine::iXML* child = findChild(node, name))
        return std::make_shared<gfxSprite>(*child);
    if (fallback == nullptr)
        return nullptr;
    const Engine::iXML* child = findChild(node, fallback);
    if (child == nullptr)
        return nullptr;
    // A pressed image taken from the "out" element is shifted by m_pressedOffset. Example: out at
    // (100, 50) with offset (0, 2) gives (100, 52). loadTable reads pressed_offset before calling
    // loadStates, so the XML offset applies here.
    auto image = std::make_shared<gfxSprite>(*child);
    image->setPosition(image->getPosition() + m_pressedOffset);
    return image;
}

void guiButton::loadStates(const Engine::iXML& node)
{
    cGroup group{loadImage(node, "out", nullptr), loadImage(node, "pressed", "out"), loadImage(node, "disabled", nullptr)};
    std::uint32_t id = 0;
    gfxReadUInt(node, L"group_id", id);
    // A group without images (the "button" element of a table made only of
    // "group" elements) gives way to a later group of the same id.
    const auto [it, added] = m_groups.try_emplace(id, group);
    if (!added && !it->second.out && !it->second.pressed && !it->second.disabled)
        it->second = group;
}

void guiButton::loadCaptions(const Engine::iXML& node)
{
    m_captions.clear();
    const Engine::iXML* caption = findChild(node, "caption");
    if (caption == nullptr)
        return;
    // Index 0 is the caption element itself and its children follow from index 1; setCaption uses
    // these indices.
    m_captions.push_back(std::make_unique<guiText>(0, *caption));
    Engine::iXML* entry = nullptr;
    // The loop ends at the first index getChildAt rejects; a null entry at a valid index is only
    // skipped.
    for (std::size_t i = 0; caption->getChildAt(i, entry); ++i)
        if (entry != nullptr)
            m_captions.push_back(std::make_unique<guiText>(0, *entry));
}

void guiButton::loadSound(const Engine::iXML& node)
{
    const Engine::iXML* sounds = findChild(node, "sounds");
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (sounds == nullptr || resources == nullptr)
        return;
    std::string name;
    if (!gfxReadString(*sounds, L"click", name))
        return;
    // The old sound is released only when a new name is given. If getSound throws, the button is
    // left with no sound rather than the old one.
    releaseClickSound();
    try {
        m_clickSound = resources->getSound(name);
    } catch (const char* error) {
        // A name held as another kind of resource: the button stays silent.
        Engine::trace("(WW:guiButton::load) click sound '%s': %s", name.c_str(), error);
    }
}

void guiButton::loadParticle(const Engine::iXML& node)
{
    const Engine::iXML* particle = findChild(node, "particle");
    if (particle == nullptr)
        return;
    std::string name;
    gfxReadString(*particle, L"name", name);
    gfxReadVector(*particle, L"delta", m_particleDelta);
    // The old effect is destroyed before the new one is started.
    m_particle.reset();
    m_particle.reset(gfxStartOwnedEffect(name.c_str(), nullptr));
    if (!m_particle)
        return;
    if (m_currentImage == nullptr) {
        Engine::trace("(WW:guiButton::load) No 'out' section available.");
        return;
    }
    // This sets only the starting position; renderParticle places the effect again every frame.
    const Engine::cVector2 p = anchoredImagePosition() + m_particleDelta;
    const float xy[2] = {p.x, p.y};
    m_particle->setPosition(xy);
}

// ---- state and input -------------------------------------------------------

void guiButton::setState(std::int32_t state)
{
    // Only a changed state looks its group up. For an unknown id, m_state is still recorded and
    // the previous images stay. A group lacking some image keeps the earlier state's sprite for
    // that role.
    if (state != m_state) {
        m_state = state;
        const auto it = m_groups.find(static_cast<std::uint32_t>(state));
        if (it == m_groups.end()) {
            Engine::trace("(WW:guiButton::setState) it == m_groups.end()");
            return;
        }
        const cGroup& group = it->second;
        if (group.out)
            m_outImage = group.out.get();
        if (group.pressed)
            m_pressedImage = group.pressed.get();
        if (group.disabled)
            m_disabledImage = group.disabled.get();
    }
    updateImage();
}

void guiButton::updateImage()
{
    // A disabled button without a disabled image falls through to the checks below. The pressed
    // image shows only while the button is both hovered and pressed; every other case shows the
    // out image.
    if (!isEnabled() && m_disabledImage != nullptr)
        m_currentImage = m_disabledImage;
    else if (m_hover && m_pressed && m_pressedImage != nullptr)
        m_currentImage = m_pressedImage;
    else
        m_currentImage = m_outImage;
}

void guiButton::setHover(bool hover)
{
    m_hover = hover;
    updateImage();
    // Unhover listeners fire on every setHover(false), even when the button was already not
    // hovered.
    if (!hover)
        m_unhoverListeners.call(this);
}

bool guiButton::onMouseButton(bool down)
{
    // Events away from the button only refresh the image and keep m_pressed. So pressing, leaving,
    // returning and then releasing still counts as a click.
    if (!m_hover) {
        updateImage();
        return false;
    }
    // A release that follows a press while hovered is the click: it plays the sound, calls the
    // release listeners and is the only path that returns true.
    if (m_pressed && !down) {
        m_pressed = false;
        updateImage();
        if (m_clickSound != nullptr)
            if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
                sounds->playOnce(m_clickSound);
        m_releaseListeners.call(this);
        return true;
    }
    m_pressed = down;
    if (down)
        m_pressListeners.call(this);
    updateImage();
    return false;
}

bool guiButton::hitTest(const Engine::cVector2& point)
{
    if (m_currentImage == nullptr)
        return false;
    // The sprite is moved by m_offset for the test, so hits match where render draws it, then put
    // back. With sy set to 0, both axes use the scale of 1.
    const Engine::cVector2 saved = m_currentImage->getPosition();
    m_currentImage->setPosition(saved + m_offset);
    const bool hit = m_currentImage->hitTestScaled(point, 1.0f, 0.0f);
    m_currentImage->setPosition(saved);
    return hit;
}

// ---- listeners -------------------------------------------------------------

const guiListeners* guiButton::listenersOf(const std::string& type, const char* operation) const
{
    if (type == "release")
        return &m_releaseListeners;
    if (type == "press")
        return &m_pressListeners;
    if (type == "unhover")
        return &m_unhoverListeners;
    Engine::trace("Invalid action type in '%s' (type = %s).", operation, type.c_str());
    return nullptr;
}

guiListeners* guiButton::listenersOf(const std::string& type, const char* operation)
{
    // The const lookup returns pointers to members of this object, which is non-const here, so
    // casting the constness away gives the writable list.
    return const_cast<guiListeners*>(static_cast<const guiButton*>(this)->listenersOf(type, operation));
}

void guiButton::addActionListener(const std::string& type, guiActionCallback callback, std::intptr_t data)
{
    if (guiListeners* listeners = listenersOf(type, "addActionListener"))
        listeners->add(callback, data);
}

void guiButton::removeActionListener(const std::string& type, guiActionCallback callback)
{
    if (guiListeners* listeners = listenersOf(type, "removeActionListener"))
        listeners->remove(callback);
}

std::intptr_t guiButton::getData(const std::string& type, guiActionCallback callback) const
{
    const guiListeners* listeners = listenersOf(type, "guiButton::getData");
    // An unknown type is traced by listenersOf and yields 0.
    return listeners != nullptr ? listeners->getData(callback) : 0;
}

// ---- placement -------------------------------------------------------------

const Engine::cVector2& guiButton::getPosition() const
{
    // A function-local static gives a reference that stays valid when no image is selected.
    static const Engine::cVector2 kOrigin;
    for (const gfxSprite* image : {m_outImage, m_pressedImage, m_disabledImage})
        if (image != nullptr)
            return image->getPosition();
    return kOrigin;
}

void guiButton::setPosition(float x, float y)
{
    // Every group is moved, not only the selected one, so a later setState keeps the placement;
    // each pressed sprite keeps its offset from the others.
    for (const auto& [id, group] : m_groups) {
        for (gfxSprite* image : {group.out.get(), group.disabled.get()})
            if (image != nullptr)
                image->setPosition({x, y});
        if (group.pressed)
            group.pressed->setPosition(Engine::cVector2{x, y} + m_pressedOffset);
    }
}

std::int32_t guiButton::getAnchor() const
{
    for (const gfxSprite* image : {m_outImage, m_pressedImage, m_disabledImage})
        if (image != nullptr)
            return image->getAnchor();
    return 0;
}

void guiButton::setAnchor(std::int32_t anchor)
{
    forEachImage(m_groups, [anchor](gfxSprite& image) { image.setAnchor(anchor); });
}

bool guiButton::isAnchorRelativeParent() const
{
    // Unlike getAnchor, this checks the disabled image first.
    for (const gfxSprite* image : {m_disabledImage, m_outImage, m_pressedImage})
        if (image != nullptr)
            return image->getAnchorRelativeParent();
    return false;
}

void guiButton::setAnchorRelativeParent(bool relative)
{
    forEachImage(m_groups, [relative](gfxSprite& image) { image.setAnchorRelativeParent(relative); });
}

// ---- drawing ---------------------------------------------------------------

Engine::cVector2 guiButton::anchoredImagePosition() const
{
    // Requires m_currentImage to be non-null; loadParticle checks this before calling.
    Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
    m_currentImage->applyAnchorToPoint(p);
    return p;
}

void guiButton::renderParticle(const Engine::cVector2& p)
{
    // No particle is drawn while the disabled image is showing.
    if (!m_particle || m_currentImage == m_disabledImage)
        return;
    const Engine::cVector2 at = p + m_particleDelta;
    const float xy[2] = {at.x, at.y};
    m_particle->setPosition(xy);
    m_particle->render(-1);
}

void guiButton::renderCaptions(const Engine::cVector2& p)
{
    for (const auto& caption : m_captions)
        if (caption->isVisible())
            caption->renderAt(caption->getPosition() + p);
}

void guiButton::render()
{
    // The glow brackets the image, the particle and the captions alike.
    m_glow->begin();
    if (m_currentImage != nullptr) {
        Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
        m_currentImage->draw(p.x, p.y, m_angle, 1.0f, 0.0f);
        // The particle and captions use p after applyAnchor, matching the anchored position that
        // loadParticle computes.
        m_currentImage->applyAnchor(p.x, p.y);
        renderParticle(p);
        renderCaptions(p);
    }
    m_glow->end();
}

void guiButton::reload()
{
    // Reloads every sprite of every group, not only the selected ones, so a state switch after
    // reload finds them ready.
    forEachImage(m_groups, [](gfxSprite& image) { image.reload(); });
    for (const auto& caption : m_captions)
        caption->reload();
}

void guiButton::setCaption(const std::wstring& text, std::uint32_t index)
{
    // An index past the last caption is ignored.
    if (index < m_captions.size())
        m_captions[index]->setText(text);
}

void guiButton::setGlowActive(bool active) { m_glow->setActive(active); }
