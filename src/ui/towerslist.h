#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/herotowerproperties.h"
#include "gfx/types.h"
#include "gui/extendedlist.h"
#include "ui/towerheroslotbase.h"
#include "vector2.h"

namespace Engine {
class iXML;
}

class cCollectionPageFloatedSlot;
class cTowersListControl;
class gfxSprite;
class guiButtonEx;

/**
 * The scrolling list of a hero tower list. Its first update clears whatever
 * it selected on its own, and so does the first one after the owner asks
 * for it again (a bought extra slot), without moving the slider. A press on
 * a slot keeps the slot selected only when it ends in a click on that slot:
 * any other release lets go of the selection at the list's next update, after
 * a drag that started from the slot has been dropped.
 */
class cSelectionModifiedListControl : public guiExtendedList {
public:
    cSelectionModifiedListControl(std::int32_t id, const Engine::iXML& node, cTowersListControl* owner);
    ~cSelectionModifiedListControl() override;

    std::int32_t update(float dt) override;
    /** A slot's kind button took a press: its release decides whether the selection stays. */
    void onSlotPressed() { m_slotPressed = true; }

private:
    cTowersListControl* m_owner = nullptr;
    bool m_slotPressed = false;
    bool m_releasedOffSlot = false;
};

/**
 * A row of hero tower slots in a scrolling list, kept in step with the game
 * state. The list is configured by the entry of the current world under the
 * list's node, each tower's slot by the entry of the tower's own world. The
 * deck manager drags towers between two lists through the drop and replace
 * operations; the lists write every change into the game state themselves.
 */
class cTowersListControl {
public:
    cTowersListControl();
    virtual ~cTowersListControl();

    virtual void render();
    virtual void update(float dt);
    /** Places the list by its anchor against the box of that centre and size; nothing without an anchor. */
    virtual void layout(const Engine::cVector2& centre, const gfxIntPair& size);
    /** Takes the tower dropped at the point; displaced becomes the tower it pushed out. */
    virtual bool dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced);
    /** After the other list accepted this list's dragged tower: displaced takes its place. */
    virtual void replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced);
    /** Selects where a tower dragged at the point would land. */
    virtual void showDragOver(const Engine::cVector2& point);
    virtual Engine::cVector2 getSlotSize() const;
    /** The item the "move" button drops on; -1 for none. */
    virtual std::int32_t getMoveTargetIndex() const;
    /** Builds the list from the entry of the current world under the node (kept, not owned). */
    virtual void buildSlots(const Engine::iXML* node);
    /** Rebuilds the slot widgets from the game state. */
    virtual void fillSlots();
    /** Puts the tower at the index; returns the tower it displaced (empty properties for none). */
    virtual cHeroTowerProperties placeTower(std::int32_t index, const cHeroTowerProperties& tower);
    /** Slots beyond the layout's "slots_in_use" that the profile adds. */
    virtual std::int32_t getAdditionalSlotsCount() const;

    /** The floated slot of the selected item while it shows a tower; null otherwise. */
    std::unique_ptr<cCollectionPageFloatedSlot> createFloatedSlot() const;
    /** The centre of the item (the list's own place for -1); (0, 0) without a list or such an item. */
    Engine::cVector2 getSlotCenter(std::int32_t index) const;
    /** The list widget's drag state; 4 without a list widget. */
    std::int32_t getDragState() const;
    /** -1 without a list widget. */
    std::int32_t getSelectedIndex() const;
    /** Selects the item and moves the slider to it. */
    void setSelectedIndex(std::int32_t index);

    std::int32_t getSlotsTotal() const { return m_slotsTotal; }
    std::int32_t getSlotsInUse() const { return m_slotsInUse; }
    void setSlotsInUse(std::int32_t count) { m_slotsInUse = count; }
    bool getNeedsRefill() const { return m_needsRefill; }
    void setNeedsRefill(bool needs) { m_needsRefill = needs; }
    bool isSelectionResetDone() const { return m_selectionResetDone; }
    void setSelectionResetDone(bool done) { m_selectionResetDone = done; }
    bool getForceDrop() const { return m_forceDrop; }
    void setForceDrop(bool force) { m_forceDrop = force; }
    cSelectionModifiedListControl* getList() const { return m_list.get(); }
    gfxSprite* getEmptySlotIcon() const { return m_emptySlotIcon.get(); }
    gfxSprite* getFloatedSlotEmptyIcon() const { return m_floatedSlotEmptyIcon.get(); }
    const Engine::iXML* getNode() const { return m_node; }
    std::int32_t getRelativeParentAnchor() const { return m_relativeParentAnchor; }
    const Engine::cVector2& getRankDelta() const { return m_rankDelta; }
    const Engine::cVector2& getRankIconDelta() const { return m_rankIconDelta; }

    cTowersListControl(const cTowersListControl&) = delete;
    cTowersListControl& operator=(const cTowersListControl&) = delete;

