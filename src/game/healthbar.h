#pragma once

#include <memory>

#include "gfx/types.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cEnemyBase;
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
 * "game/healthbar.xml". The enemy manager owns one for all its enemies, the
 * constructions manager one for its hedgehogs.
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
    /** The bar's back at p (left end at p.x minus half its width, in whole pixels), the fore filled to ratio. */
    static void drawBar(const cBarSprites& bar, const Engine::cVector2& p, float ratio);

    const cBarSprites& getEnemyBar() const { return m_enemyBar; }

    cHealthBar(const cHealthBar&) = delete;
    cHealthBar& operator=(const cHealthBar&) = delete;

private:
    cBarSprites m_enemyBar;
};
