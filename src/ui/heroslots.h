#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/herotowerproperties.h"
#include "game/serializable.h"
#include "vector2.h"

namespace Engine {
class iXML;
}

class cTowerBase;
class cTowerHeroSlot;
class gfxSprite;
class guiManager;
class guiObject;
class cBuyHeroSlotsByStars;
class cBuyHeroSlotsByCoins;
class cNotEnoughDlg;
class cSlotAvailability;

/**
 * The hero part of the towers bar: the hero towers of the player's deck as
 * a row of slots (slot id i always shows deck slot i), its layout from the
 * current world's "hero" entry of the bar's description, and a snapshot of
 * the deck taken when a mission starts and written back when it is left.
 *
 * While the hero-tower collection of a won mission is open (the game state's
 * HUD block) every slot is shown, empty ones too, followed by the buttons of
 * the extra slots that can be bought.
 */
class cHeroSlots : public iSerializable {
public:
    /** Counts cannot exceed this, whatever a description or a save says. */
    static constexpr std::int32_t kMaxSlots = 256;

    /** The layout of the current world's "hero" entry of the bar's root (null: defaults). */
    explicit cHeroSlots(const Engine::iXML* barRoot);
    /** Writes int32 count (the records') and the stream form of deck slots 1 .. count. */
    void save(Engine::iFile* stream) const override;
    /**
     * Reads them back into the deck, then rebuilds. A count outside
     * 0 .. total or a damaged record fails the load (throws) and leaves
     * the deck as it was.
     */
    void load(Engine::iFile* stream) override;
    ~cHeroSlots() override;
    virtual void render();
    /** The hero tower id of a slot picked this frame, or -1. */
    virtual std::int32_t update(float dt);
    virtual void setOffset(const Engine::cVector2& offset);

    /** Deck slots 1 .. in use whose hero tower exists and is not empty. */
    std::int32_t getFilledSlotsCount() const;
    const Engine::cVector2& getVisibleOffset() const { return m_visibleOffset; }
    void getHintPosition(Engine::cVector2& out) const { out = m_pickedSlotPosition; }
    std::int32_t& getHintSlot() { return m_pickedTowerWorld; }
    /** No purchase dialog is shown. */
    bool areDialogsHidden() const;
    const std::vector<cHeroTowerProperties>& getSlotRecords() const { return m_records; }
    /** Whether the records hold a snapshot of the deck (taken at a mission's load). */
    bool hasSnapshot() const { return m_snapshotTaken; }
    /** The records become the deck's slots 1 .. in use (not before a snapshot); then the slots are rebuilt when asked. */
    void saveSlotsToGameState(bool rebuild);
    /** The deck's slots 1 .. in use, recounted, become the records; the count copied (0 when none). */
    std::int32_t loadSlotsFromGameState();
    /**
     * Recounts the slots in use and builds the slot widgets: the filled slots
     * in a row ending at the start position (empty ones hidden but kept), or
     * in collection mode every slot and then the extra-slot buttons.
     */
    void rebuildSlots();
    /**
     * A field tower dragged at the screen point during the collection: the
     * slot under it shows the tower's type; true when one does.
     */
    bool showDragOverSlot(const cTowerBase* tower, const Engine::cVector2& point);
    /**
     * The field tower dropped at the screen point in collection mode: the slot
     * under it takes the tower and the field tower becomes the slot's old
     * hero tower; true when a slot took it.
     */
    bool dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& point);
    /** The screen position of the first slot; unchanged without slots in use. */
    void getFirstSlotPosition(Engine::cVector2& out) const;
    /** Whether a slot has taken over a field tower since the slots were built. */
    bool wasTowerDropped() const { return m_towerDropped; }
    /**
     * The "1" entries among the first (total - base) entries of the profile's
     * "hero_towers_additional"; 0 without a game state. A negative limit counts
     * every entry.
     */
    static std::int32_t countPurchasedAdditionalSlots(std::int32_t limit = -1);
    /** The entry index of the n-th "0" entry (from 0); the number of zero entries when there are fewer. */
    static std::int32_t getAdditionalSlotIndex(std::int32_t n);

    /** Currency 1 stars, 2 coins: the matching buy dialog with price and balance; other values nothing. */
    void openBuySlotDialog(std::int32_t currency, std::int32_t price, std::int32_t extraSlotIndex);
    /** The not-enough notice, for stars only. */
    void openNotEnoughDialog(std::int32_t currency, std::int32_t price, std::int32_t extraSlotIndex);
    void openAvailabilityDialog(std::int32_t number);
    /** The "release" listener of every extra-slot button. */
    static void onExtraSlotReleased(guiObject* button);

    guiManager& getWidgets() const { return *m_widgets; }
    cTowerHeroSlot* getSlotWidget(std::int32_t id) const;
    cBuyHeroSlotsByStars& getBuyByStarsDialog() const { return *m_buyByStarsDialog; }
    cBuyHeroSlotsByCoins& getBuyByCoinsDialog() const { return *m_buyByCoinsDialog; }
    cNotEnoughDlg& getNotEnoughDialog() const { return *m_notEnoughDialog; }

    bool m_acceptsInput = false;
    std::int32_t m_anchor = 0;
    std::int32_t m_slotsTotal = 1;
    std::int32_t m_slotsInUse = 1;
    std::int32_t m_baseSlotsInUse = 1;
    Engine::cVector2 m_iconsDelta;
    Engine::cVector2 m_rankDelta;
    Engine::cVector2 m_rankIconDelta;
    Engine::cVector2 m_startPos;
    Engine::cVector2 m_visibleOffset;
    Engine::cVector2 m_panelOffset;
    Engine::cVector2 m_pickedSlotPosition;
    std::int32_t m_pickedTowerWorld = -1;
    /** Set when a slot takes over a field tower. */
    bool m_towerDropped = false;

    cHeroSlots(const cHeroSlots&) = delete;
    cHeroSlots& operator=(const cHeroSlots&) = delete;

private:
    void readLayout(const Engine::iXML& hero);
    void readSettings(const Engine::iXML& settings);
    /** The bought extra slots that fit the layout. */
    std::int32_t boughtSlots() const;
    /** The "slots" child of the bar's entry for the world; null without one. */
    const Engine::iXML* worldSlots(std::int32_t world) const;
    /** The buttons of the extra slots for sale; false when the world has no "hero" entry. */
    bool addExtraSlotButtons(Engine::cVector2 position);
    void reportTeamProgress() const;

    std::unique_ptr<guiManager> m_widgets;
    std::unique_ptr<gfxSprite> m_slotSprite;
    std::vector<cHeroTowerProperties> m_records;
    bool m_snapshotTaken = false;
    const Engine::iXML* m_barDescription = nullptr;
    std::unique_ptr<cBuyHeroSlotsByStars> m_buyByStarsDialog;
    std::unique_ptr<cBuyHeroSlotsByCoins> m_buyByCoinsDialog;
    std::unique_ptr<cNotEnoughDlg> m_notEnoughDialog;
    std::unique_ptr<cSlotAvailability> m_availabilityDialog;
};
