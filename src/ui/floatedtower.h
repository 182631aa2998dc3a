#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

namespace Engine {
class iXML;
}
class cPanZoom;
class cTowerBase;

/**
 * Holds the tower the player is placing: it follows the pointer, shifted by
 * a fixed offset that the map's zoom scales, until the towers manager builds
 * it or drops it.
 *
 * Kinds: 0 nothing, 1 bought tower, 2 hero tower, 3 free hero tower, 4 a
 * tower moved in the hero collection.
 */
class cFloatedTower {
public:
    /** Holds nothing; the offset is the node's "floating_tower_delta_ipad" ((0, 0) without it). */
    cFloatedTower(const Engine::iXML* node, cPanZoom* view);
    virtual ~cFloatedTower();

    /** Holds the tower (deleting a different one held before) and remembers its position. */
    void setObject(cTowerBase* tower, std::int32_t kind);
    /** Moves the tower to the pointer plus the offset over the zoom and steps it once, without firing. */
    void moveTo(float dt, const Engine::cVector2& pointer);
    /** The whole tower, while one is held and shown. */
    void draw();
    /**
     * The held tower, first put back where it was handed over with restore;
     * with detach the holder lets go of it (kind 0) and the caller owns it.
     */
    cTowerBase* release(bool detach, bool restore);

    cTowerBase* getObject() const { return m_object.get(); }
    std::int32_t getKind() const { return m_kind; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    const Engine::cVector2& getLastPosition() const { return m_lastPosition; }
    const Engine::cVector2& getStoredPosition() const { return m_storedPosition; }
    const Engine::cVector2& getOffset() const { return m_offset; }

    cFloatedTower(const cFloatedTower&) = delete;
    cFloatedTower& operator=(const cFloatedTower&) = delete;

private:
    cPanZoom* m_view;
    std::int32_t m_kind = 0;
    bool m_shown = true;
    std::unique_ptr<cTowerBase> m_object;
    Engine::cVector2 m_lastPosition;
    Engine::cVector2 m_storedPosition;
    Engine::cVector2 m_offset;
};
