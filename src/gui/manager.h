#pragma once

#include <cstdint>
#include <vector>

#include "rect.h"
#include "vector2.h"

class guiObject;

/**
 * An ordered set of owned widgets: kept sorted by depth, drawn deepest
 * first, and offered the primary pointer top-most first once per frame.
 * Input is touch-like: the position is known only while the pointer is down;
 * the top-most visible widget under it captures it until the release, and a
 * click is a press and a release over the widget that captured it.
 */
class guiManager {
public:
    guiManager() = default;
    /** Deletes every widget, last first. */
    virtual ~guiManager();

    /** Takes ownership; a widget of depth exactly 0 gets the next of 0.00001, 0.00002, ... */
    void addObject(guiObject* object);
    /** The first widget with that id, or null. */
    guiObject* getObject(std::int32_t id) const;
    /** Detaches the first widget with that id and hands it back (null when none). */
    guiObject* removeObject(std::int32_t id);
    /** Detaches that very widget (others may share its id) and hands it back; null when the manager does not hold it. */
    guiObject* detachObject(const guiObject* object);
    void deleteObject(std::int32_t id);
    void clear();
    void setEnabled(std::int32_t id, bool enabled);
    void setVisible(std::int32_t id, bool visible);
    void setColor(std::uint32_t color);
    void setOffset(float x, float y);
    void onShow();
    void onHide();
    void reset();
    void reload();
    /** Restricts input to the rectangle; null removes the restriction. */
    void setClipRect(const Engine::cRect* rect);
    void setObjectPosition(std::int32_t id, const Engine::cVector2& point);
    void dumpDepths() const;
    /** Draws every visible widget, deepest first. */
    void render();
    /** Updates every widget and dispatches the pointer; returns the clicked widget's id, 0 when none. */
    std::int32_t update(float dt, bool* captured = nullptr);

    const std::vector<guiObject*>& getObjects() const { return m_objects; }

private:
    void sortByDepth();

    bool m_lastDown = false;
    guiObject* m_captured = nullptr;
    Engine::cVector2 m_pointer;
    Engine::cRect m_clipRect;
    bool m_clipOn = false;
    std::int32_t m_depthCounter = 0;
    std::vector<guiObject*> m_objects;

public:
    guiManager(const guiManager&) = delete;
    guiManager& operator=(const guiManager&) = delete;
};
