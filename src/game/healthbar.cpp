/*
 * Draws the small status bars over the battlefield from looks read once out of the healthbar file.
 * The constructor fills one cBarSprites per kind of bar, plus offsets and icons. Every draw method
 * adds the matching offset to a position and goes through drawBar, which draws the back whole and
 * the fore cut to a fill ratio. What a tower shows also depends on the global game state's
 * HUD-blocked flag.
 */
#include "game/healthbar.h"

#include <algorithm>
#include <cmath>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "app/towershierarchy.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "game/units/enemybase.h"
#include "gfx/animation2.h"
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
    // A missing node or child gives a null sprite; drawBar then skips that bar.
    return std::make_unique<gfxSprite>(*child);
}

Engine::cVector2 readDelta(const Engine::iXML* node, const wchar_t* name)
{
    Engine::cVector2 delta;
    // With no node the delta stays default-constructed.
    if (node != nullptr)
        parseVector(delta, node->getAttribute(name));
    return delta;
}

bool isHudBlocked() { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

} // namespace

cBarSprites::cBarSprites() = default;

cBarSprites::~cBarSprites() = default;

void cBarSprites::load(const Engine::iXML* node)
{
    m_back = childSprite(node, "bar_back");
    m_fore = childSprite(node, "bar_fore");
    // m_full is set only when the fore sprite exists; without it drawBar never reads it.
    if (m_fore)
        m_fore->getRect(m_full);
}

cHealthBar::cHealthBar()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    // Without the file every bar stays empty and each draw does nothing.
    if (document == nullptr)
        return;
    m_enemyBar.load(Engine::xmlChild(document, "enemy"));
    const Engine::iXML* reload = Engine::xmlChild(document, "fire_speed");
    m_reloadBar.load(reload);
    // The reload bar's sprites and offset come from the same "fire_speed" node.
    m_reloadDelta = readDelta(reload, L"delta");
    const Engine::iXML* tower = Engine::xmlChild(document, "tower");
    m_towerBar.load(tower);
    m_upgradeIcon = childSprite(tower, "icon_upgrade");
    m_rankIconDelta = readDelta(tower, L"icon_rank_delta");
    m_healthDelta = readDelta(tower, L"health_delta");
    const Engine::iXML* experience = Engine::xmlChild(document, "experience");
    m_experienceBar.load(experience);
    m_experienceDelta = readDelta(experience, L"experience_delta");
    const Engine::iXML* experienceMax = Engine::xmlChild(document, "experience_max");
    m_experienceMaxBar.load(experienceMax);
    m_experienceMaxDelta = readDelta(experienceMax, L"experience_delta");
    // The file is released only after every sprite has been built from it.
    resources->releaseResource(kFileName);
}

cHealthBar::~cHealthBar() = default;

void cHealthBar::drawBar(const cBarSprites& bar, const Engine::cVector2& p, float ratio)
{
    if (!bar.m_back || !bar.m_fore)
        return;
    // Example: p.x 100.3 and a back 40 wide give x = ceil(80.3) = 81.
    const float x = std::ceil(p.x - static_cast<float>(bar.m_back->getWidth() / 2));
    const float y = std::ceil(p.y);
    bar.m_back->drawAt(x, y);
    gfxRect filled = bar.m_full;
    // Example: full width 40 at ratio 0.25 gives a fore 10 wide.
    filled.width *= ratio;
    // The rect is set before each draw because one fore sprite serves every enemy or tower drawn
    // with this bar.
    bar.m_fore->setRect(filled);
    bar.m_fore->drawAt(x, y);
}

void cHealthBar::drawEnemy(const cEnemyBase* enemy)
{
    if (enemy == nullptr || !enemy->isActive())
        return;
    const float ratio = static_cast<float>(enemy->getHealthPercent()) / 100.0f;
    // At 100 percent the ratio is 1.0 and no bar is drawn; at 75 it is 0.75.
    if (ratio < 1.0f)
        drawBar(m_enemyBar, enemy->getPosition() + enemy->getHealthBarOffset(), ratio);
}

void cHealthBar::drawConstruction(const Engine::cVector2& p, float ratio)
{
    drawBar(m_enemyBar, p, ratio);
}

void cHealthBar::drawTowerReload(const Engine::cVector2& position, float ratio)
{
    drawBar(m_reloadBar, position + m_reloadDelta, ratio);
}

void cHealthBar::drawTower(const cTowerBase* tower, bool selected)
{
    if (tower == nullptr)
        return;
    const Engine::cVector2 at = tower->getPosition();
    const cHeroTowerProperties& hero = tower->getHeroProperties();
    const cNode* node = tower->getNode();
    // A hero id of -1 marks an ordinary tower.
    const bool isHero = hero.m_id != -1;
    if (isHero && g_perks != nullptr && node != nullptr) {
        if (gfxAnimation2* rank = g_perks->getRankIcon(node->icon_name.c_str(), hero.m_world, 0)) {
            // The rank icon's frame is the tower's level.
            rank->setFrame(tower->getLevel());
            const Engine::cVector2 spot = at + m_rankIconDelta;
            rank->drawAt(spot.x, spot.y);
        }
    }
    if (!isHudBlocked()) {
        if (m_upgradeIcon && (tower->canUpgrade() || tower->isReserved()))
            m_upgradeIcon->drawAt(at.x, at.y);
        const float ratio = static_cast<float>(tower->getHealthPercent()) / 100.0f;
        // A tower with no repair price shows no health bar, even when damaged.
        if (tower->getRepairPrice() > 0 && ratio < 1.0f)
            drawBar(m_towerBar, at + m_healthDelta, ratio);
    }
    if (selected || (isHudBlocked() && isHero))
        drawExperience(*tower, at);
}

void cHealthBar::drawExperience(const cTowerBase& tower, const Engine::cVector2& at)
{
    const cNode* node = tower.getNode();
    if (node == nullptr)
        return;
    const std::int32_t level = tower.getLevel();
    const float begin = node->getExperience(level);
    // Example: begin 100 and experience[level] 250 give span 150; with 175 experience the ratio is
    // 75 / 150 = 0.5, and with 300 it is capped at 1.
    const float span = node->experience[static_cast<unsigned>(level)] - begin;
    // A level that asks for no more experience than the one before shows full.
    const float ratio = span > 0.0f ? std::max(std::min(tower.getExperience() - begin, span), 0.0f) / span : 1.0f;
    // A tower at level 2 or above whose first two children are both null gets the top-level bar.
    const bool top = level >= 2 && node->getChild(0) == nullptr && node->getChild(1) == nullptr;
    if (top)
        drawBar(m_experienceMaxBar, at + m_experienceMaxDelta, ratio);
    else
        drawBar(m_experienceBar, at + m_experienceDelta, ratio);
}

void cHealthBar::getUpgradeIconPos(Engine::cVector2& out) const
{
    const gfxRect& rect = m_experienceMaxBar.m_full;
    // Example: delta (10, -20) and a full rect 40 by 6 give (-10, -17).
    out = {m_experienceMaxDelta.x - rect.width * 0.5f, m_experienceMaxDelta.y + rect.height * 0.5f};
}
