/*
 * Implements a supply-pack button and a two-state check box built on it. Loading reads a "button"
 * table of state sprites, the icons, an optional radial progress, captions, a click sound and
 * particle effects, then picks the image to show. Input updates the hover and pressed flags and
 * recomputes the current image. Render draws between the glow's begin and end, hanging icons,
 * effects and captions from the anchored, truncated position of the current image. The check box
 * swaps its second image set into the base slots whenever its shown state changes while unlocked.
 */
#include "ui/packbutton.h"

#include <cmath>
#include <cwchar>
#include <utility>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "sound/soundresource.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "gfx/glow.h"
#include "ui/radialprogressbar.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kFirstSupplyKey = 28;
constexpr std::int32_t kLastCountedKey = 33;

// A null parent or a missing child gives no sprite, so any image slot may stay empty and callers
// test before use.
std::unique_ptr<gfxSprite> spriteOf(const Engine::iXML* parent, const char* name)
{
    Engine::iXML* child = nullptr;
    if (parent != nullptr && parent->getChild(name, child) && child != nullptr)
        return std::make_unique<gfxSprite>(*child);
    return nullptr;
}

/** Whether the whole text is a decimal integer above 0. */
bool isPositiveCount(const std::wstring& text)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // The whole text must be consumed: "5" counts, while "5x", "0" and "-2" do not.
    return end != text.c_str() && *end == L'\0' && value > 0;
}

} // namespace

const Engine::iXML* cPackButton::childOf(const Engine::iXML* parent, const std::string& name)
{
    Engine::iXML* child = nullptr;
    if (parent != nullptr && parent->getChild(name, child))
        return child;
    return nullptr;
}

cPackButton::cPackButton(std::int32_t id, const Engine::iXML& node)
    : guiObject(id), m_glow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue))
{
    load(node);
}

cPackButton::cPackButton(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiObject(id), m_glow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue))
{
    // Without the node nothing is loaded and m_currentImage stays null, so hitTest fails and
    // render draws only the glow pass.
    const Engine::iXML* node = childOf(parent, child);
    if (node == nullptr) {
        Engine::trace("(WW:cPackButton::cPackButton) no '%s'", child.c_str());
        return;
    }
    gfxReadFloat(*node, L"deep", m_deep);
    load(*node);
}

cPackButton::~cPackButton() { releaseClickSound(); }

void cPackButton::releaseClickSound()
{
    // The resource is deleted only when it is in use and release() returns true; otherwise only
    // the pointer is dropped.
    if (m_clickSound != nullptr && m_clickSound->isUsed() && m_clickSound->release())
        delete m_clickSound;
    m_clickSound = nullptr;
}

// ---- loading -----------------------------------------------------------------

void cPackButton::load(const Engine::iXML& node)
{
    const Engine::iXML* table = childOf(&node, "button");
    // The state images and the back image come from the "button" child, while the plus and lock
    // icons sit directly on the node.
    m_out = spriteOf(table, "out");
    m_pressedImage = spriteOf(table, "pressed");
    m_disabled = spriteOf(table, "disabled");
    m_back = spriteOf(table, "back");
    m_plusIcon = spriteOf(&node, "icon_plus");
    m_lockIcon = spriteOf(&node, "icon_lock");
    if (childOf(&node, "progress") != nullptr)
        m_progress = std::make_unique<cRadialProgressBar>(0, &node, "progress");
    loadCaptions(node);
    loadSound(node);
    loadEffects(node);
    // Runs last, so the current image points at one of the sprites just created.
    updateImage();
}

void cPackButton::loadCaptions(const Engine::iXML& node)
{
    const Engine::iXML* caption = childOf(&node, "caption");
    if (caption == nullptr)
        return;
    const std::wstring& colour = gfxAttribute(*caption, L"color");
    if (!colour.empty())
        m_captionColor = gfxParseColor(colour, 1.0f);
    const std::wstring& add = gfxAttribute(*caption, L"add_color");
    if (!add.empty())
        m_addColor = gfxParseColor(add, 1.0f);
    // The caption node itself becomes the first caption and each child entry adds one more.
    // refreshCounter and the tutorial check read the node's own text.
    m_captions.push_back(std::make_unique<guiText>(0, *caption));
    Engine::iXML* entry = nullptr;
    for (std::size_t i = 0; caption->getChildAt(i, entry); ++i)
        if (entry != nullptr)
            m_captions.push_back(std::make_unique<guiText>(0, *entry));
}

void cPackButton::loadSound(const Engine::iXML& node)
{
    const Engine::iXML* sounds = childOf(&node, "sounds");
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    std::string name;
    if (sounds == nullptr || resources == nullptr || !gfxReadString(*sounds, L"click", name))
        return;
    try {
        m_clickSound = resources->getSound(name);
    } catch (const char* error) {
        // A name held as another kind of resource: the button stays silent.
        Engine::trace("(WW:cPackButton::load) click sound '%s': %s", name.c_str(), error);
    }
}

