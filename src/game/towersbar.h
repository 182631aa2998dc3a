#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/serializable.h"
#include "game/slidingpanel.h"
#include "vector2.h"

class cHeroSlots;
class cToolTipBack;
class cVerticalHorizontalDragAdnDropBase;
class guiButtonEx;
class guiImage;
class guiManager;
class guiObject;

namespace Engine {
class iXML;
}

/**
 * The towers bar at the bottom of the play screen. The left panel holds the
 * hero slots with the left button and its back image, the right panel the
 * tower slots of the world's tower types with the right button and its back
 * image; at most one panel is open at a time. The player opens a panel with
 * its button or drags it sideways by its back image, and takes a tower by
 * pressing a slot and pulling it out of the bar: the bar then slides down
 * while the pointer is held and back up when it is released.
 *
 * After a won mission the bar switches to hero mode: the hero panel shows
 * every slot and "btndone" ends the arrangement.
 */
class cTowersBarV1 : public iSerializable {
public:
    static constexpr const char* kFileName = "game/towers_bar_v1.xml";
    /** Bar states. */
    static constexpr std::int32_t kHidden = 0;
    static constexpr std::int32_t kShowing = 1;
    static constexpr std::int32_t kShown = 2;
    static constexpr std::int32_t kHiding = 3;
    /** Units per second of the slide down and up. */
    static constexpr float kHideSpeed = 300.0f;
    /** The pull that takes a tower when "hide_length" does not say otherwise. */
    static constexpr float kDefaultPullDistance = 5.0f;
    static constexpr float kDefaultTipWidth = 200.0f;
    static constexpr std::size_t kMaxTips = 4;
    static constexpr std::int32_t kTowerSlots = 4;
    /** Widget ids: left manager. */
    static constexpr std::int32_t kDoneId = 1;
    static constexpr std::int32_t kTipId = 2;
    static constexpr std::int32_t kLeftButtonId = 3;
    static constexpr std::int32_t kLeftBackId = 4;
    /** Widget ids: right manager (tower slots are 1 to 4). */
    static constexpr std::int32_t kRightButtonId = 5;
    static constexpr std::int32_t kRightBackId = 6;

    /** Reads "game/towers_bar_v1.xml"; a missing file leaves an empty bar. */
    cTowersBarV1();
    void save(Engine::iFile* stream) const override;
    void load(Engine::iFile* stream) override;
    ~cTowersBarV1() override;

    /**
     * One step: the index of the slot whose tower was pulled out of the bar
     * (a tower slot 0 to 3, or a hero tower's id), else -1; isHero (may be
     * null) tells whether it came from a hero slot.
     */
    std::int32_t update(float dt, bool* isHero);
    void draw();
    /** The panels from the hero slots' fill: the hero panel open when a hero tower is slotted. */
    void rebuild();
    /** The hero slots' records from the game state's deck. */
    void refreshSlots();
    /** The deck from the hero slots' records; then, when asked, their widgets anew and the hero panel in its place for them. */
    void storeHeroSlots(bool rebuild);
    void setHeroMode(bool on);
    /** Shown, no press tracked and no hero-slot dialog open. */
    bool isIdle() const;
    /** The top-centre point of tower slot `index` (0-based); the point stays without that slot. */
    void getSlotControl(std::int32_t index, Engine::cVector2& point) const;
    /** Starts tracking a press on a slot at the pointer; a negative index is ignored. */
    void startPress(std::int32_t index);

    /** The hero slots' panel. */
    cSlidingPanel& getLeftPanel() const { return *m_leftPanel; }
    /** The tower slots' panel. */
    cSlidingPanel& getRightPanel() const { return *m_rightPanel; }
    cHeroSlots& getHeroSlots() const { return *m_heroSlots; }
    guiManager& getLeftManager() const { return *m_leftManager; }
    guiManager& getRightManager() const { return *m_rightManager; }
    std::int32_t getBarState() const { return m_barState; }
    float getVerticalOffset() const { return m_verticalOffset; }
    float getHideDelta() const { return m_hideDelta; }
    float getPullDistance() const { return m_pullDistance; }
    bool isHeroMode() const { return m_heroMode; }
    bool isPressTracked() const { return m_pressTracked; }
    bool isDraggingLeft() const { return m_draggingLeft; }
    bool isDraggingRight() const { return m_draggingRight; }
    const std::vector<std::wstring>& getTips() const { return m_tips; }
    const Engine::cVector2& getLeftStart() const { return m_leftStart; }
    const Engine::cVector2& getRightStart() const { return m_rightStart; }
    guiButtonEx* getLeftButton() const { return m_leftButton; }
    guiButtonEx* getRightButton() const { return m_rightButton; }
    guiImage* getLeftBack() const { return m_leftBack; }
    guiImage* getRightBack() const { return m_rightBack; }

