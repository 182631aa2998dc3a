#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "rect.h"
#include "vector2.h"

class cFlickScroll;

/**
 * A button whose image is the thumb of a horizontal or vertical track. It
 * holds a value between a minimum and a maximum: a press on the thumb or on a
 * band 40 pixels thick along the track moves the value to the pointer, and the
 * drag goes on past the slider's area until the pointer is released. When a
 * list drives it, a drag or flick inside the list's area moves the value too
 * and glides on after the release.
 *
 * Setting the value programmatically changes the value only: it never feeds
 * the glide, so a list moved by its owner or by a scroll button does not
 * move again by itself on the next press.
 */
class guiSlider : public guiButton {
public:
    /** The thumb images from the parent's child of that name; the track from that child's "button" element. */
    guiSlider(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiSlider() override;

    /** The thumb along the track at the value, then what a button draws. */
    void render() override;
    /** Steps the glide while not pressed, then the button; a drag off the slider goes on while the pointer is held. */
    std::int32_t update(float dt) override;
    /** The thumb, or the track band (relative to the offset, right and bottom edges outside). */
    bool hitTest(const Engine::cVector2& point) override;
    /** The value under the point; nothing for a slider without a track length. */
    void onMouseHold(const Engine::cVector2& point) override;
    /** Also the glide's origin. */
    void setOffset(float x, float y) override;

    /** Stores both ends, then clamps the value into them. */
    virtual void setRange(float min, float max);
    virtual float getValue() const { return m_value; }
    /** Raised to the minimum, then lowered to the maximum (so with min > max the value is max). */
    virtual void setValue(float value);

    /** Not pressed, not dragged, not gliding. */
    bool isAtRest() const { return m_atRest; }
    /** Where a press starts a drag of the glide, relative to the offset. */
    void setDragArea(const Engine::cRect& area);
    /** Pixels of content the whole range stands for; 0 stops drags and glides of the content from moving the value. */
    void setScrollLength(float length) { m_scrollLength = length; }
    float getScrollLength() const { return m_scrollLength; }

    float getMin() const { return m_min; }
    float getMax() const { return m_max; }
    bool isVertical() const { return m_vertical; }
    std::int32_t getLength() const { return m_length; }
    const Engine::cVector2& getTrackPosition() const { return m_position; }
    /** The pointer band of the track, null for a slider without a "button" element. */
    const Engine::cRect* getTrack() const { return m_track.get(); }
    cFlickScroll& getFlick() const { return *m_flick; }

private:
    void loadTrack(const Engine::iXML& node);

    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
    float m_scrollLength = 0.0f;
    bool m_vertical = false;
    bool m_atRest = true;
    std::int32_t m_length = 0;
    Engine::cVector2 m_position;
    std::unique_ptr<Engine::cRect> m_track;
    std::unique_ptr<cFlickScroll> m_flick;
};
