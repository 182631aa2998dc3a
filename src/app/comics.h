#pragma once

#include "app/resourceloader.h"

/**
 * The screen of mode 6: the picture story shown before the first mission.
 * This form has no pictures yet and is finished at once.
 */
class cComics : public cResourceLoader {
public:
    cComics();
    ~cComics() override;

    void precache() override { collectResources(); }
    virtual void update(float dt) { (void)dt; }
    virtual void draw() {}
    bool isFinished() const { return true; }
    /** The window lost or regained the focus. */
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }

private:
    bool m_paused = false;
};

/** The comics screen; exists from entering mode 6 until it is left. */
extern cComics* g_comics;
