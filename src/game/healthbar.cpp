#include "game/healthbar.h"

#include <cmath>

#include "game/units/enemybase.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

std::unique_ptr<gfxSprite> childSprite(const Engine::iXML* node, const char* name)
{
    Engine::iXML* child = nullptr;
    if (node == nullptr || !node->getChild(name, child) || child == nullptr)
        return nullptr;
    return std::make_unique<gfxSprite>(*child);
}

} // namespace

cBarSprites::cBarSprites() = default;

cBarSprites::~cBarSprites() = default;

void cBarSprites::load(const Engine::iXML* node)
{
    m_back = childSprite(node, "bar_back");
    m_fore = childSprite(node, "bar_fore");
    if (m_fore)
        m_fore->getRect(m_full);
}

cHealthBar::cHealthBar()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        return;
    Engine::iXML* enemy = nullptr;
    document->getChild("enemy", enemy);
    m_enemyBar.load(enemy);
    resources->releaseResource(kFileName);
}

cHealthBar::~cHealthBar() = default;

void cHealthBar::drawBar(const cBarSprites& bar, const Engine::cVector2& p, float ratio)
{
    if (!bar.m_back || !bar.m_fore)
        return;
    const float x = std::ceil(p.x - static_cast<float>(bar.m_back->getWidth() / 2));
    const float y = std::ceil(p.y);
    bar.m_back->drawAt(x, y);
    gfxRect filled = bar.m_full;
    filled.width *= ratio;
    bar.m_fore->setRect(filled);
    bar.m_fore->drawAt(x, y);
}

void cHealthBar::drawEnemy(const cEnemyBase* enemy)
{
    if (enemy == nullptr || !enemy->isActive())
        return;
    const float ratio = static_cast<float>(enemy->getHealthPercent()) / 100.0f;
    if (ratio < 1.0f)
        drawBar(m_enemyBar, enemy->getPosition() + enemy->getHealthBarOffset(), ratio);
}

void cHealthBar::drawConstruction(const Engine::cVector2& p, float ratio)
{
    drawBar(m_enemyBar, p, ratio);
}
