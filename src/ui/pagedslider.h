#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/types.h"
#include "vector2.h"

class cPageMarker;
class cSlidePage;
class cSlider;
class guiObject;

namespace Engine {
class iXML;
}

/**
 * Lays a slider's visible items out on a grid of pages (columns x rows per
 * page, one page width apart) and gives the slider's page marker and slide
 * page the number of pages; invisible items take no place.
 */
class cSliderCompositor {
public:
    cSliderCompositor() = default;
    virtual ~cSliderCompositor() = default;

    virtual void compose(cSlider& slider);

    cSliderCompositor(const cSliderCompositor&) = delete;
    cSliderCompositor& operator=(const cSliderCompositor&) = delete;
};

/**
 * A strip of item widgets paged sideways by the pointer (a slide page), laid
 * out on a grid by its compositor, with a page marker under it. The items'
 * parent offsets carry the scroll; the owner draws the items, the slider its
 * marker. The slider does not own the items.
 */
class cSlider {
public:
    /** Takes the compositor; a plain one when none is given. */
    explicit cSlider(std::unique_ptr<cSliderCompositor> compositor = nullptr);
    virtual ~cSlider();

    /**
     * The page marker, a new slide page and the keys "slider_speed" (3000),
     * "anchor", "page_width" (the screen width), "slider_threshold" (100),
     * "icons_scheme" (columns and rows; below 1 counts as 1), "icons_padding"
     * and "icons_delta"; the pages of the items listed so far, page 0.
     */
    virtual void load(const Engine::iXML& node);
    /** The page marker. */
    virtual void render();
    /** Pages, moves the items by the scroll and composes when automatic; whether the strip moves. */
    virtual bool update(float dt);
    virtual void addItem(guiObject* widget);
    /** Every entry of the widget. */
    virtual void removeItem(guiObject* widget);
    /** The scroll last added to the items' offsets. */
    virtual void setScroll(float x, float y);
    /** The slide page's width; 0 before loading. */
    virtual std::int32_t getPageWidth() const;
    virtual void compose();
    virtual void setAutoCompose(bool on);
    virtual const Engine::cVector2& getIconSpacing() const;
    /** Forgets the applied scroll and shows the page. */
    virtual void setPage(std::int32_t page);
    virtual const std::vector<guiObject*>& getItems() const;
    /** Puts the items in that order; items the order holds equal keep their order. */
    void sortItems(const std::function<bool(const guiObject*, const guiObject*)>& before);

    bool isAutoCompose() const { return m_autoCompose; }
    const Engine::cVector2& getAppliedScroll() const { return m_appliedScroll; }
    /** Columns and rows per page, each at least 1. */
    std::int32_t getColumns() const { return m_columns; }
    std::int32_t getRows() const { return m_rows; }
    const Engine::cVector2& getIconsDelta() const { return m_iconsDelta; }
    std::int32_t getAnchor() const { return m_anchor; }
    /** Null before loading. */
    cPageMarker* getPageMarker() const { return m_pageMarker.get(); }
    cSlidePage* getSlidePage() const { return m_slidePage.get(); }

    cSlider(const cSlider&) = delete;
    cSlider& operator=(const cSlider&) = delete;

private:
    void readKeys(const Engine::iXML& node);

    bool m_autoCompose = true;
    Engine::cVector2 m_appliedScroll;
    std::int32_t m_columns = 2;
    std::int32_t m_rows = 2;
    Engine::cVector2 m_iconSpacing{100.0f, 100.0f};
    Engine::cVector2 m_iconsDelta{100.0f, 100.0f};
    std::int32_t m_anchor = 0;
    std::unique_ptr<cPageMarker> m_pageMarker;
    std::unique_ptr<cSlidePage> m_slidePage;
    std::unique_ptr<cSliderCompositor> m_compositor;
    std::vector<guiObject*> m_items;
};

/** Pages of `count` items, `perPage` to a page (both at least 0 and 1). */
std::int32_t sliderPageCount(std::int64_t count, std::int64_t perPage);
