/*
 * Shows one node of a tower's upgrade tree as a button. Its texts and its optional grayed image,
 * arrow and particles come from the icon's node, while the shop and rank icons come from the perks
 * table for the current world. The node's max sub level drives the look: below 0 the node is
 * locked and drawn grayed with no stars; otherwise one rank-icon star is drawn per sub level, in a
 * row. Non-root buttons fade in on onShow and out on onHide; update moves m_alpha, and applyAlpha
 * passes it to the selection and the rank icon. setMaxSublevel and playUnlock play named effects
 * and sounds at screen points derived from the button's image position.
 */
#include "ui/towerlevelbutton.h"

#include <algorithm>
#include <cstdio>

#include "app/gamestate.h"
#include "app/perks.h"
#include "app/towershierarchy.h"
#include "game/gamesounds.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/union.h"
#include "mathutil.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Alpha changes by this much per second, so a full fade between 0 and 1 takes 0.2 s.
constexpr float kFadeSpeed = 5.0f;
constexpr unsigned kMediumRank = 1;
constexpr const wchar_t* kMiddleDescriptions[] = {L"description_1", L"description_2"};

std::uint32_t currentWorldNumber()
{
    // Gives world 0 when there is no game state.
    return g_gameState != nullptr ? static_cast<std::uint32_t>(cWorld::getWorldNumber(g_gameState->m_currentWorld)) : 0u;
}

bool readWide(const Engine::iXML& node, const wchar_t* name, std::wstring& out)
{
    // An empty attribute counts as absent and leaves out unchanged.
    const std::wstring& value = gfxAttribute(node, name);
    if (value.empty())
        return false;
    out = value;
    return true;
}

} // namespace

cTowerLevelButton::cTowerLevelButton(std::int32_t id, cNode* node, const Engine::iXML* towers, const std::string& iconName,
                                     bool root)
    : guiButton(id, towers, iconName), m_node(node), m_root(root)
{
    if (m_node != nullptr)
        m_node->m_levelButtonId = id;
    if (m_outImage == nullptr) {
        Engine::trace("(EE) Tower icon '%s' can't be loaded", iconName.c_str());
    } else {
        const Engine::cVector2 at = m_outImage->getPosition();
        // The button takes its image's position as its own.
        setPosition(at.x, at.y);
    }
    if (const Engine::iXML* icon = Engine::xmlChild(towers, iconName))
        readIconNode(*icon);
    if (g_perks != nullptr) {
        // Both icons are looked up by the icon's name, for the world in play at construction.
        m_shopIcon = g_perks->getShopIcon(iconName.c_str(), currentWorldNumber());
        m_rankIcon = g_perks->getRankIcon(iconName.c_str(), currentWorldNumber(), kMediumRank);
    }
}

cTowerLevelButton::~cTowerLevelButton() = default;

void cTowerLevelButton::readIconNode(const Engine::iXML& icon)
{
    readWide(icon, L"title", m_title);
    // The texts fill the slots in order, so a missing middle text leaves no gap.
    std::size_t next = 0;
    if (readWide(icon, L"description", m_descriptions[next]))
        ++next;
    for (const wchar_t* name : kMiddleDescriptions)
        if (readWide(icon, name, m_descriptions[next]))
            ++next;
    // Example: with description and description_2 but no description_1, slots 0 and 1 hold those
    // two texts and description_final goes to slot 2.
    readWide(icon, L"description_final", m_descriptions[next]);
    if (const Engine::iXML* button = Engine::xmlChild(&icon, "button"))
        if (Engine::xmlChild(button, "grayed") != nullptr)
            m_grayed = std::make_unique<gfxSprite>(button, "grayed");
    if (const Engine::iXML* particles = Engine::xmlChild(&icon, "particles_union")) {
        m_particlesUnion = std::make_unique<guiUnion>(0);
        // The union gets the button's anchor and position before its particles are loaded.
        m_particlesUnion->setAnchor(getAnchor());
        const Engine::cVector2& at = getPosition();
        m_particlesUnion->setPosition(at.x, at.y);
        m_particlesUnion->load(particles);
    }
    if (Engine::xmlChild(&icon, "arrow") != nullptr)
        m_arrow = std::make_unique<gfxAnimation2>(&icon, "arrow");
}

