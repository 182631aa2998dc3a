// The maintainers' way into the editor: only the developer setting makes a
// host, F12 switches the editor on and off, and while it is on the mission's
// own frame stands still.
#include <memory>

#include "config/csettings.h"
#include "editor/editor_fixture.h"
#include "editor/editorhost.h"

namespace {

using namespace editortest;

class Host : public EditorHost {
protected:
    /** The mission loaded with its camera, as open() has it, but no editor yet. */
    void startWithoutEditor()
    {
        cWorld& world = startMission(editorLevel());
        m_camera = std::make_unique<cPanZoom>(&world, 8.0f, 1.0f);
        m_game->m_panZoom = m_camera.get();
        updatePointerSnapshot();
    }
    void setKey(bool down)
    {
        if (down)
            m_input.keys.insert(cEditorHost::kToggleKey);
        else
            m_input.keys.erase(cEditorHost::kToggleKey);
    }
};

TEST_F(Host, OnlyTheDeveloperSettingMakesAHost)
{
    EXPECT_EQ(cEditorHost::createWhenEnabled(), nullptr) << "no settings service";
    Engine::cSettings settings("sys/settings.xml");
    EXPECT_EQ(cEditorHost::createWhenEnabled(), nullptr) << "the key is absent";
    settings.setBool(cEditorHost::kSettingsSection, cEditorHost::kSettingsKey, false);
    EXPECT_EQ(cEditorHost::createWhenEnabled(), nullptr);
    settings.setBool(cEditorHost::kSettingsSection, cEditorHost::kSettingsKey, true);
    EXPECT_NE(cEditorHost::createWhenEnabled(), nullptr);
}

TEST_F(Host, F12SwitchesTheEditorOnItsDownEdge)
{
    startWithoutEditor();
    cEditorHost host;
    EXPECT_FALSE(host.update(0.1f));
    EXPECT_EQ(host.getEditor(), nullptr) << "nothing is built before the key";

    setKey(true);
    EXPECT_TRUE(host.update(0.1f)) << "on: the mission's frame is skipped";
    ASSERT_NE(host.getEditor(), nullptr);
    host.getEditor()->zoomBy(2);
    const float zoomed = m_camera->getZoom();
    EXPECT_TRUE(host.update(0.1f)) << "a held key switches once";
    EXPECT_FLOAT_EQ(m_camera->getZoom(), zoomed);

    setKey(false);
    EXPECT_TRUE(host.update(0.1f));
    setKey(true);
    EXPECT_FALSE(host.update(0.1f)) << "the next press switches it off";
    EXPECT_NEAR(m_camera->getZoom(), 1.0f, 1e-5f) << "the editor's own zoom steps are undone";
    EXPECT_FALSE(host.isEditing());
}

TEST_F(Host, NoCameraNoEditor)
{
    cEditorHost host;
    setKey(true);
    EXPECT_FALSE(host.update(0.1f)) << "without a mission the key does nothing";
    EXPECT_EQ(host.getEditor(), nullptr);
}

} // namespace
