#pragma once

#include <cstdint>
#include <memory>

#include "app/resourceloader.h"

class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * The screen of mode 0: the images of "splash/splash.xml" one after another,
 * each fading in, held and fading out, while the game's global objects are
 * created one step per frame. The first image shows at once and is held
 * until every object exists. A press of the pointer creates the rest at once
 * and fades the current image out quickly.
 */
class cSplash : public cResourceLoader {
public:
    static constexpr const char* kFileName = "splash/splash.xml";

    enum eState : std::int32_t { kFadingIn = 0, kHolding = 1, kFadingOut = 2, kDone = 3 };

    cSplash();
    ~cSplash() override;

    /** Everything at once: the splash has no precache section. */
    void precache() override;
    /** The base; once it is done, the document's speeds and the first image. */
    bool loadPending() override;
    /** Advances the fades and the creation; the finished flag (set while drawing). */
    virtual bool update(float dt);
    /** The current image; marks the splash finished once every image has gone. */
    virtual void draw();
    /** The next entry with a texture becomes the image, centred; done when none is left. */
    void showNextImage();

    std::int32_t getState() const { return m_state; }
    float getSpeed() const { return m_speed; }
    float getSpeedNormal() const { return m_speedNormal; }
    float getSpeedHi() const { return m_speedHi; }
    float getTimeout() const { return m_timeout; }
    bool areScreensReady() const { return m_screensReady; }
    /** The image shown, or null. */
    const gfxSprite* getSprite() const { return m_sprite.get(); }

private:
    void readTimings(const Engine::iXML& node);
    void createEverything();
    void paceFrames(bool creating);

    Engine::iXML* m_document = nullptr;
    std::int32_t m_nextImage = 0;
    std::int32_t m_state = kFadingIn;
    bool m_finished = false;
    float m_elapsed = 0.0f;
    float m_fadingOut = 0.0f;
    float m_speed = 0.5f;
    float m_speedNormal = 0.5f;
    float m_speedHi = 3.0f;
    float m_timeout = 3.0f;
    bool m_screensReady = false;
    std::unique_ptr<gfxSprite> m_sprite;
};

/** The splash screen; it exists from the first frame until the main menu is entered. */
extern cSplash* g_splash;