void cTowerLevelButton::loadExtras(const Engine::iXML* page)
{
    if (page == nullptr)
        return;
    if (Engine::xmlChild(page, "selection") != nullptr)
        m_selection = std::make_unique<gfxSprite>(page, "selection");
    gfxReadVector(*page, L"rank_delta", m_rankDelta);
    if (const Engine::iXML* particles = Engine::xmlChild(page, "particles")) {
        gfxReadString(*particles, L"stars", m_starsEffect);
        gfxReadString(*particles, L"icons", m_unlockEffect);
    }
    // Gives a selection loaded just now the current alpha.
    applyAlpha();
}

Engine::cVector2 cTowerLevelButton::toScreen(Engine::cVector2 p) const
{
    // Points are converted by the image's anchor, not by the button's.
    if (m_outImage != nullptr)
        applyScreenAnchor(m_outImage->getAnchor(), p.x, p.y);
    return p;
}

void cTowerLevelButton::playAt(const std::string& name, const Engine::cVector2& p) const
{
    // An empty name plays neither an effect nor a sound.
    if (name.empty())
        return;
    if (cExplodingManager* effects = getExplodingManager()) {
        const float at[2] = {p.x, p.y};
        effects->createEffect(name.c_str(), at, false);
    }
    // The sound shares the effect's name.
    playGameSoundOnce(name);
}

void cTowerLevelButton::setMaxSublevel(std::int32_t value, bool animate)
{
    if (m_node != nullptr)
        m_node->setMaxSubLevel(value);
    if (value > 0 && animate)
        playAt(m_starsEffect, toScreen(getStarPosition(value - 1)));
}

void cTowerLevelButton::playUnlock()
{
    Engine::cVector2 p = m_offset;
    if (m_outImage != nullptr)
        p = p + m_outImage->getPosition();
    playAt(m_unlockEffect, toScreen(p));
    // Unlocking sets sub level 0 without the stars effect.
    setMaxSublevel(0, false);
}

Engine::cVector2 cTowerLevelButton::getStarPosition(std::int32_t i) const
{
    const float w = m_rankIcon != nullptr ? static_cast<float>(m_rankIcon->getWidth()) : 0.0f;
    const Engine::cVector2 image = m_outImage != nullptr ? m_outImage->getPosition() : Engine::cVector2();
    const float baseX = m_offset.x + m_rankDelta.x + image.x;
    // The row starts one icon width left of the base: with w 20 and a base x of 100, stars 0, 1
    // and 2 sit at 80, 100 and 120.
    return {baseX - (2.0f * w) * 0.5f + static_cast<float>(i) * w, m_offset.y + m_rankDelta.y + image.y};
}

std::wstring cTowerLevelButton::getDescription(std::int32_t maxSublevel) const
{
    // Out-of-range levels use the nearest text: -1 gives the first, and anything past the end
    // gives the last.
    const std::int32_t index = std::clamp(maxSublevel, 0, static_cast<std::int32_t>(kDescriptionCount) - 1);
    return m_descriptions[static_cast<std::size_t>(index)];
}

void cTowerLevelButton::applyAlpha()
{
    if (m_selection)
        m_selection->setAlpha(m_alpha);
    if (m_rankIcon != nullptr)
        m_rankIcon->setAlpha(m_alpha);
}

void cTowerLevelButton::onShow()
{
    // Root buttons keep their alpha; others start at 0 and fade in, or appear at once with
    // m_noFade.
    if (!m_root) {
        m_alpha = m_noFade ? 1.0f : 0.0f;
        m_fade = m_noFade ? 0 : 1;
        applyAlpha();
    }
    m_shown = true;
}

