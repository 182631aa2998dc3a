#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gfx/types.h"
#include "gui/object.h"

class guiManager;

namespace Engine {
class iXML;
}

/**
 * A container widget: the children built from the child elements of its XML
 * node, each element's name being the widget's type and its "tag" (first
 * word) the name it is registered under, the element name when it has none.
 * Children are created in the order the node lists them (by element name,
 * document order among equal names), which also sets their ids (1, 2, ...)
 * and, for children without a "deep", their drawing order.
 *
 * The union is a rectangle ("size") whose hotspot (half the size unless
 * "hotspot" says otherwise) sits at its position, anchored against the
 * screen. With "all_children_relative" (the default) every child is placed
 * relative to the rectangle's top-left corner: an anchored child is resolved
 * once against the rectangle when it is added, and the union hands its origin
 * to the children as their parent offset, cascading down nested unions.
 */
class guiUnion : public guiObject {
public:
    explicit guiUnion(std::int32_t id);
    /** Hides the children (when enabled), then deletes them, last first. */
    ~guiUnion() override;

    /** Re-lays out after a screen-size change; draws the children while the rectangle touches the screen. */
    void render() override;
    /** The children's update (the clicked child's id, 0 when none) while visible and enabled, else 0. */
    std::int32_t update(float dt) override;
    /** Stores the parent offset and lays out. */
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    /** Stores the position and lays out. */
    void setPosition(float x, float y) override;
    std::int32_t getAnchor() const override { return m_anchor; }
    void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() const override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    /** Nothing: the children's drawables restore themselves. */
    void reload() override {}

    /**
     * Reads the union's own keys, then replaces every child by those of the
     * node's child elements, then calls onLoaded and lays out. Nothing for null.
     */
    virtual void load(const Engine::iXML* node);
    virtual const gfxIntPair& getSize() const { return m_size; }
    /** The hotspot. */
    virtual const Engine::cVector2& getHalfSize() const { return m_hotspot; }
    /** Records the screen size and, with all_children_relative, gives every child the origin as its parent offset. */
    virtual void updateLayout();
    /** The rectangle's top-left corner on the screen: the anchored position plus the parent offset, minus the hotspot. */
    virtual Engine::cVector2 getOrigin() const;
    /** Shows and enables the union (every child gets onShow), or hides and disables it (onHide); then lays out. */
    virtual void setActive(bool active);
    virtual void setChildVisible(const std::string& tag, bool visible);
    /** Size truncated toward zero, hotspot half the size; no re-layout. */
    virtual void setSize(float width, float height);
    /** Called at the end of load, once the children exist: derived dialogs bind their children's listeners here. */
    virtual void onLoaded() {}
    virtual void extraHook() {}
    /**
     * For a child placed relative to its parent: converts its anchored
     * position against the box of that centre and size and leaves it with
     * anchor 0, so that it is measured from the box's top-left corner.
     */
    virtual void resolveAnchor(guiObject* child, const Engine::cVector2& centre, const gfxIntPair& size);
    /** A new widget of the type name (the standard table) with the next child id; null for other names or a null node. */
    virtual guiObject* createChild(const Engine::iXML* node, const std::string& typeName);
    /**
     * Takes ownership of the widget and registers it under the tag with the
     * next child id, which must be the widget's own id for getChild to find
     * it. The union's all_children_relative overrides the child's own flag.
     */
    virtual void addChild(guiObject* widget, const std::string& tag);
    /** Unregisters the id and hands the widget back to the caller (null when the union holds no such widget). */
    virtual guiObject* removeChild(std::int32_t id);

    /** The child registered under the tag (the smallest id of that tag), or null. */
    guiObject* getChild(const std::string& tag) const;
    guiObject* findChild(const std::string& tag) const { return getChild(tag); }
    /** The smallest id registered under the tag; 0 when none. */
    std::int32_t getChildId(const std::string& tag) const;
    /** The tag of the id; empty when the id is not registered. */
    const std::string& getChildName(std::int32_t id) const;
    bool hasChild(const std::string& tag) const { return getChildId(tag) != 0; }
    /** 1 for an empty union, else the largest registered id + 1. */
    std::int32_t getNextChildId() const;
    using guiObject::addActionListener;
    /** Registers the listener on the child of that tag; nothing when there is none. */
    void addActionListener(const std::string& tag, const std::string& type, guiActionCallback callback, std::intptr_t data);

    guiManager* getManager() const { return m_manager.get(); }
    const std::map<std::int32_t, std::string>& getTags() const { return m_tags; }
    bool isAllChildrenRelative() const { return m_allChildrenRelative; }
    void setAllChildrenRelative(bool relative) { m_allChildrenRelative = relative; }

protected:
    /** Whether the union's rectangle, placed as render places it, touches the screen (edges included). */
    bool touchesScreen() const;
    bool screenSizeChanged() const;

    std::unique_ptr<guiManager> m_manager;
    std::map<std::int32_t, std::string> m_tags;
    Engine::cVector2 m_position;
    gfxIntPair m_size;
    Engine::cVector2 m_hotspot;
    bool m_allChildrenRelative = true;
    /** The screen size at the last layout. */
    Engine::cVector2 m_referenceArea;
    bool m_anchorRelativeParent = false;
    std::int32_t m_anchor = 0;

private:
    void readOwnKeys(const Engine::iXML& node);
    void createChildren(const Engine::iXML& node);
};
