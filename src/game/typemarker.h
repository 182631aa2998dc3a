#pragma once

#include <cstdint>

#include "gfx/sprite.h"
#include "gui/tweener.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cWaveGroupItem;

/**
 * One unit-kind icon of the wave entry markers. A plain icon (the preview
 * row, the flights) is just a sprite drawn at a scale. A countdown icon
 * stands for one wave entry (its kind and start time identify it): it counts
 * down to the entry's start, shrinks while the entry is further off than
 * its warning lead and grows back when the lead is reached.
 */
class cTypeMarker : public gfxSprite {
public:
    /** The kind of a plain icon. */
    static constexpr std::int32_t kPlainKind = 4;
    /** Seconds a countdown icon takes to shrink or grow. */
    static constexpr float kSizeChangeTime = 1.46f;

    /** A plain icon from a sprite description. */
    explicit cTypeMarker(const Engine::iXML& node);
    /** A countdown icon: the sprite with "big_size", "small_size" and "warning_delta", for the item's entry. */
    cTypeMarker(const Engine::iXML& node, const cWaveGroupItem& item);
    /** Discards the size tweens still running on it. */
    ~cTypeMarker() override;

    /**
     * Counts down (held while the game is paused) and starts a size change
     * when the countdown crosses the warning lead; true when it did, and the
     * layout must follow the new size. Otherwise steps the size tweens.
     */
    bool update(float dt);
    using gfxSprite::drawAt;
    /** Draws the sprite at the position, unturned, at the icon's scale. */
    virtual void drawAt(const Engine::cVector2& position);
    /** The drawing scale per axis (the size tweens write it). */
    void setScale(float x, float y) { m_iconScale = Engine::cVector2(x, y); }

    float getStartTime() const { return m_startTime; }
    float getCountdown() const { return m_countdown; }
    float getWarningLead() const { return m_warningLead; }
    std::int32_t getKind() const { return m_kind; }
    const Engine::cVector2& getBigSize() const { return m_bigSize; }
    const Engine::cVector2& getSmallSize() const { return m_smallSize; }
    /** The size the icon has or is animating to: its layout width and height. */
    const Engine::cVector2& getCurrentSize() const { return m_currentSize; }
    const Engine::cVector2& getIconScale() const { return m_iconScale; }

private:
    /** The scale of the small size against the big one; 1 on both axes when the big size has an axis 0. */
    Engine::cVector2 smallScale() const;
    /** Starts a size tween from one scale to the other on the tweener. */
    void startSizeChange(tween::Tweener& tweener, const Engine::cVector2& from, const Engine::cVector2& to, float duration);

    float m_startTime = 0.0f;
    float m_countdown = 0.0f;
    float m_warningLead = 0.0f;
    std::int32_t m_kind = kPlainKind;
    Engine::cVector2 m_bigSize;
    Engine::cVector2 m_smallSize;
    Engine::cVector2 m_currentSize;
    tween::Tweener m_shrinkTweener;
    tween::Tweener m_growTweener;
    float m_growTime = 0.0f;
    float m_shrinkTime = 0.0f;
    Engine::cVector2 m_iconScale{1.0f, 1.0f};
};
