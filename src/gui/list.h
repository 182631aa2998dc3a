#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/manager.h"
#include "gui/object.h"
#include "rect.h"
#include "vector2.h"

class guiImage;
class guiSlider;

namespace Engine {
class iXML;
}

/**
 * A row or column of item widgets in a clipped viewport, scrolled by a
 * slider, by two optional scroll buttons and by dragging or flicking inside
 * the viewport. Item i sits at the position it had when it was added, moved
 * along the axis by (i - scroll) x "item_offset" - 1 pixels, where scroll is
 * the slider's value: the index of the first visible item. A click on an item
 * selects it, but only while the slider is at rest. The slider and its
 * controls show only while the items overflow the viewport.
 *
 * The list owns its items, its slider, the slider's "bg" image, the scroll
 * buttons and the selection image. It never takes the pointer itself; its
 * items do, and only inside the viewport.
 */
class guiList : public guiObject {
public:
    /**
     * From the node: "deep", the "slider" child (required; without it the list
     * gets a hidden slider that never moves and traces the data error),
     * "left_btn", "right_btn", "selected_item", "selection_image_before",
     * "vertical", "extents", "item_offset", the scissors offsets, "anchor"
     * and "position".
     */
    guiList(std::int32_t id, const Engine::iXML& node);
    ~guiList() override;

    /** The items clipped to the viewport with the selection image, then the scroll controls while they show. */
    void render() override;
    /** Scroll controls, then items; selects a clicked item while the slider rests; follows the slider. Returns the id. */
    std::int32_t update(float dt) override;
    /** Stores the parent offset and lays out. */
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    /** Stores the position and lays out. */
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override { return m_anchor; }
    /** Stores the anchor and lays out. */
    void setAnchor(std::int32_t anchor) override;
    bool isAnchorRelativeParent() const override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    /** Nothing: the drawables restore themselves. */
    void reload() override {}

    /** Takes ownership; the widget's current position becomes its base position. */
    void addItem(guiObject* widget);
    /** Deletes the item; a widget that is not an item is left alone. A selection past the end moves to the last item. */
    void removeItem(guiObject* widget);
    /** Deletes every item and selects nothing. */
    void clear();
    /** Null outside 0 .. count - 1. */
    guiObject* getItem(std::int32_t index) const;
    guiObject* getItemById(std::int32_t id) const;
    std::int32_t getItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    /** Moves the slider to the selected item (nothing without a selection). */
    void syncSlider();

    /** Places the items at the scroll and recomputes the origin of both managers and the clip rectangle. */
    void updateLayout();
    /** Shows the slider with a range that reaches the last item while the items overflow the viewport, else hides it at 0. */
    void updateSliderRange();
    /** The displacement of item i along the axis at the current scroll. */
    Engine::cVector2 getItemShift(std::int32_t index) const;

    std::int32_t getSelectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::int32_t index) { m_selectedIndex = index; }
    /** The id of the item clicked in the latest update, 0 for none. */
    std::int32_t getLastClickedId() const { return m_lastClickedId; }
    float getScroll() const { return m_scroll; }
    /** The viewport in screen pixels. */
    const Engine::cRect& getClipRect() const { return m_clipRect; }
    guiSlider& getSlider() const { return *m_slider; }
    guiImage* getSelectionImage() const { return m_selectionImage.get(); }
    bool isVertical() const { return m_vertical; }
    const Engine::cVector2& getExtents() const { return m_extents; }
    std::int32_t getItemOffset() const { return m_itemOffset; }

protected:
    /** Takes the slider's value as the scroll, laying out when it changed. */
    void followSlider();
    /** The index of the first item with that id, -1 for none. */
    std::int32_t indexOfId(std::int32_t id) const;

    std::vector<Engine::cVector2> m_basePositions;
    std::int32_t m_topScissorsOffset = 0;
    std::int32_t m_bottomScissorsOffset = 0;
    std::unique_ptr<guiImage> m_selectionImage;
    std::int32_t m_itemOffset = 0;
    Engine::cVector2 m_extents;
    Engine::cVector2 m_position;
    Engine::cRect m_clipRect;
    bool m_vertical = false;
    bool m_anchorRelativeParent = false;
    std::int32_t m_anchor = 0;
    std::vector<guiObject*> m_items;
    guiManager m_controls;
    guiManager m_itemsManager;
    guiSlider* m_slider = nullptr;
    float m_scroll = 0.0f;
    std::int32_t m_selectedIndex = -1;
    std::int32_t m_lastClickedId = 0;
    bool m_selectionImageBefore = false;
    /** The node had no "slider" child: the stand-in stays hidden at 0. */
    bool m_sliderMissing = false;

private:
    void loadControls(const Engine::iXML& node);
    void renderSelection();
    static void onScrollPressed(guiObject* button, float step, guiActionCallback listener);
    static void onLeftPressed(guiObject* button);
    static void onRightPressed(guiObject* button);
    static void onScrollReleased(guiObject* button);
};