void cTowerLevelButton::onHide()
{
    // The mirror of onShow: others fade out from 1, or vanish at once with m_noFade.
    if (!m_root) {
        m_alpha = m_noFade ? 0.0f : 1.0f;
        m_fade = m_noFade ? 0 : 2;
        applyAlpha();
    }
    m_shown = false;
}

std::int32_t cTowerLevelButton::update(float dt)
{
    guiButton::update(dt);
    // With no fade running, the alpha stays as it is.
    if (m_fade == 0)
        return m_id;
    // Particles advance only for an unlocked node.
    if (m_particlesUnion && m_node != nullptr && m_node->m_maxSubLevel >= 0)
        m_particlesUnion->update(dt);
    if (m_fade == 1) {
        // At 5 per second, a dt of 0.05 raises alpha by 0.25; the fade ends once alpha is clamped
        // to 1.
        m_alpha = std::min(1.0f, m_alpha + kFadeSpeed * dt);
        if (m_alpha >= 1.0f)
            m_fade = 0;
    } else {
        m_alpha = std::max(0.0f, m_alpha - kFadeSpeed * dt);
        if (m_alpha <= 0.0f)
            m_fade = 0;
    }
    applyAlpha();
    return m_id;
}

bool cTowerLevelButton::onMouseButton(bool down)
{
    guiButton::onMouseButton(down);
    // The click is always reported as handled, whatever the base button did.
    return true;
}

void cTowerLevelButton::render()
{
    if (m_alpha <= 0.0f)
        return;
    // A missing node reads as locked (-1).
    const std::int32_t v = m_node != nullptr ? m_node->m_maxSubLevel : -1;
    const std::int32_t last = m_node != nullptr ? m_node->getLastSubLevel() : 0;
    const Engine::cVector2 p = (m_outImage != nullptr ? m_outImage->getPosition() : Engine::cVector2()) + m_offset;
    if (m_selected && m_selection)
        m_selection->drawAt(p.x, p.y);
    if (m_arrow && m_shown) {
        // The arrow shows frame 0 only when the max sub level is one past the last sub level.
        m_arrow->setFrame(v != last + 1 ? 1 : 0);
        m_arrow->setAlpha(m_alpha);
        m_arrow->drawAt(p.x, p.y);
    }
    if (m_shopIcon != nullptr) {
        // Locked nodes show frame 1 of the shop icon.
        m_shopIcon->setFrame(v < 0 ? 1 : 0);
        m_shopIcon->setAlpha(m_alpha);
        m_shopIcon->drawAt(p.x, p.y);
    }
    // A locked node swaps in the grayed image when it has one.
    m_currentImage = v < 0 && m_grayed ? m_grayed.get() : m_outImage;
    if (m_currentImage != nullptr) {
        const auto alphaByte = std::min(Engine::truncateTo<std::uint32_t>(m_alpha * 255.0f), 255u);
        // The alpha goes into the color's top byte over white: alpha 0.5 gives 127, so the color
        // is 0x7FFFFFFF.
        m_currentImage->setColor((alphaByte << 24) | 0x00FFFFFFu);
    }
    guiButton::render();
    // Locked nodes get no particles and no stars.
    if (v < 0)
        return;
    if (m_particlesUnion)
        m_particlesUnion->render();
    if (m_rankIcon == nullptr)
        return;
    // The icon is the perks table's, shared by every level of the tower.
    m_rankIcon->setAlpha(m_alpha);
    // One star is drawn per sub level reached, with frame i for star i.
    for (std::int32_t i = 0; i < v; ++i) {
        const Engine::cVector2 star = getStarPosition(i);
        m_rankIcon->setFrame(i);
        m_rankIcon->drawAt(star.x, star.y);
    }
}
