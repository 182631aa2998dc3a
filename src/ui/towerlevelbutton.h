#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "vector2.h"

class cNode;
class gfxAnimation2;
class gfxSprite;
class guiUnion;

namespace Engine {
class iXML;
}

/**
 * One level of a tower's upgrade tree on a tower page of the shop: the
 * level's icon (grey while locked), its bought sub-levels as a row of rank
 * stars, the selection frame and the arrow to its upgrades. Every level but
 * the tower itself fades with its page; the tower's own button never fades.
 */
class cTowerLevelButton : public guiButton {
public:
    static constexpr std::size_t kDescriptionCount = 4;

    /** The button of the towers node's child named by the icon name; the node learns the button's id. */
    cTowerLevelButton(std::int32_t id, cNode* node, const Engine::iXML* towers, const std::string& iconName, bool root);
    ~cTowerLevelButton() override;

    void render() override;
    std::int32_t update(float dt) override;
    void onShow() override;
    void onHide() override;
    /** The button's handling; the event always counts, so the page selects the level on a press too. */
    bool onMouseButton(bool down) override;

    /** The selection sprite, the star row's delta and the effect names of the tower page's node. */
    virtual void loadExtras(const Engine::iXML* page);
    virtual void setSelected(bool selected) { m_selected = selected; }
    /** The level became available: the unlock effect and sound, then value 0. */
    virtual void playUnlock();
    /** The node's max sub-level; a bought sub-level (animate) plays the star effect and sound at its star. */
    virtual void setMaxSublevel(std::int32_t value, bool animate);
    virtual cNode* getNode() const { return m_node; }
    virtual const std::wstring& getTitle() const { return m_title; }
    /** The text for that max sub-level (index 0 while locked, at most 3); empty where the data has none. */
    virtual std::wstring getDescription(std::int32_t maxSublevel) const;
    /** Star i of a row centred for two stars, in the button's coordinates. */
    virtual Engine::cVector2 getStarPosition(std::int32_t i) const;

    bool isSelected() const { return m_selected; }
    bool isRoot() const { return m_root; }
    bool isShown() const { return m_shown; }
    void setNoFade(bool noFade) { m_noFade = noFade; }
    float getAlpha() const { return m_alpha; }
    std::int32_t getFadeState() const { return m_fade; }
    const std::string& getStarsEffect() const { return m_starsEffect; }
    const std::string& getUnlockEffect() const { return m_unlockEffect; }
    gfxSprite* getGrayed() const { return m_grayed.get(); }
    gfxAnimation2* getRankIcon() const { return m_rankIcon; }

    cTowerLevelButton(const cTowerLevelButton&) = delete;
    cTowerLevelButton& operator=(const cTowerLevelButton&) = delete;

private:
    void readIconNode(const Engine::iXML& icon);
    void applyAlpha();
    /** A point of the button's coordinates on the screen, by the out image's anchor. */
    Engine::cVector2 toScreen(Engine::cVector2 p) const;
    void playAt(const std::string& name, const Engine::cVector2& p) const;

    cNode* m_node;
    bool m_root;
    bool m_selected = false;
    bool m_shown = false;
    bool m_noFade = false;
    std::int32_t m_fade = 0;
    float m_alpha = 1.0f;
    Engine::cVector2 m_rankDelta;
    std::wstring m_title;
    std::array<std::wstring, kDescriptionCount> m_descriptions;
    std::unique_ptr<gfxSprite> m_grayed;
    std::unique_ptr<gfxSprite> m_selection;
    std::unique_ptr<gfxAnimation2> m_arrow;
    std::string m_starsEffect;
    std::string m_unlockEffect;
    gfxAnimation2* m_shopIcon = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    std::unique_ptr<guiUnion> m_particlesUnion;
};
