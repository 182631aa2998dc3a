#pragma once

#include <cstdint>
#include <set>

namespace Engine {

class iXML;

/**
 * A node of the engine's retained view tree. A view owns its children, keeps
 * its own and inherited visibility and enabling, and can fade in or out.
 * Visible and enabled views get `update` once per frame; absolutely enabled
 * views get `updateAbsolute` whatever their visibility. Views are never
 * deleted directly: they are handed to cScavenger, which frees them at the end
 * of the frame.
 */
class cView {
public:
    enum eTransition : int32_t { kNone = 0, kFadingIn = 1, kFadingOut = 2, kClosing = 3 };

    /** Registers with the parent (may be null) and inherits its three states; joins no set. */
    explicit cView(cView* parent);
    /** Takes the other view's parent and own flags, no children; subscribes as its flags say. */
    cView(const cView& other);
    cView& operator=(const cView&) = delete;

    /** Destroys the children; only while the scavenger frees (asserted). */
    virtual ~cView();
    /** 0 for a plain view. */
    virtual int32_t getViewType() const { return 0; }
    /** Runs each frame while the view is in the enabled-view set. */
    virtual void update() {}
    /** Runs each frame while the view is in the absolute-view set. */
    virtual void updateAbsolute() {}
    /** Sets the flag on every descendant (depth first), then on this view. */
    virtual void flagSubtree();
    /** Clears it the same way. */
    virtual void unflagSubtree();
    virtual bool isFlagged() const { return m_flagged; }
    /** Inserts a child; a duplicate is ignored. */
    virtual void addChild(cView* child);
    /** Removes a child; an absent one is ignored. */
    virtual void removeChild(cView* child);
    /** Reads "Visible", "Enable", "TranparencySpeed" and "AbsoluteEnable" and applies them. */
    virtual void load(const iXML* node);
    /** The view became visible. Overrides call this base hook. */
    virtual void onShow();
    /** The view became invisible. Overrides call this base hook. */
    virtual void onHide();
    /** Passes the change down to every child. */
    virtual void onTransparencyChanged();
    /** Joins the enabled-view set. */
    virtual void onEnable();
    /** Leaves the enabled-view set. */
    virtual void onDisable();
    /** Joins the absolute-view set. */
    virtual void onAbsoluteEnable();
    /** Leaves the absolute-view set. */
    virtual void onAbsoluteDisable();

    void show();
    void hide();
    /** Shows the view and raises its transparency to 1 over time. */
    void fadeIn();
    /** Lowers the transparency to 0 over time, then hides the view; stops its updates at once. */
    void fadeOut();
    /** Disables the view at once, fades it out, hides it and hands it to the scavenger. */
    void close();
    void enable();
    void disable();
    void absoluteEnable();
    void absoluteDisable();
    /** Moves the view under another parent (or none) and brings its inherited states up to date. */
    void setParent(cView* parent);

    bool isVisible() const { return m_visible && m_parentVisible; }
    bool isEnabled() const { return m_enabled && m_parentEnabled; }
    bool isAbsoluteEnabled() const { return m_absoluteEnabled && m_parentAbsoluteEnabled; }

    /** Deletes every child, then leaves the parent's children (the parent pointer stays). */
    void destroyChildren();
    void forEachChild(void (*fn)(cView*));
    void forEachChild(void (*fn)(cView*, void*), void* argument);
    /** This view, then every descendant depth first. */
    void forEachDescendant(void (*fn)(cView*));

    void onParentShown();
    void onParentHidden();
    void onParentEnabled();
    void onParentDisabled();
    void onParentAbsoluteEnabled();
    void onParentAbsoluteDisabled();

    /** One step of the fade by the timer's frame step. */
    void updateTransparency();

    /** Answers true for every pointer, null included. */
    static bool isValid(const void* instance);

    cView* getParent() const { return m_parent; }
    const std::set<cView*>& getChildren() const { return m_children; }
    float getTransparency() const { return m_transparency; }
    float getTransparencySpeed() const { return m_transparencySpeed; }
    void setTransparencySpeed(float speed) { m_transparencySpeed = speed; }
    int32_t getTransition() const { return m_transition; }

protected:
    /** Sets the transparency and tells the view when it changed. */
    void changeTransparency(float value);

    float m_transparency = 0.0f;
    float m_transparencySpeed = 3.3f;
    int32_t m_transition = kNone;
    std::set<cView*> m_children;
    cView* m_parent = nullptr;
    bool m_visible = false;
    bool m_parentVisible = true;
    bool m_enabled = false;
    bool m_parentEnabled = true;
    bool m_absoluteEnabled = false;
    bool m_parentAbsoluteEnabled = true;
    bool m_flagged = false;

private:
    void inheritFromParent();
};

/** The enabled-view set: views whose `update` runs every frame. */
void subscribeView(cView* view);
void unsubscribeView(cView* view);
/** While busy, changes wait in the pending sets until applyPendingViews. */
void markViewSetBusy();
void applyPendingViews();
bool isViewSubscribed(const cView* view);

/** The absolute-view set: views whose `updateAbsolute` runs every frame. */
void subscribeAbsoluteView(cView* view);
void unsubscribeAbsoluteView(cView* view);
void markAbsoluteViewSetBusy();
void applyPendingAbsoluteViews();
bool isAbsoluteViewSubscribed(const cView* view);

/** Whether the view's fade is being advanced. */
bool isViewInTransition(const cView* view);

/**
 * The per-frame view step: unless a view is fading, `updateAbsolute` on the
 * absolute-view set and `update` on the enabled-view set; then one fade step
 * for every fading view.
 */
void stepViews();

} // namespace Engine
