// Lists over the widgets' fixture: a list description with a slider, two
// scroll buttons and a selection image, items that are buttons, and frames
// that step one list with the pointer in a given state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "gui/list.h"
#include "widgets_fixture.h"

/** The usual distance between items. */
constexpr const char* kItemOffset = R"( item_offset="100")";

/**
 * A list at (50, 40) with the viewport `extents` and the `attributes` (at
 * least "item_offset"). Its slider runs along the right edge (vertical) or
 * below (horizontal), 300 long; the scroll buttons repeat after "time" 0.5
 * and "time2" 0.1 by "shift" -1 and 1, at (450, 40) and (450, 140). Without
 * `withSlider` it has no "slider" child.
 */
inline std::string listXml(bool vertical, const std::string& extents, const std::string& attributes = kItemOffset,
                           bool withSlider = true)
{
    const std::string track = vertical ? R"(vertical="1" position="220 0")" : R"(position="0 120")";
    const std::string slider = R"(<slider><bg texture="ui.raw" rect="192,0,8,300" position="216 0"/><button )" + track +
                               R"( length="300"><out texture="ui.raw" rect="0,0,16,16" hotspot="8 8" position="220 0"/></button></slider>)";
    return R"(<root><list position="50 40" vertical=")" + std::string(vertical ? "1" : "0") +
           R"(" extents=")" + extents + "\"" + attributes + ">" + (withSlider ? slider : "") + R"(
  <left_btn shift="-1" time="0.5" time2="0.1"><button><out texture="ui.raw" rect="64,0,32,32" position="400 0"/></button></left_btn>
  <right_btn shift="1" time="0.5" time2="0.1"><button><out texture="ui.raw" rect="64,0,32,32" position="400 100"/></button></right_btn>
  <selected_item texture="ui.raw" rect="128,0,64,64"/></list></root>)";
}

/** An item: a button 90 x 90 at (5, 5) (its base position). */
constexpr const char* kItemXml =
    R"(<root><item><button><out texture="ui.raw" rect="0,0,90,90" position="5 5"/></button></item></root>)";

class ListTest : public WidgetTest {
protected:
    void TearDown() override
    {
        list.reset();
        WidgetTest::TearDown();
    }

    template <class L = guiList>
    L* makeList(const std::string& text)
    {
        const Engine::cXML doc = document(text);
        Engine::iXML* node = nullptr;
        doc.getChild("list", node);
        auto* made = new L(9, *node);
        list.reset(made);
        return made;
    }

    /** Adds `count` button items with ids 100, 101, ... */
    void addItems(std::int32_t count, std::int32_t firstId = 100)
    {
        const Engine::cXML doc = document(kItemXml);
        for (std::int32_t i = 0; i < count; ++i)
            list->addItem(new guiButton(firstId + i, &doc, "item"));
    }

    /** One frame of the list with the pointer in that state. */
    void step(bool down, float x, float y, float dt = 0.016f)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        list->update(dt);
    }

    std::unique_ptr<guiList> list;
};
