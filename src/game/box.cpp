/*
 * The burn effect is built once in the constructor, from "burn_box" of the game file or with no
 * stages. load places the box and ruins animations from the background's "base" child, offset by
 * the level offset, and moves the fire to the ruins. setHealth sends the level to the fire, and
 * draw picks the intact box with its fire or the ruins from the global lives count.
 */
#include "game/box.h"

#include "app/gamestate.h"
#include "gfx/animation2.h"
#include "resource/resourcemanager.h"
#include "ui/burn.h"
#include "xml.h"

namespace {

bool livesLeft()
{
    // A missing game state counts as no lives left, so the ruins are drawn.
    return g_gameState != nullptr && g_gameState->m_lives > 0;
}

std::unique_ptr<gfxAnimation2> placedAnimation(const Engine::iXML& base, const char* name, const Engine::cVector2& offset)
{
    Engine::iXML* node = nullptr;
    if (!base.getChild(name, node) || node == nullptr)
        return nullptr;
    auto animation = std::make_unique<gfxAnimation2>(*node);
    // The offset is added to the position read from the node.
    animation->setPosition(animation->getPosition() + offset);
    animation->setPlaying(true);
    return animation;
}

} // namespace

cBox::cBox()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* game = resources != nullptr ? resources->getXML(kGameFile) : nullptr;
    Engine::iXML* stages = nullptr;
    if (game != nullptr)
        game->getChild("burn_box", stages);
    // The burn is built even without stages, so m_burn is never null for the other methods.
    m_burn = std::make_unique<cBurn>(stages);
    if (game != nullptr)
        resources->releaseResource(kGameFile);
}

cBox::~cBox() = default;

void cBox::load(const Engine::iXML& background, const Engine::cVector2& offset)
{
    Engine::iXML* base = nullptr;
    if (!background.getChild("base", base) || base == nullptr)
        return;
    m_ruins = placedAnimation(*base, "ruins", offset);
    m_boxAnimation = placedAnimation(*base, "box", offset);
    if (m_ruins) {
        const Engine::cVector2& at = m_ruins->getPosition();
        const float position[2] = {at.x, at.y};
        m_burn->setPosition(position);
    }
    // Sets the fire to level 1.0, which matches m_damageLevel's starting value.
    m_burn->update(1.0f);
}

void cBox::update(float dt)
{
    if (m_ruins)
        m_ruins->update(dt);
    if (m_boxAnimation)
        m_boxAnimation->update(dt);
}

void cBox::setHealth(float level)
{
    m_damageLevel = level;
    m_burn->update(level);
}

void cBox::draw()
{
    if (livesLeft()) {
        if (m_boxAnimation)
            m_boxAnimation->drawSelf();
        m_burn->render();
    } else if (m_ruins) {
        m_ruins->drawSelf();
    }
}

void cBox::setColor(std::uint32_t color)
{
    if (m_ruins)
        m_ruins->setColor(color);
    if (m_boxAnimation)
        m_boxAnimation->setColor(color);
}
