#pragma once

#include <cstdint>

#include "ui/pagedslider.h"

class guiObject;
class guiUnion;

/**
 * Lays the free page's offers out with the free-money offers first, then the
 * achievements by decreasing progress; equal items keep their order of arrival.
 */
class cFreePageSliderCompositor : public cSliderCompositor {
public:
    /** The page (not owned) names each item by its event's id. */
    explicit cFreePageSliderCompositor(const guiUnion& page) : m_page(page) {}

    void compose(cSlider& slider) override;

    /** Whether item a goes before item b. */
    bool before(const guiObject* a, const guiObject* b) const;

private:
    const guiUnion& m_page;
};

/** The id of the event the page's item shows (its registered name); 0 for none. */
std::uint32_t freePageItemEventId(const guiUnion& page, const guiObject* item);