void cPackButton::loadEffects(const Engine::iXML& node)
{
    cExplodingManager* effects = getExplodingManager();
    std::string name;
    if (const Engine::iXML* particle = childOf(&node, "particle")) {
        gfxReadString(*particle, L"name", name);
        gfxReadVector(*particle, L"delta", m_particleDelta);
        if (effects != nullptr)
            m_particle.reset(effects->createEffectIfVisible(name.c_str(), nullptr, false));
    }
    const Engine::iXML* list = childOf(&node, "effects");
    if (list == nullptr || effects == nullptr)
        return;
    Engine::iXML* entry = nullptr;
    for (std::size_t i = 0; list->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        cEffect effect;
        name.clear();
        gfxReadString(*entry, L"name", name);
        gfxReadVector(*entry, L"delta", effect.delta);
        effect.emitter.reset(effects->createEffectIfVisible(name.c_str(), nullptr, false));
        // Entries whose emitter was not created are dropped, so every kept effect has an emitter,
        // which renderEffects dereferences without checking.
        if (effect.emitter)
            m_effects.push_back(std::move(effect));
    }
}

// ---- state and input ---------------------------------------------------------

void cPackButton::updateImage()
{
    // Disabled wins over pressed. The pressed image shows only while the pointer is still over the
    // button, so dragging off shows the out image.
    if (!isEnabled() && m_disabled)
        m_currentImage = m_disabled.get();
    else if (m_hover && m_pressed && m_pressedImage)
        m_currentImage = m_pressedImage.get();
    else
        m_currentImage = m_out.get();
}

void cPackButton::setHover(bool hover)
{
    m_hover = hover;
    updateImage();
}

void cPackButton::reset()
{
    if (m_particle)
        m_particle->reset();
    m_hover = false;
    m_pressed = false;
}

bool cPackButton::onMouseButton(bool down)
{
    // A click is a release while hovered after a press. Any other event just records the button
    // state, so a release elsewhere clears m_pressed without a click.
    if (m_hover && m_pressed && !down) {
        m_pressed = false;
        updateImage();
        if (m_clickSound != nullptr)
            if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
                sounds->playOnce(m_clickSound);
        return true;
    }
    m_pressed = down;
    updateImage();
    return false;
}

bool cPackButton::hitTest(const Engine::cVector2& point)
{
    if (m_currentImage == nullptr)
        return false;
    // The sprite is moved by the offset only for the test and then put back, because its stored
    // position excludes the offset.
    const Engine::cVector2 saved = m_currentImage->getPosition();
    m_currentImage->setPosition(saved + m_offset);
    const bool hit = m_currentImage->hitTestScaled(point, 1.0f, 0.0f);
    m_currentImage->setPosition(saved);
    return hit;
}

const Engine::cVector2& cPackButton::getPosition() const
{
    static const Engine::cVector2 kOrigin;
    // Falls back in the same order of images that setPosition moves; the back image and the icons
    // are not consulted.
    for (const auto* image : {m_out.get(), m_pressedImage.get(), m_disabled.get()})
        if (image != nullptr)
            return image->getPosition();
    return kOrigin;
}

void cPackButton::setPosition(float x, float y)
{
    for (auto* image : {m_out.get(), m_pressedImage.get(), m_disabled.get()})
        if (image != nullptr)
            image->setPosition({x, y});
}

void cPackButton::setProgress(float value)
{
    if (m_progress)
        m_progress->setProgress(value);
}

void cPackButton::setGlowActive(bool active) { m_glow->setActive(active); }

void cPackButton::refreshCounter(std::int32_t keyIndex)
{
    // Only keys 28 to 33 are handled, and only on a button with exactly one caption; anything else
    // leaves the caption unchanged.
    if (keyIndex < kFirstSupplyKey || keyIndex > kLastCountedKey || g_gameState == nullptr || m_captions.size() != 1)
        return;
    if (keyIndex == kFirstSupplyKey && !isEnabled()) {
        m_captions.front()->setText(L"");
        return;
    }
    m_captions.front()->setText(intToWString(Engine::cProfile::getInt(getProfileKey(keyIndex), 0)));
}

// ---- per frame ---------------------------------------------------------------

std::int32_t cPackButton::update(float dt)
{
    // Checked every frame while the first caption shows a positive count; startTutorial stops
    // early once the step's progress reaches 1.
    if (!m_captions.empty() && isPositiveCount(m_captions.front()->getText()))
        startTutorial();
    m_glow->update(dt);
    return m_id;
}

