#pragma once

#include <cstdint>
#include <memory>

#include "gui/object.h"
#include "vector2.h"

class cHeroTowerProperties;
class gfxAnimation2;
class gfxSprite;

/**
 * The common base of every widget that shows one hero tower in a slot: the
 * empty-slot background while no tower is assigned, otherwise the tower's
 * rank icon, and (once the tower has gone up a level) its perk's hero icon
 * in a frame. The background is also the anchor reference of the icons:
 * their deltas from the slot's position are converted by its anchor.
 */
class cTowerHeroSlotBase : public guiObject {
public:
    static constexpr const char* kFileName = "game/slots/tower_hero_slot_base.xml";

    /** heroDelta places the hero icon and its frame, rankDelta the rank icon, both from the slot's position. */
    cTowerHeroSlotBase(std::int32_t id, const Engine::cVector2& heroDelta, const Engine::cVector2& rankDelta);
    ~cTowerHeroSlotBase() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    /** Nothing: the drawables restore themselves. */
    void reload() override {}

    /** The empty-slot image; not owned. */
    virtual void setBackground(gfxSprite* background);
    /** Stores the anchor and gives it to the background (without one it is only stored). */
    void setAnchor(std::int32_t anchor) override;
    /**
     * Shows the tower (not owned; null changes nothing). The icons are those
     * of the node the tower reached in its world's towers table, following
     * its level digits (below 1 taking branch 0); a path that leaves the
     * table stops at the last node found.
     */
    virtual void setTower(cHeroTowerProperties* tower);
    virtual cHeroTowerProperties* getTower() const { return m_tower; }

    std::int32_t getAnchor() const override { return m_anchor; }
    gfxSprite* getBackground() const { return m_background; }
    gfxAnimation2* getRankIcon() const { return m_rankIcon; }
    gfxAnimation2* getHeroIcon() const { return m_heroIcon; }
    gfxAnimation2* getFrame() const { return m_frame.get(); }
    const Engine::cVector2& getHeroDelta() const { return m_heroDelta; }
    const Engine::cVector2& getRankDelta() const { return m_rankDelta; }

protected:
    /** The rank icon, then the hero icon in its frame, from the slot's screen position p. */
    void drawIcons(const Engine::cVector2& p);
    /** The point converted by the background's anchor; unconverted without a background. */
    Engine::cVector2 anchored(const Engine::cVector2& point) const;
    /** The frame of "icon_game_frame" in the slots' layout file; null without it. */
    static std::unique_ptr<gfxAnimation2> loadFrame();

    gfxSprite* m_background = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    gfxAnimation2* m_heroIcon = nullptr;
    std::unique_ptr<gfxAnimation2> m_frame;
    std::int32_t m_anchor = 0;
    Engine::cVector2 m_rankDelta;
    Engine::cVector2 m_heroDelta;
    Engine::cVector2 m_position;
    cHeroTowerProperties* m_tower = nullptr;
};