protected:
    /** The common part of the build, from the current world's entry. */
    void buildFromEntry(const Engine::iXML& entry);
    /** "tower_icon_proto": the empty slot icon and the slot offsets and size. */
    void readIconProto(const Engine::iXML& entry);
    /**
     * A deck's build from the current world's entry under the node: the
     * layout, the extra slots it offers and the ones the profile bought, and
     * the icon prototype. False, building nothing, without such an entry.
     */
    bool buildDeckFromEntry(const Engine::iXML* node);
    /** Appends the tower's slot, laid out by its own world's "slots"; false, adding nothing, when that world has none. */
    bool appendTowerSlot(std::int32_t id, cHeroTowerProperties* tower);
    /** The item at the point within "distance_to_drop"; -1 for none. */
    std::int32_t itemForDrop(const Engine::cVector2& point) const;

    Engine::cVector2 m_listPosition;
    bool m_forceDrop = false;
    std::int32_t m_relativeParentAnchor = -1;
    std::unique_ptr<cSelectionModifiedListControl> m_list;
    std::unique_ptr<gfxSprite> m_floatedSlotEmptyIcon;
    std::int32_t m_slotsTotal = 0;
    std::int32_t m_slotsInUse = 0;
    const Engine::iXML* m_node = nullptr;
    std::unique_ptr<gfxSprite> m_emptySlotIcon;
    Engine::cVector2 m_rankDelta;
    Engine::cVector2 m_rankIconDelta;
    bool m_needsRefill = false;
    bool m_selectionResetDone = false;
    Engine::cVector2 m_slotSize;
};

/**
 * One slot of a hero tower list: the kind button of the tower's hero kind
 * (0 to 3) over the slot's icons, or the empty slot icon. Pressing the kind
 * button selects the slot at once, so that a drag can start from it; a
 * release anywhere clears the selection unless the list's own update sees a
 * click on the slot. The slot keeps its own copy of the tower, so that it
 * never points into a collection that has changed since it was filled.
 */
class cListSlot : public cTowerHeroSlotBase {
public:
    static constexpr std::int32_t kKindCount = 4;

    cListSlot(cTowersListControl* owner, std::int32_t id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta);
    ~cListSlot() override;

    void render() override;
    bool hitTest(const Engine::cVector2& point) override;
    bool onMouseButton(bool down) override;
    void setHover(bool hover) override;
    void setPosition(float x, float y) override;
    /** Shows a copy of the tower and picks its kind button; null changes nothing. */
    void setTower(cHeroTowerProperties* tower) override;
    /** The node's children 0 to 3 become the kind buttons. */
    virtual void loadSlots(const Engine::iXML& node);

    std::int32_t getIndex() const { return m_index; }
    void setIndex(std::int32_t index) { m_index = index; }
    guiButtonEx* getCurrentKindButton() const { return m_currentKindButton; }
    guiButtonEx* getKindButton(std::int32_t kind) const;
    cTowersListControl* getOwner() const { return m_owner; }

    static void onKindButtonPressed(guiObject* button);
    static void onKindButtonReleased(guiObject* button);

    cListSlot(const cListSlot&) = delete;
    cListSlot& operator=(const cListSlot&) = delete;

protected:
    /** A tower outside the four hero kinds has no kind button and looks like an empty slot. */
    bool showsEmpty() const;

    cTowersListControl* m_owner = nullptr;
    std::int32_t m_index = -1;
    guiButtonEx* m_currentKindButton = nullptr;
    std::array<std::unique_ptr<guiButtonEx>, kKindCount> m_kindButtons;
    cHeroTowerProperties m_shownTower;
};

/** A deck slot: its kind buttons from the world entry's "slots". */
class cHeroDeckTowerSlot : public cListSlot {
public:
    cHeroDeckTowerSlot(cTowersListControl* owner, std::int32_t id, const Engine::iXML& kindButtons, const Engine::cVector2& rankIconDelta,
                       const Engine::cVector2& rankDelta);
    ~cHeroDeckTowerSlot() override;
};

/** A collection slot: kind buttons and a back drawn behind the slot, from the tower's world entry (null: neither). */
class cHeroCollectionTowerSlot : public cListSlot {
public:
    cHeroCollectionTowerSlot(cTowersListControl* owner, std::int32_t id, const Engine::iXML* worldEntry,
                             const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta);
    ~cHeroCollectionTowerSlot() override;

    void render() override;
    gfxSprite* getBack() const { return m_back.get(); }

private:
    std::unique_ptr<gfxSprite> m_back;
};