void cPackButton::startTutorial()
{
    cTutorialManager* tutorial = getTutorialManager();
    if (tutorial == nullptr)
        return;
    tutorial->start(kTutorialKind);
    cTutorial* step = tutorial->findStep(kTutorialKind);
    // A step already at progress 1 or more returns here, so the hint is shown once per step.
    if (step == nullptr || step->getProgress() >= 1)
        return;
    step->setProgress(1);
    if (g_toolTip == nullptr)
        return;
    // The hint's x is the image's anchored position minus its hotspot x, plus the offset; its y is
    // half the screen height.
    float x = m_offset.x;
    if (m_currentImage != nullptr) {
        Engine::cVector2 at = m_currentImage->getPosition();
        m_currentImage->applyAnchorToPoint(at);
        x += at.x - static_cast<float>(m_currentImage->getHotspot().x);
    }
    const Engine::cVector2 point{x, static_cast<float>(g_screenHeight) / 2.0f};
    g_toolTip->showSideways(&kTutorialHint, &point, false);
}

Engine::cVector2 cPackButton::referencePoint() const
{
    // Dereferences the current image without checking; render calls it only inside its non-null
    // branch.
    Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
    // Truncating before anchoring keeps the image and everything hung from it on the same whole
    // pixels, so 10.7 becomes 10.
    p = {std::trunc(p.x), std::trunc(p.y)};
    m_currentImage->applyAnchor(p.x, p.y);
    return p;
}

void cPackButton::render()
{
    m_glow->begin();
    if (m_showBack) {
        if (m_back) {
            const Engine::cVector2 at = m_back->getPosition() + m_offset;
            m_back->drawAt(at.x, at.y);
        }
        if (m_progress) {
            if (m_progress->getOffset() != m_offset)
                m_progress->setOffset(m_offset.x, m_offset.y);
            m_progress->render();
        }
    }
    if (m_currentImage != nullptr) {
        Engine::cVector2 at = m_currentImage->getPosition() + m_offset;
        at = {std::trunc(at.x), std::trunc(at.y)};
        m_currentImage->drawAt(at.x, at.y);
        const Engine::cVector2 p = referencePoint();
        // The particle is hidden while the disabled image shows, whereas the extra effects show
        // only when the button is disabled.
        if (m_particle && m_currentImage != m_disabled.get()) {
            const Engine::cVector2 fx = p + m_particleDelta;
            const float xy[2] = {fx.x, fx.y};
            m_particle->setPosition(xy);
            m_particle->render(-1);
        }
        if (m_showPlus && m_plusIcon)
            m_plusIcon->drawAt(p.x + m_plusIcon->getPosition().x, p.y + m_plusIcon->getPosition().y);
        if (m_locked && m_lockIcon)
            m_lockIcon->drawAt(p.x + m_lockIcon->getPosition().x, p.y + m_lockIcon->getPosition().y);
        if (!isEnabled())
            renderEffects(p);
        // A caption's stored position is an offset from the reference point.
        for (const auto& caption : m_captions)
            if (caption->isVisible())
                caption->renderAt(caption->getPosition() + p);
    }
    m_glow->end();
}

void cPackButton::renderEffects(const Engine::cVector2& p)
{
    for (const cEffect& effect : m_effects) {
        const Engine::cVector2 at = p + effect.delta;
        const float xy[2] = {at.x, at.y};
        effect.emitter->setPosition(xy);
        effect.emitter->render(-1);
    }
}

// ---- check box ---------------------------------------------------------------

cPackCheckBox::cPackCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child) : cPackButton(id, parent, child)
{
    // Re-reads the same child's "button" table that the base constructor loaded, this time for the
    // second image set.
    const Engine::iXML* table = childOf(childOf(parent, child), "button");
    if (table == nullptr)
        return;
    m_out2 = spriteOf(table, "out2");
    m_pressed2 = spriteOf(table, "pressed2");
    m_disabled2 = spriteOf(table, "disabled2");
    bool state = false;
    gfxReadBool(*table, L"state", state);
    // A true state swaps the second set in at once, because m_shownChecked starts false.
    setState(state);
}

cPackCheckBox::~cPackCheckBox() = default;

bool cPackCheckBox::onMouseButton(bool down)
{
    if (!cPackButton::onMouseButton(down))
        return false;
    m_checked = !m_checked;
    applyState();
    return true;
}

void cPackCheckBox::setState(bool on)
{
    m_checked = on;
    applyState();
}

void cPackCheckBox::applyState()
{
    // Swaps only when the requested state differs from the shown one, so repeated calls do not
    // swap back. A locked box updates m_checked but not the images; the swap happens on the first
    // applyState after unlocking.
    if (m_checked != m_shownChecked && !isLocked()) {
        m_shownChecked = m_checked;
        // A pair whose second image is missing stays as it is, so a box without "pressed2" uses
        // one pressed image for both states.
        for (auto [a, b] : {std::pair{&m_out, &m_out2}, {&m_pressedImage, &m_pressed2}, {&m_disabled, &m_disabled2}})
            if (*b)
                std::swap(*a, *b);
    }
    updateImage();
}
