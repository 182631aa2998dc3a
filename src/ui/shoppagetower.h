#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/object.h"
#include "vector2.h"

class cNode;
class cPageTowerSub;
class cPriceButton;
class gfxAnimation2;
class gfxSprite;
class guiManager;
class guiText;

namespace Engine {
class iXML;
}

/** A page of a shop column that is not itself a widget. */
class cShopPage {
public:
    cShopPage() = default;
    virtual ~cShopPage() = default;
    virtual void onPageEvent() {}
    virtual void render() = 0;
    virtual bool update(float dt) = 0;

    cShopPage(const cShopPage&) = delete;
    cShopPage& operator=(const cShopPage&) = delete;
};

/**
 * The star icons of the next sub-level on the buy button of a tower page: a
 * row of frames of the tower's big rank icon, centred, right to left or left
 * to right from its position.
 */
class cTowerStars : public guiObject {
public:
    static constexpr std::uint32_t kAlignCentre = 0;
    static constexpr std::uint32_t kAlignRightToLeft = 2;

    /** "deep", "delta", "position" and "align" of the parent's child of that name. */
    cTowerStars(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cTowerStars() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

    /** Frames first .. first + count - 1 of the node's big rank icon in the current world. */
    void setRange(const cNode* node, std::int32_t first, std::int32_t count);

    std::int32_t getFirstFrame() const { return m_firstFrame; }
    std::int32_t getEndFrame() const { return m_endFrame; }
    std::uint32_t getAlign() const { return m_align; }
    float getDelta() const { return m_delta; }
    gfxAnimation2* getDrawable() const { return m_drawable; }

private:
    std::int32_t m_firstFrame = 0;
    std::int32_t m_endFrame = 0;
    std::uint32_t m_align = 1;
    float m_delta = 0.0f;
    /** The perks table's. */
    gfxAnimation2* m_drawable = nullptr;
    Engine::cVector2 m_position;
};

/**
 * The tower page of the shop's towers column: the panel of the selected
 * level (title, description, the enemy kinds the level hits, "not
 * available"), the buy button with the next sub-level's star, and one page
 * per tower of the current world.
 */
class cPageTower : public cShopPage {
public:
    static constexpr std::int32_t kBuyButtonId = 1;
    static constexpr std::size_t kUnitKinds = 4;

    cPageTower(const Engine::iXML* worldEntry, const Engine::cVector2& offset);
    ~cPageTower() override;

    /** Shows tower page index (none when there is no such page) and refreshes the panel. */
    void show(std::uint32_t index, bool immediately);
    /** The panel for the shown page's selected level; nothing without such a page. */
    void refresh();
    /** True when a purchase was tried in this call and failed. */
    bool update(float dt) override;
    void render() override;
    void setOffset(const Engine::cVector2& offset);
    /** Shows the icons of the kinds the node hits at the level, packed to the left. */
    void showEffectiveIcons(const cNode* node, std::int32_t level);
    /** Of this world's tower pages, the share (0 to 100) whose whole tree is bought. */
    std::int32_t completePercent() const;

    std::uint32_t getCurrentTower() const { return m_currentTower; }
    std::int32_t getPurchaseFailed() const { return m_purchaseFailed; }
    std::size_t getPageCount() const { return m_pages.size(); }
    cPageTowerSub* getPage(std::size_t index) const { return index < m_pages.size() ? m_pages[index].get() : nullptr; }
    cPageTowerSub* getCurrentPage() const { return getPage(m_currentTower); }
    guiText* getInfoTitle() const { return m_infoTitle; }
    guiText* getInfoDescription() const { return m_infoDescription; }
    guiText* getInfoUnavailable() const { return m_infoUnavailable; }
    cTowerStars* getInfoStars() const { return m_infoStars; }
    cPriceButton* getBuyButton() const { return m_buyButton; }
    const Engine::cVector2& getStarsRestPosition() const { return m_starsRest; }
    bool isIconShown(std::size_t kind) const { return kind < kUnitKinds && m_icons[kind].shown; }
    gfxSprite* getIcon(std::size_t kind) const { return kind < kUnitKinds ? m_icons[kind].icon.get() : nullptr; }
    const Engine::cVector2& getIconSlot(std::size_t kind) const { return m_iconSlots[kind % kUnitKinds]; }

private:
    struct sIcon {
        std::unique_ptr<gfxSprite> icon;
        bool shown = false;
    };

    static void onBuyPressed(guiObject* button);
    static void onBuyReleased(guiObject* button);
    void loadPanel(const Engine::iXML& panel, const Engine::cVector2& offset);
    void loadIcons(const Engine::iXML& icons);
    void updateLesson(std::int32_t id);
    /** The purchase of the buy button; true when it failed. */
    bool buy();

    std::int32_t m_purchaseFailed = 0;
    std::uint32_t m_currentTower = 0;
    /** The five panel widgets are owned by m_widgets. */
    guiText* m_infoTitle = nullptr;
    guiText* m_infoDescription = nullptr;
    guiText* m_infoUnavailable = nullptr;
    cTowerStars* m_infoStars = nullptr;
    cPriceButton* m_buyButton = nullptr;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<std::unique_ptr<cPageTowerSub>> m_pages;
    Engine::cVector2 m_starsRest;
    std::array<sIcon, kUnitKinds> m_icons;
    std::array<Engine::cVector2, kUnitKinds> m_iconSlots;
    Engine::cVector2 m_offset;
};
