#pragma once

#include <cstdint>

#include "vector2.h"

/**
 * Horizontal paging by the pointer: while held, the page follows the pointer
 * (no further than one page width past the first or the last page); on
 * release a drag longer than the threshold glides on to the neighbouring
 * page, any other springs back; a press released almost where it began is a
 * tap. A drag of more than a page width turns pages while the pointer is
 * still down. The owner sets speed, threshold, page width, page count and
 * the current page.
 */
class cSlidePage {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kToNextPage = 1;
    static constexpr std::int32_t kToPreviousPage = 2;

    cSlidePage();
    virtual ~cSlidePage();

    /**
     * One frame of pointer 0 from the pointer snapshot. The pointer counts as
     * held when it is down and not consumed, from the frame of its press on.
     * True only while the pointer drags the page and a page move is pending:
     * taps are to be ignored then.
     */
    bool update(float dt);
    /** The last held pointer position into `position` (when given); whether the latest update saw a tap. */
    bool getTap(Engine::cVector2* position = nullptr) const;

    float m_speed = 100.0f;
    float m_threshold = 20.0f;
    Engine::cVector2 m_lastPointer;
    bool m_dragging = false;
    /** Pointer x minus offset when the drag began. */
    float m_dragAnchor = 0.0f;
    /** Displacement of the current page in pixels; negative when dragged left. */
    float m_offset = 0.0f;
    std::int32_t m_state = kIdle;
    std::int32_t m_pageCount = 0;
    std::int32_t m_currentPage = 0;
    std::int32_t m_pageWidth = 100;
    bool m_wasHeld = false;
    bool m_tap = false;

    cSlidePage(const cSlidePage&) = delete;
    cSlidePage& operator=(const cSlidePage&) = delete;

private:
    void follow(const Engine::cVector2& pointer);
    void release();
    /** Holds the drag at one page width past the ends and turns pages for longer drags. */
    void limitDrag();
    void glide(float step);
};