    /** Whether the tracked press is on a hero slot. */
    bool m_pressedIsHero = false;
    /** The world number of a tower slot's towers, or the hero slot's value. */
    std::int32_t m_buildValue = 0;

    cTowersBarV1(const cTowersBarV1&) = delete;
    cTowersBarV1& operator=(const cTowersBarV1&) = delete;

private:
    // Construction and layout (towersbar.cpp).
    void readLayout(const Engine::iXML& root);
    void readTips(const Engine::iXML& root);
    void readTowerSlots(const Engine::iXML& root);
    /** The hero slots counted for the geometry: all of them while the HUD is blocked, else the filled ones. */
    std::int32_t heroCount() const;
    bool isHudBlocked() const;
    Engine::cVector2 computeLeftStart() const;
    Engine::cVector2 computeLeftTarget() const;
    Engine::cVector2 computeRightStart() const;
    void positionLeft(const Engine::cVector2& position);
    void positionRight(const Engine::cVector2& position);
    void positionPanels();
    void layoutAfterResize();
    void hideTip();

    // The panel buttons' release listeners and their rewiring.
    static void onLeftBeforeChange(void* owner);
    static void onLeftAfterChange(void* owner);
    static void onRightBeforeChange(void* owner);
    static void onRightAfterChange(void* owner);
    static void openLeft(guiObject* button);
    static void closeLeft(guiObject* button);
    static void openRight(guiObject* button);
    static void closeRight(guiObject* button);
    static cTowersBarV1* ownerOf(guiObject* button, void (*listener)(guiObject*));
    bool leftButtonInert() const;

    // The step (towersbarupdate.cpp).
    std::int32_t updateIdle(float dt);
    std::int32_t updatePull(float dt, bool* isHero);
    std::int32_t updateSideways(float dt, bool down);
    void dragLeft(float dt, float dx);
    void dragRight(float dt, float dx);
    void updateButtonStates();
    void updateHeroPanelGeometry();
    void updateHideShow(float dt);
    bool isOnBack(const guiImage* back, const Engine::cVector2& size) const;
    void stopPress();

    std::int32_t m_barState = kShown;
    float m_verticalOffset = 0.0f;
    float m_hideDelta = 0.0f;
    guiButtonEx* m_leftButton = nullptr;
    guiImage* m_leftBack = nullptr;
    guiButtonEx* m_rightButton = nullptr;
    guiImage* m_rightBack = nullptr;
    Engine::cVector2 m_leftBackSize;
    Engine::cVector2 m_rightBackSize;
    std::unique_ptr<cHeroSlots> m_heroSlots;
    std::unique_ptr<guiManager> m_rightManager;
    std::unique_ptr<cSlidingPanel> m_rightPanel;
    std::unique_ptr<cSlidingPanel> m_leftPanel;
    std::unique_ptr<cVerticalHorizontalDragAdnDropBase> m_classifier;
    Engine::cVector2 m_leftAnchorStart;
    Engine::cVector2 m_rightAnchorStart;
    Engine::cVector2 m_leftStart;
    Engine::cVector2 m_rightStart;
    bool m_draggingLeft = false;
    bool m_draggingRight = false;
    bool m_idle = true;
    bool m_heroMode = false;
    std::unique_ptr<guiManager> m_leftManager;
    std::int32_t m_pressedIndex = -1;
    cToolTipBack* m_tip = nullptr;
    bool m_pressTracked = false;
    float m_tipWidth = kDefaultTipWidth;
    float m_pullDistance = kDefaultPullDistance;
    Engine::cVector2 m_tipDelta;
    Engine::cVector2 m_leftTipDelta;
    Engine::cVector2 m_pressPosition;
    std::vector<std::wstring> m_tips;
    /** Where the pointer was last seen down: a release reports no position. */
    Engine::cVector2 m_pointer;
    /** 0 none, 1 reopen the hero panel, 2 the towers panel. */
    std::int32_t m_reopenRequest = 0;
};
