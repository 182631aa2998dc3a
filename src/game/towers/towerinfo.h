#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/array.h"

class cPanZoom;
class cPriceButton;
class cSupplyButtonWithCounter;
class cTowerBase;
class cUpgradeButton;
class cWorld;
class gfxSprite;
class guiManager;
class guiObject;
namespace Engine {
class iXML;
}

/**
 * The panel of buttons shown next to the selected tower (upgrade, repair,
 * sell, resurrect) with the range circle of its tower. The towers manager
 * owns one and tells it which tower to show; the panel never owns its tower.
 *
 * Its layout is "game/towerinfo.xml": "border_delta" (left, right, top,
 * bottom margins that keep the panel on the screen), "range" (the circle's
 * sprite, its "diameter" and the colours "color_good" and "color_wrong") and
 * "gui" with one element per button. Without "range" no circle is drawn;
 * without "gui" the panel offers no button (both traced).
 */
class cTowerInfo {
public:
    static constexpr const char* kFileName = "game/towerinfo.xml";

    /** Button ids, as the towers manager dispatches them. */
    static constexpr std::int32_t kIdUpgradeLeft = 1;
    static constexpr std::int32_t kIdUpgradeSecond = 2;
    static constexpr std::int32_t kIdUpgradeSingle = 3;
    static constexpr std::int32_t kIdUpgradeSecondRight = 4;
    static constexpr std::int32_t kIdUpgradeRight = 5;
    static constexpr std::int32_t kIdRepair = 6;
    static constexpr std::int32_t kIdSell = 7;
    static constexpr std::int32_t kIdResurrect = 8;
    static constexpr std::int32_t kIdLevelUp = 9;

    /** Choice mask bits: which first-variant upgrade buttons the shown tower may use. */
    static constexpr std::int32_t kChoiceSingle = 1;
    static constexpr std::int32_t kChoiceLeft = 2;
    static constexpr std::int32_t kChoiceOnlyFirst = 4;
    static constexpr std::int32_t kChoiceRight = 8;
    static constexpr std::int32_t kChoiceOnlySecond = 16;

    static constexpr int kSlots = 5;

    cTowerInfo(cWorld* world, cPanZoom* camera);
    virtual ~cTowerInfo();

    /**
     * Shows the panel for the tower (null hides it) and works out which
     * upgrade buttons it offers. Takes the pointer's press, so that the click
     * that selected the tower reaches nothing else.
     */
    void setTower(cTowerBase* tower);
    cTowerBase* getTower() const { return m_tower; }
    /** The id of the button clicked this step, 0 for none; overPanel tells whether a button holds the pointer. */
    std::int32_t update(float dt, bool& overPanel);
    /** The buttons next to the tower, kept inside the screen's margins. */
    void draw();
    /** The tower's range circle: good colour where it may stand, wrong colour elsewhere. */
    void drawRange();
    /** The repair button's glow. */
    void setGlow(bool on);
    /** The glow of the first upgrade button of every slot. */
    void setButtonsGlow(bool on);

    std::int32_t getChoiceMask() const { return m_choiceMask; }
    /** The choice mask the panel would work out for the tower. */
    static std::int32_t choiceMaskFor(const cTowerBase& tower);
    /**
     * For a tower that can upgrade: the lowest price among the upgrade
     * buttons the panel offers it, each as its button asks; -1 when it
     * offers none.
     */
    static std::int32_t lowestUpgradePrice(const cTowerBase& tower);
    /** Slot 1 to 5, variant 0 (first) or 1 (second); null outside or when the layout lacks it. */
    cUpgradeButton* getUpgradeButton(int slot, int variant) const;
    cPriceButton* getRepairButton() const { return m_repairButton; }
    cPriceButton* getSellButton() const { return m_sellButton; }
    cSupplyButtonWithCounter* getResurrectButton() const { return m_resurrectButton; }
    cSupplyButtonWithCounter* getLevelUpButton() const { return m_levelUpButton; }
    guiManager& getWidgets() const { return *m_widgets; }
    gfxSprite* getRangeSprite() const { return m_rangeSprite.get(); }
    float getDiameter() const { return m_diameter; }
    std::uint32_t getGoodColor() const { return m_goodColor; }
    std::uint32_t getWrongColor() const { return m_wrongColor; }
    const cArray<float, 4>& getBorderDelta() const { return m_borderDelta; }

    cTowerInfo(const cTowerInfo&) = delete;
    cTowerInfo& operator=(const cTowerInfo&) = delete;

private:
    void readRange(const Engine::iXML& range);
    void createButtons(const Engine::iXML& gui);
    void hideUpgradeButtons();
    void showUpgradeButtons();
    /** Child c of the tower's node (-1: the node itself) priced and iconed on the button of the slot. */
    void refreshUpgradeButton(std::int32_t child, int slot, int variant);
    static void show(guiObject* button, bool visible);

    cTowerBase* m_tower = nullptr;
    cWorld* m_world;
    cPanZoom* m_camera;
    std::array<std::array<cUpgradeButton*, 2>, kSlots> m_upgradeButtons{};
    cPriceButton* m_repairButton = nullptr;
    cPriceButton* m_sellButton = nullptr;
    cSupplyButtonWithCounter* m_resurrectButton = nullptr;
    cSupplyButtonWithCounter* m_levelUpButton = nullptr;
    float m_diameter = 0.0f;
    std::uint32_t m_goodColor = 0xFFFFFFFFu;
    std::uint32_t m_wrongColor = 0xFFFFFFFFu;
    std::unique_ptr<gfxSprite> m_rangeSprite;
    cArray<float, 4> m_borderDelta;
    std::unique_ptr<guiManager> m_widgets;
    std::int32_t m_choiceMask = 0;
};
