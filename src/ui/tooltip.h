#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "vector2.h"

class cCountDown;
class cToolTipBack;
class guiManager;

/**
 * The game's hints: numbered speech bubbles from "common/tooltip.xml" whose
 * arrow points at a spot on the screen. Requested hints come up one at a
 * time; each goes away when the player acts after it has been up for
 * "required_timeout" seconds, and a dismissed hint stays dismissed for the
 * profile ("is_tip_%d_shown") unless a caller forces it.
 */
class cToolTip {
public:
    static constexpr const char* kFileName = "common/tooltip.xml";
    /** Width of a hint whose entry gives none. */
    static constexpr float kDefaultHintWidth = 240.0f;

    struct sHint {
        bool shown = false;
        std::wstring text;
        float width = kDefaultHintWidth;
        /** Default place for the arrow. */
        Engine::cVector2 position;
        /** Kept for the hint's other readers. */
        Engine::cVector2 delta;
    };

    struct sRequest {
        std::int32_t id = 0;
        Engine::cVector2 position;
        std::uint8_t sideways = 0;
        std::uint8_t modal = 0;
    };

    cToolTip();
    virtual ~cToolTip();
    /** After a device reset; the bubble's textures come back with the widget manager's reload. */
    virtual void restoreDevice() {}

    /** Asks for a hint pointing at the point; ignored for an unknown id, a hint queued already or, without force, one dismissed before. */
    void show(const std::int32_t* id, const Engine::cVector2* point, bool modal, bool force);
    /** show at the hint's own "position". */
    void showAtTipPosition(const std::int32_t* id, bool modal, bool force);
    /**
     * Puts the hint first, dismissed or not, pointing at the point or beside
     * it: a hint that is up steps back behind it (not counted as dismissed)
     * and comes up again after it. Ignored for an unknown id; nothing changes
     * when that hint is up already.
     */
    void showFirst(const std::int32_t* id, const Engine::cVector2* point, bool modal, bool sideways = false);
    /** Asks for a hint beside the point, dismissed or not; ignored for an unknown or queued id. */
    void showSideways(const std::int32_t* id, const Engine::cVector2* point, bool modal);
    /** Drops the waiting requests; the hint that is up stays. */
    void hide();
    /** Takes the hint that is up off the screen without counting it as dismissed. */
    void clearVisible() { m_visible = false; }
    /** Drops the first waiting request for the hint, and dismisses it when it is up. */
    void hideTip(const std::int32_t* id);
    bool isTipShown(std::int32_t id) const;
    /** Reloads every hint's dismissed flag from the profile. */
    void loadShownFlags();
    /** Per-frame step; true while a modal hint is up (the screen behind it stands still). */
    bool update(float dt);
    void render();

    bool isVisible() const { return m_visible; }
    const std::vector<sHint>& getHints() const { return m_hints; }
    const std::deque<sRequest>& getQueue() const { return m_queue; }
    const cToolTipBack* getBack() const { return m_back; }

private:
    bool isKnown(const std::int32_t* id) const;
    bool isQueued(std::int32_t id) const;
    void enqueue(std::int32_t id, const Engine::cVector2& point, bool sideways, bool modal);
    void showNext();
    void dismiss();

    bool m_visible = false;
    /** The request of the hint that is up. */
    sRequest m_current;
    bool m_modal = true;
    bool m_pointerSeenDown = false;
    bool m_dismissRequested = false;
    std::uint8_t m_lastInputFlag = 0;
    std::unique_ptr<guiManager> m_manager;
    std::vector<sHint> m_hints;
    std::deque<sRequest> m_queue;
    std::unique_ptr<cCountDown> m_timer;
    /** Owned by the widget manager. */
    cToolTipBack* m_back = nullptr;

public:
    cToolTip(const cToolTip&) = delete;
    cToolTip& operator=(const cToolTip&) = delete;
};

/** The one tooltip; null until the start-up creates it. */
extern cToolTip* g_toolTip;
