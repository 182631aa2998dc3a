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
 * A vertical list of item widgets, one "item_height" apart, clipped to its
 * "extents", scrolled by dragging the items or by its slider, snapping to a
 * whole item after a drag; a click on an item selects it. The control owns
 * its items. No screen builds one yet.
 */
class cSlideControls : public guiObject {
public:
    /** "deep", the slider "slider" with its "bg", "selected_item", "extents", "item_height", "speed" (10) and "position". */
    cSlideControls(std::int32_t id, const Engine::iXML& node);
    ~cSlideControls() override;

    /** The items clipped to the extents with the selection image, then the slider while it shows. */
    void render() override;
    /** The drag, the slider and the snap, then the items; a clicked item is selected. Returns the id. */
    std::int32_t update(float dt) override;
    /** Stores the parent offset and lays out. */
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    /** Stores the position and lays out. */
    void setPosition(float x, float y) override;
    /** Nothing: the drawables restore themselves. */
    void reload() override {}

    /** Takes ownership of the widget; the position pair is kept for the owner. */
    void addItem(guiObject* widget, const Engine::cVector2& position);
    /** Deletes the item; a widget that is not an item is left alone. */
    void removeItem(guiObject* widget);
    void removeItemAt(std::int32_t index);
    /** Deletes every item and selects nothing. */
    void clearItems();
    /** Moves the slider to the selected item (nothing without a selection). */
    void showSelection();
    /** The pair given with the item; (0, 0) outside the items. */
    Engine::cVector2 getItemPosition(std::int32_t index) const;

    std::int32_t getItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    std::int32_t getSelectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::int32_t index) { m_selectedIndex = index; }
    std::int32_t getClickedId() const { return m_clickedId; }
    float getScroll() const { return m_scroll; }
    float getTargetScroll() const { return m_targetScroll; }
    bool isDragging() const { return m_dragging; }
    const Engine::cRect& getClipRect() const { return m_clipRect; }
    guiSlider& getSlider() const { return *m_slider; }

private:
    /** Shows the slider with a range that reaches the last item while the items overflow, else hides it at 0. */
    void syncSlider();
    void layout();
    /** Both after every change of the items. */
    void refresh();
    void drag(bool down, const Engine::cVector2& pointer);
    void followSlider(float dt);

    std::vector<guiObject*> m_items;
    std::vector<Engine::cVector2> m_itemPositions;
    std::unique_ptr<guiImage> m_selection;
    std::int32_t m_selectedIndex = -1;
    std::int32_t m_clickedId = 0;
    std::int32_t m_itemHeight = 0;
    bool m_dragging = false;
    Engine::cVector2 m_extents;
    Engine::cVector2 m_position;
    Engine::cVector2 m_lastPointer;
    Engine::cRect m_clipRect;
    /** In items: the index of the item at the top. */
    float m_scroll = 0.0f;
    float m_speed = 10.0f;
    float m_targetScroll = 0.0f;
    guiManager m_itemsManager;
    /** The slider's background and the slider. */
    guiManager m_controls;
    guiSlider* m_slider = nullptr;
};
