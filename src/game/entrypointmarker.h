#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "app/array.h"
#include "game/wave.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
namespace tween {
class Tweener;
}
class cPanZoom;
class cTypeMarker;
class cWorld;
class gfxSprite;

/**
 * The marker of one path of a wave where that path enters the field: a
 * blinking arrow on the field's border, turned from the field's centre
 * toward the path's start, and beside it a row of countdown icons, one per
 * wave entry of the path and at most a display limit at a time. An icon goes
 * when its entry has spawned its last unit; the others then glide to their
 * new places and the next waiting entry gets an icon. Once the last icon is
 * gone the arrow goes too and the marker draws nothing.
 */
class cEntryPointMarkerExt {
public:
    /** Icon descriptions by unit kind (the owner's). */
    using tKindNodes = std::map<unsigned, const Engine::iXML*>;

    /**
     * Takes the path's entries and gives icons to the first of them. With a
     * world node, the arrow is its child "pointer" and "pointer_borders",
     * "shift_time" and "speed" are read from it. The kind nodes and the
     * borders are the owner's and must outlive the marker.
     */
    cEntryPointMarkerExt(const std::vector<cWaveGroupItem>& items, const tKindNodes& kindNodes, std::int32_t pathId, cWorld* world,
                         cPanZoom* camera, const cArray<float, 4>& borders, unsigned displayLimit, const Engine::iXML* worldNode);
    ~cEntryPointMarkerExt();

    /** Places the arrow on the border with its insets and turns it; left as it is without a border point. */
    void placePointer();
    /** Removes the first icon of the unit's kind and that exact start time; true when there was one. */
    bool removeIcon(std::int32_t unitId, float startTime);
    /** The icons' countdowns and sizes, their glides and the arrow's blink. */
    void update(float dt);
    /** The icons, then the arrow, converted to the screen by the camera. */
    void render();
    /** The level position of icon slot i: the row centred on the border point; (0, 0) without one. */
    Engine::cVector2 getIconSlot(std::size_t index) const;

    std::int32_t getPathId() const { return m_pathId; }
    const std::vector<std::shared_ptr<cTypeMarker>>& getIcons() const { return m_icons; }
    std::size_t getWaitingCount() const { return m_waitingItems.size(); }
    const gfxSprite* getArrow() const { return m_arrow.get(); }
    float getArrowAngle() const { return m_arrowAngle; }
    float getBlinkAlpha() const { return m_blinkAlpha; }
    const tween::Tweener* getShiftTweener() const { return m_shiftTweener.get(); }

    cEntryPointMarkerExt(const cEntryPointMarkerExt&) = delete;
    cEntryPointMarkerExt& operator=(const cEntryPointMarkerExt&) = delete;

private:
    /** Icons for the waiting entries from the front, up to the display limit; new icons stand at their slots. */
    void fillIcons();
    /** Starts every icon gliding to its slot on a new shift tweener. */
    void shiftIcons();
    void blink(float dt);

    std::deque<cWaveGroupItem> m_waitingItems;
    const tKindNodes& m_kindNodes;
    unsigned m_displayLimit;
    std::vector<std::shared_ptr<cTypeMarker>> m_icons;
    std::int32_t m_pathId;
    cWorld* m_world;
    cPanZoom* m_camera;
    const cArray<float, 4>& m_borders;
    std::unique_ptr<tween::Tweener> m_shiftTweener;
    float m_shiftTime = 0.0f;
    std::unique_ptr<gfxSprite> m_arrow;
    float m_arrowAngle = 0.0f;
    cArray<float, 4> m_arrowBorders;
    float m_blinkSpeed = 0.0f;
    float m_blinkAlpha = 0.0f;
    bool m_blinkRising = false;
    std::uint32_t m_arrowColor = 0xFFFFFFFFu;
};
