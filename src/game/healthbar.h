#pragma once

#include <memory>

#include "gfx/types.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cEnemyBase;
class cTowerBase;
class gfxSprite;

/** One bar: a back and a fore sprite; the fore one is cut to the filled share of its full rectangle. */
class cBarSprites {
public:
    cBarSprites();
    ~cBarSprites();

    /** The bar of the node's "bar_back" and "bar_fore"; a missing node or child leaves that sprite null. */
    void load(const Engine::iXML* node);

    std::unique_ptr<gfxSprite> m_back;
    std::unique_ptr<gfxSprite> m_fore;
    /** The fore sprite's texture rectangle as read. */
    gfxRect m_full;

    cBarSprites(const cBarSprites&) = delete;
    cBarSprites& operator=(const cBarSprites&) = delete;
};

/**
 * Draws the small bars over the battlefield, with the looks of
 * "game/healthbar.xml": an enemy's health; a tower's health, experience,
 * reload, upgrade icon and rank; a construction's health. The enemy manager
 * owns one for all its enemies, the towers manager one for the towers' bars,
 * every tower one for its reload bar and the constructions manager one for
 * its hedgehogs.
 */
class cHealthBar {
public:
    static constexpr const char* kFileName = "game/healthbar.xml";

    /** Reads the looks; a missing file or child leaves that bar without sprites. */
    cHealthBar();
    virtual ~cHealthBar();

    /** The health bar of an active enemy below full health, at its position plus its own bar offset. */
    void drawEnemy(const cEnemyBase* enemy);
    /** A construction's bar at p, filled to ratio; it looks like an enemy's. */
    void drawConstruction(const Engine::cVector2& p, float ratio);
    /**
     * The tower's rank icon; unless the HUD is blocked its upgrade icon (when
     * it can upgrade) and its health bar (while damaged and repairable); its
     * experience bar when selected, or for a hero tower while the HUD is
     * blocked.
     */
    void drawTower(const cTowerBase* tower, bool selected);
    /** The reload bar, filled to ratio, at the point plus the bar's offset. */
    void drawTowerReload(const Engine::cVector2& position, float ratio);
    /** The bar's back at p (left end at p.x minus half its width, in whole pixels), the fore filled to ratio. */
    static void drawBar(const cBarSprites& bar, const Engine::cVector2& p, float ratio);

    /**
     * Offset from a tower's position of the left end of the top-level
     * experience bar, vertically at its middle: where the upgrade effect starts.
     */
    void getUpgradeIconPos(Engine::cVector2& out) const;

    const cBarSprites& getEnemyBar() const { return m_enemyBar; }
    const cBarSprites& getTowerBar() const { return m_towerBar; }
    const cBarSprites& getReloadBar() const { return m_reloadBar; }
    const cBarSprites& getExperienceBar() const { return m_experienceBar; }
    const cBarSprites& getExperienceMaxBar() const { return m_experienceMaxBar; }

    cHealthBar(const cHealthBar&) = delete;
    cHealthBar& operator=(const cHealthBar&) = delete;

private:
    void drawExperience(const cTowerBase& tower, const Engine::cVector2& at);

    cBarSprites m_enemyBar;
    cBarSprites m_reloadBar;
    Engine::cVector2 m_reloadDelta;
    cBarSprites m_towerBar;
    std::unique_ptr<gfxSprite> m_upgradeIcon;
    Engine::cVector2 m_rankIconDelta;
    Engine::cVector2 m_healthDelta;
    cBarSprites m_experienceBar;
    Engine::cVector2 m_experienceDelta;
    cBarSprites m_experienceMaxBar;
    Engine::cVector2 m_experienceMaxDelta;
};
