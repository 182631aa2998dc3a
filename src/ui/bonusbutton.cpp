#include "ui/bonusbutton.h"

#include <algorithm>
#include <utility>

#include "game/gamesounds.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

const Engine::iXML* cBonusButton::childOf(const Engine::iXML* parent, const std::string& name)
{
    Engine::iXML* child = nullptr;
    if (parent != nullptr && parent->getChild(name, child))
        return child;
    return nullptr;
}

cBonusButton::cBonusButton(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButton(id, parent, child)
{
    // The flight starts where the button was laid out.
    m_flyPos = getPosition();
    if (const Engine::iXML* node = childOf(parent, child))
        cBonusButton::load(*node);
}

cBonusButton::~cBonusButton() = default;

void cBonusButton::load(const Engine::iXML& node)
{
    gfxReadVector(node, L"to_pos", m_toPos);
    gfxReadFloat(node, L"delay", m_delay);
    gfxReadFloat(node, L"fly_time", m_flyTime);
    gfxReadFloat(node, L"to_scale", m_toScale);
}

void cBonusButton::setPosition(float x, float y)
{
    guiButton::setPosition(x, y);
    m_flyPos = {x, y};
}

// The flight begins in the frame in which the delay runs out, so no frame is
// lost between waiting and moving.
std::int32_t cBonusButton::update(float dt)
{
    if (isVisible()) {
        if (m_delay >= 0.0f)
            m_delay -= dt;
        if (m_delay < 0.0f) {
            if (m_flyTime > 0.0f)
                fly(dt);
            if (m_flyTime <= 0.0f)
                setVisibleFlag(false);
        }
    }
    return guiButton::update(dt);
}

void cBonusButton::fly(float dt)
{
    if (!m_soundPlayed) {
        m_soundPlayed = true;
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play("zvezda_fly", false);
    }
    // A last step longer than the time left lands on the target instead of
    // overshooting it.
    const float k = std::min(dt / m_flyTime, 1.0f);
    const Engine::cVector2 to = m_flyPos + (m_toPos - m_flyPos) * k;
    setPosition(to.x, to.y);
    m_scale += (m_toScale - m_scale) * k;
    m_flyTime -= dt;
}

void cBonusButton::render()
{
    if (m_currentImage == nullptr)
        return;
    const Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
    m_currentImage->draw(p.x, p.y, m_angle, m_scale, m_scale);
    renderParticle(p);
}

// ---- check box ---------------------------------------------------------------

cBonusCheckBox::cBonusCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child) : cBonusButton(id, parent, child)
{
    if (const Engine::iXML* node = childOf(parent, child))
        cBonusCheckBox::load(*node);
}

cBonusCheckBox::~cBonusCheckBox() = default;

void cBonusCheckBox::load(const Engine::iXML& node)
{
    cBonusButton::load(node);
    const Engine::iXML* table = childOf(&node, "button");
    if (table == nullptr)
        return;
    // "state" is the box's own; its images stay those of group 0.
    std::uint32_t state = 0;
    gfxReadUInt(*table, L"state", state);
    guiButton::setState(0);
    m_second = {loadImage(*table, "out2", nullptr), loadImage(*table, "pressed2", "out2"), loadImage(*table, "disabled2", nullptr)};
    for (const auto& image : {m_second.out, m_second.pressed, m_second.disabled})
        if (image) {
            image->setAnchor(getAnchor());
            image->setAnchorRelativeParent(isAnchorRelativeParent());
        }
    setState(state != 0);
}

bool cBonusCheckBox::onMouseButton(bool down)
{
    if (!guiButton::onMouseButton(down))
        return false;
    m_checked = !m_checked;
    applyState();
    return true;
}

void cBonusCheckBox::setState(bool on)
{
    m_checked = on;
    applyState();
}

// Swapping keeps both sets owned: the group's images and the second set
// trade places, image by image where the second set has one.
void cBonusCheckBox::applyState()
{
    if (m_checked != m_shownChecked) {
        m_shownChecked = m_checked;
        const auto it = m_groups.find(static_cast<std::uint32_t>(guiButton::getState()));
        if (it != m_groups.end()) {
            cGroup& shown = it->second;
            for (auto [a, b] : {std::pair{&shown.out, &m_second.out}, {&shown.pressed, &m_second.pressed}, {&shown.disabled, &m_second.disabled}})
                if (*b)
                    std::swap(*a, *b);
            m_outImage = shown.out.get();
            m_pressedImage = shown.pressed.get();
            m_disabledImage = shown.disabled.get();
        }
    }
    guiButton::updateImage();
}
