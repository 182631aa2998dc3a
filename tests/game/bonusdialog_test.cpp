// The bonus dialog: its extra button runs the first callback once and hides
// it, the right button runs only the second, showing and destroying it never
// pass as opening or closing a dialog, and a missing layout leaves an empty
// dialog.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "game/bonusdialog.h"
#include "gui/object.h"
#include "gui/text_fixture.h"

namespace {

/** Deletes the cached document of that name, so that the next request reads the file again. */
void dropDocument(Engine::cResourceManager& resources, const char* name)
{
    if (Engine::iResource* document = resources.findResource(name)) {
        resources.removeResource(document);
        delete document;
    }
}

std::string button(const char* name, const char* x)
{
    return std::string("<") + name + R"(><button><out texture="button.raw" rect="0,0,40,20" position=")" + x + R"(,100"/></button></)" + name + ">";
}

struct cCalls {
    int first = 0;
    int second = 0;
};

void onFirst(void* calls) { ++static_cast<cCalls*>(calls)->first; }
void onSecond(void* calls) { ++static_cast<cCalls*>(calls)->second; }

class BonusDialog : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        resources->addFile("button.raw", rawImage(40, 20, [](int, int) { return 0xFFC0A040u; }));
        resources->addFile(cBonusDialog::kFileName,
                           "<dialog>" + button("btnleft", "100") + button("btnright", "200") + button("btnbonusaction", "300") + "</dialog>");
        clearPointerCache();
    }
    void TearDown() override
    {
        clearPointerCache();
        TextWidgets::TearDown();
    }

    /** A press and a release at (x, 110); whether an update reported a button. */
    bool click(cBonusDialog& dialog, float x)
    {
        bool reported = false;
        for (bool down : {true, false}) {
            input->down = down;
            input->position = {x, 110.0f};
            updatePointerSnapshot();
            reported = dialog.update(0.016f) || reported;
        }
        return reported;
    }
};

TEST_F(BonusDialog, TheBonusButtonRunsTheFirstCallbackAndTheRightOneOnlyTheSecond)
{
    const struct {
        float x;
        std::int32_t id;
        cCalls expected;
    } cases[] = {{310, cBonusDialog::kBonusActionId, {1, 0}}, {210, 2, {0, 1}}, {110, 1, {1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        cBonusDialog dialog;
        ASSERT_TRUE(dialog.isActive());
        cCalls calls;
        dialog.setCallback(&onFirst, &calls);
        dialog.setCallback2(&onSecond, &calls);
        dialog.show(true);
        ASSERT_TRUE(dialog.isShown());
        EXPECT_TRUE(click(dialog, c.x));
        EXPECT_EQ(dialog.getResult(), c.id);
        EXPECT_EQ(calls.first, c.expected.first);
        EXPECT_EQ(calls.second, c.expected.second);
        EXPECT_FALSE(dialog.isShown()) << "any button hides it";
        EXPECT_FALSE(click(dialog, c.x)) << "hidden, it takes no clicks";
        EXPECT_EQ(calls.first + calls.second, 1);
    }
}

/** Counts the show and hide hooks its manager passes on. */
class cHookCounter final : public guiObject {
public:
    explicit cHookCounter(int& shows, int& hides) : guiObject(50), m_shows(shows), m_hides(hides) {}
    void render() override {}
    void onShow() override { ++m_shows; }
    void onHide() override { ++m_hides; }
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

private:
    int& m_shows;
    int& m_hides;
    Engine::cVector2 m_position;
};

// Its show only sets the flag, so it never counts as an open dialog: going
// while shown must not close one either.
TEST_F(BonusDialog, ShowingAndDestroyingItLeaveTheOpenDialogHooksAlone)
{
    int shows = 0, hides = 0;
    {
        cBonusDialog dialog;
        dialog.addObject(new cHookCounter(shows, hides));
        dialog.show(true);
        dialog.show(false);
        dialog.show(true);
    }
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(hides, 0) << "destroyed while shown";
}

TEST_F(BonusDialog, WithoutItsLayoutTheDialogIsEmpty)
{
    dropDocument(resources->manager(), cBonusDialog::kFileName);
    static_cast<test::cMemFileManager*>(Engine::iFileManager::s_instance)->files.erase(cBonusDialog::kFileName);
    cBonusDialog dialog;
    EXPECT_FALSE(dialog.isActive());
    EXPECT_EQ(dialog.getObject(cBonusDialog::kBonusActionId), nullptr);
    dialog.show(true);
    EXPECT_FALSE(click(dialog, 310));
}

} // namespace
