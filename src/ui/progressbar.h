#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/types.h"

class gfxSprite;
class guiManager;

/**
 * The full-screen loading bar of "progressbar/progressbar.xml": background
 * images, a frame, a logo and a progress image whose visible width follows
 * the loading progress, with a tip picked at random. Its layout is read the
 * first time it is shown; before that it draws nothing and ignores progress.
 */
class cProgressBar {
public:
    static constexpr const char* kFileName = "progressbar/progressbar.xml";

    cProgressBar();
    virtual ~cProgressBar();
    /** Clears the frame to black once after each setVisible, then draws the bar while visible. */
    virtual void render();

    /** Loads the layout when showing; either way the next frame starts with a black clear. */
    void setVisible(bool visible);
    /** Reads the layout once; a file that cannot be read is tried again at the next call. */
    void load();
    /** Shows the left part of the progress image, value (0..1) of its full width. */
    void setProgress(float value);
    /** One of the tips at random, when there are any. */
    void showRandomText();
    void setText(const std::wstring& text);
    /** Restores the textures of the widgets and images after a device reset. */
    void reloadTextures();
    /** Anchors are resolved when drawing, so a new screen size needs nothing here. */
    void refreshLayout() {}

    bool isVisible() const { return m_visible; }
    bool isLoaded() const { return m_loaded; }
    std::int32_t getLastPercentage() const { return m_lastPercentage; }
    const std::vector<std::wstring>& getTips() const { return m_tips; }
    const gfxSprite* getProgressImage() const { return m_progress.get(); }
    const guiManager& getManager() const { return *m_manager; }

private:
    bool m_visible = true;
    bool m_loaded = false;
    bool m_clearPending = false;
    std::int32_t m_lastPercentage = 0;
    std::unique_ptr<guiManager> m_manager;
    std::unique_ptr<gfxSprite> m_progress;
    std::unique_ptr<gfxSprite> m_frame;
    std::unique_ptr<gfxSprite> m_logo;
    gfxRect m_fullProgressRect;
    std::vector<std::wstring> m_tips;

public:
    cProgressBar(const cProgressBar&) = delete;
    cProgressBar& operator=(const cProgressBar&) = delete;
};

/** The loading bar; null until the start-up creates it. */
extern cProgressBar* g_progressBar;
