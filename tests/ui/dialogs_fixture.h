// Dialogs over the widget fixture: layout files in the in-memory data folder,
// pointer frames that run one dialog's update, and the game's globals a
// dialog touches set back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "gui/pointer.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gui/widgets_fixture.h"
#include "profile.h"
#include "ui/dialog.h"

namespace dialogs_test {

/** A button element of that name whose "out" image (64 x 32, the red column) lies at (x, y) of the dialog. */
inline std::string button(const std::string& name, int x, int y, int column = 0)
{
    return "<" + name + R"(><button><out texture="ui.raw" rect=")" + std::to_string(column * 64) + R"(,0,64,32" position=")" +
           std::to_string(x) + " " + std::to_string(y) + R"("/></button></)" + name + ">";
}

/** A text element of that name in the test font, at (x, y). */
inline std::string text(const std::string& name, const std::string& string, int x = 0, int y = 0)
{
    return "<" + name + R"( font="test.fnt" texture="font.raw" string=")" + string + R"(" position=")" + std::to_string(x) + " " +
           std::to_string(y) + R"("/>)";
}

class DialogTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        g_backRequested = false;
        Engine::cProfile::clearValues();
    }
    void TearDown() override
    {
        g_backRequested = false;
        g_whereIsKind = 0;
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
        WidgetTest::TearDown();
    }

    void addFile(const std::string& name, const std::string& text) { world->files.add(name, text); }

    /** One frame of the dialog with the pointer in that state; what its update returned. */
    bool dialogFrame(cDialog& dialog, bool down, float x, float y)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        return dialog.update(0.016f);
    }
    /** A press and a release at the point; what the release frame's update returned. */
    bool click(cDialog& dialog, float x, float y)
    {
        dialogFrame(dialog, true, x, y);
        return dialogFrame(dialog, false, x, y);
    }
    /** One frame without the pointer and with a back request. */
    bool backFrame(cDialog& dialog)
    {
        g_backRequested = true;
        return dialogFrame(dialog, false, 0, 0);
    }
};

/** Records which callback ran, by its context. */
struct cCalls {
    std::vector<std::string> log;
    static void left(void* self) { static_cast<cCalls*>(self)->log.push_back("left"); }
    static void right(void* self) { static_cast<cCalls*>(self)->log.push_back("right"); }
};

} // namespace dialogs_test
