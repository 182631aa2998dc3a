#pragma once

#include <cstdint>
#include <vector>

#include "app/herotowerproperties.h"
#include "game/serializable.h"
#include "vector2.h"

namespace Engine {
class iXML;
}

class cTowerBase;

/**
 * The hero part of the towers bar: the hero towers of the player's deck as
 * a row of slots (slot id i always shows deck slot i), its layout from the
 * current world's "hero" entry of the bar's description, and a snapshot of
 * the deck taken when a mission starts and written back when it is left.
 *
 * This form keeps the layout, the slot counts and the snapshot; it builds
 * no slot widgets yet, so nothing is drawn and no slot is ever picked.
 */
class cHeroSlots : public iSerializable {
public:
    /** Counts cannot exceed this, whatever a description or a save says. */
    static constexpr std::int32_t kMaxSlots = 256;

    /** The layout of the current world's "hero" entry of the bar's root (null: defaults). */
    explicit cHeroSlots(const Engine::iXML* barRoot);
    /** Writes int32 count (the records') and the stream form of deck slots 1 .. count. */
    void save(Engine::iFile* stream) const override;
    /** Reads them back into the deck (a count outside 0 .. kMaxSlots reads nothing), then rebuilds. */
    void load(Engine::iFile* stream) override;
    ~cHeroSlots() override;
    virtual void render() {}
    /** The hero tower id of a slot picked this frame, or -1. */
    virtual std::int32_t update(float dt);
    virtual void setOffset(const Engine::cVector2& offset) { m_panelOffset = offset; }

    /** Deck slots 1 .. in use whose hero tower exists and is not empty. */
    std::int32_t getFilledSlotsCount() const;
    const Engine::cVector2& getVisibleOffset() const { return m_visibleOffset; }
    void getHintPosition(Engine::cVector2& out) const { out = m_pickedSlotPosition; }
    std::int32_t& getHintSlot() { return m_pickedTowerWorld; }
    /** No purchase dialog is shown. */
    bool areDialogsHidden() const { return true; }
    const std::vector<cHeroTowerProperties>& getSlotRecords() const { return m_records; }
    /** The deck's slots 1 .. in use become the records; then the slots are rebuilt when asked. */
    void saveSlotsToGameState(bool rebuild);
    /** The records become the deck's slots 1 .. in use; the count copied (0 when none). */
    std::int32_t loadSlotsFromGameState();
    /** Recounts the slots in use from the bought extra slots. */
    void rebuildSlots();
    /**
     * A field tower dragged at the screen point during the collection: the
     * slot under it shows the tower; true when one does. No slot takes a
     * tower yet.
     */
    bool showDragOverSlot(const cTowerBase* tower, const Engine::cVector2& point);
    /** The field tower dropped at the screen point: true when a slot took it over. No slot does yet. */
    bool dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& point);
    /** The screen position of the first slot: the panel's offset plus the first slot's place. */
    void getFirstSlotPosition(Engine::cVector2& out) const { out = m_panelOffset + m_startPos; }
    /** Whether a slot has taken over a field tower since the slots were built. */
    bool wasTowerDropped() const { return m_towerDropped; }
    /** The "1" entries of the profile's "hero_towers_additional"; 0 without a game state. */
    static std::int32_t countPurchasedAdditionalSlots();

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

    std::vector<cHeroTowerProperties> m_records;
};
