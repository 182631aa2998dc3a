#pragma once

#include "ui/pagedslider.h"

class guiObject;

/**
 * Lays the free page's offers out with the free-money offers first, then the
 * achievements by decreasing progress; equal items keep their order of arrival.
 */
class cFreePageSliderCompositor : public cSliderCompositor {
public:
    void compose(cSlider& slider) override;

    /** Whether item a goes before item b. */
    static bool before(const guiObject* a, const guiObject* b);
};
