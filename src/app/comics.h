#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resourceloader.h"

class guiImage;
class guiManager;

namespace Engine {
class iXML;
}

/**
 * The screen of mode 6: a picture story shown before the first mission. A
 * background, one frame at a time (frame i is widget i + 2) and a skip
 * button (widget 1), all from "comics/comics.xml". A frame may start a game
 * sound; it gives way to the next when the pointer is pressed or after
 * "frame_duration" seconds. Passing the last frame or the skip button ends
 * the story. A file without frames still ends at a click, the timer or the
 * skip button.
 */
class cComics : public cResourceLoader {
public:
    static constexpr const char* kFileName = "comics/comics.xml";
    /** The frame time when the file gives none. */
    static constexpr float kDefaultFrameDuration = 3.0f;

    /** Loads everything at once and builds the screen from the file. */
    cComics();
    ~cComics() override;

    /** Nothing of its own to load: completes at once. */
    void precache() override;

    /** Replaces the widgets with those of the file's root node. */
    void load(const Engine::iXML& root);
    /** One frame of the story; nothing while paused. */
    void update(float dt);
    /** The background, then the visible frame and the skip button. */
    void draw();
    bool isFinished() const { return m_finished; }
    /** The window lost or regained the focus. */
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }

    std::int32_t getCurrentFrame() const { return m_currentFrame; }
    std::int32_t getFrameCount() const { return m_frameCount; }
    float getFrameDuration() const { return m_frameDuration; }
    float getFrameTimer() const { return m_frameTimer; }
    const std::vector<std::string>& getFrameSounds() const { return m_frameSounds; }
    guiManager* getGui() const { return m_gui.get(); }

private:
    void loadFrames(const Engine::iXML& frames);
    void startFrameSound();
    /** False when the story ended. */
    bool advance();

    std::unique_ptr<guiImage> m_background;
    std::int32_t m_currentFrame = 2;
    std::int32_t m_frameCount = 0;
    float m_frameDuration = kDefaultFrameDuration;
    float m_frameTimer = 0.0f;
    bool m_finished = false;
    bool m_soundStarted = false;
    bool m_paused = false;
    std::unique_ptr<guiManager> m_gui;
    // One name per frame that has a picture in the file; later frames have none.
    std::vector<std::string> m_frameSounds;
};

/** The comics screen; exists from entering mode 6 until it is left. */
extern cComics* g_comics;
/** Pointer 0 was down and not taken at the end of the comics' last update. */
extern bool g_comicsPointerWasDown;
