#pragma once

#include <memory>

#include "app/resourceloader.h"

class gfxSprite;

/**
 * The screen of mode 0: the first image of "splash/splash.xml" while the
 * game's global objects are created, one creation step per frame. It ends
 * once they all exist and the image has been up for a second, or at a press
 * of the pointer, which creates the rest at once.
 */
class cSplash : public cResourceLoader {
public:
    static constexpr const char* kFileName = "splash/splash.xml";
    static constexpr float kShowTime = 1.0f;

    cSplash();
    ~cSplash() override;

    /** Everything at once: the splash has no precache section. */
    void precache() override;
    /** The base, then the image. */
    bool loadPending() override;
    /** True once finished (set while drawing). */
    virtual bool update(float dt);
    virtual void draw();

    bool areScreensReady() const { return m_screensReady; }

private:
    bool m_finished = false;
    bool m_done = false;
    float m_elapsed = 0.0f;
    bool m_screensReady = false;
    std::unique_ptr<gfxSprite> m_sprite;
};

/** The splash screen; it exists from the first frame until the main menu is entered. */
extern cSplash* g_splash;
