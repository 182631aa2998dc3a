#pragma once

#include <memory>

#include "gfx/types.h"

class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * A progress bar of two sprites: a frame, and a bar whose texture rectangle
 * is cut to the progress (0 to 100 percent of its loaded width; its left
 * edge and height stay). It draws and takes values only once shown.
 */
class cProgressBase {
public:
    cProgressBase();
    virtual ~cProgressBase();

    /** The bar from the child "progress" (cut to the current value) and the frame from "frame"; nothing for null. */
    virtual void load(const Engine::iXML* node);
    /** The frame, then the bar, while shown. */
    virtual void render();

    /**
     * Stores min(value, 100) and cuts the bar to it, while shown. A value
     * equal to the current one below 100 changes nothing; 100 always cuts.
     */
    void setProgress(float value);
    /** The width of the bar's current texture rectangle: where the bar ends. */
    float getBarWidth() const;
    void setShown(bool shown) { m_shown = shown; }

    bool isShown() const { return m_shown; }
    bool isLoaded() const { return m_loaded; }
    float getValue() const { return m_value; }
    gfxSprite* getBar() const { return m_bar.get(); }
    gfxSprite* getFrame() const { return m_frame.get(); }
    const gfxRect& getFullRect() const { return m_fullRect; }

    cProgressBase(const cProgressBase&) = delete;
    cProgressBase& operator=(const cProgressBase&) = delete;

protected:
    void cutBar();

    bool m_shown = false;
    bool m_loaded = false;
    float m_value = 0.0f;
    std::unique_ptr<gfxSprite> m_bar;
    std::unique_ptr<gfxSprite> m_frame;
    gfxRect m_fullRect;
};

/**
 * A progress bar that runs to a new value instead of jumping: "speed" is the
 * time in seconds one run takes, whatever its length.
 */
class cAnimatedProgress : public cProgressBase {
public:
    cAnimatedProgress();
    ~cAnimatedProgress() override;

    /** The bar and frame, then "speed". */
    void load(const Engine::iXML* node) override;
    /** Runs the bar towards the target; the run stops exactly on it. */
    virtual void update(float dt);
    /**
     * Immediately (or with a speed of 0 or less, which cannot run) the bar
     * shows the value at once. Otherwise a new target starts a run from the
     * shown value; the target already running changes nothing.
     */
    virtual void setValue(float value, bool immediate);

    float getSpeed() const { return m_speed; }
    float getRate() const { return m_rate; }
    float getCurrent() const { return m_current; }
    float getTarget() const { return m_target; }

protected:
    float m_speed = 1.0f;
    float m_rate = 0.0f;
    float m_current = 0.0f;
    float m_target = 0.0f;
};
