#pragma once
// The level editor over a loaded mission: the mission fixture's world, game
// state and game object, a camera, the editor's menu description, and the
// pointer snapshot over a fake input.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "editor/editor.h"
#include "game/mission_fixture.h"
#include "game/panzoom.h"

namespace editortest {

using Engine::cVector2;

/** One button description shared by every editor button: a 40 x 40 cell frame. */
inline const char* const kMenu = R"(<menu>
  <info_world_name position="0,0"/>
  <btninternalleditor><button><out texture="game/cells.raw" rect="0,0,40,40" position="0,0"/></button></btninternalleditor>
</menu>)";

/** A path entry with its points. */
inline std::string pathEntry(const std::string& attributes, std::initializer_list<const char*> points)
{
    std::string text = "<path " + attributes + ">";
    for (const char* point : points)
        text += std::string("<point point=\"") + point + "\"/>";
    return text + "</path>";
}

/**
 * Main paths 1 (five points) and 0 (three points), satellite 4 of path 1 and
 * an orphan satellite, a bridge without points, two overlapping crossroads,
 * three object places over two prototypes, and the mask file.
 */
inline std::string editorLevel(int backgroundWidth = 1024)
{
    return "<level><mission lives=\"12\"><background mask=\"game/level.mask\">"
           "<background rect=\"0,0," + std::to_string(backgroundWidth) + ",768\"/>"
           "<base><ruins rect=\"0,0,8,8\"/><box rect=\"0,0,8,8\"/></base><pathes>"
           + pathEntry("id=\"1\"", {"200 100", "400 100", "600 100", "800 100", "900 150"})
           + pathEntry("id=\"0\"", {"200 500", "400 500", "600 500"})
           + "</pathes><satellite_pathes>"
           + pathEntry("id=\"4\" satellite_of=\"1\"", {"200 120", "400 200", "600 200", "800 120"})
           + pathEntry("id=\"6\"", {"1 1", "2 2"})
           + "</satellite_pathes>"
             "<bridges><bridge texture=\"game/cells.raw\" rect=\"0,0,60,40\" position=\"500,300\"/></bridges>"
             "<crossroads><crossroad position=\"300 600\" radius=\"50\"/><crossroad position=\"320 600\" radius=\"50\"/></crossroads>"
             "<objectslist><o texture=\"game/cells.raw\" rect=\"0,0,30,30\"/><o texture=\"game/cells.raw\" rect=\"0,0,20,20\"/></objectslist>"
             "<objects><object id=\"7\" position=\"150 650\"/><object id=\"0\" position=\"700 650\"/><object id=\"2\" position=\"900 650\"/></objects>"
             "</background><waves><wave><enemies/></wave></waves></mission></level>";
}

class EditorHost : public missiontest::MissionFiles {
protected:
    void SetUp() override
    {
        MissionFiles::SetUp();
        writeData("game/in_game_menu.xml", kMenu);
        clearPointerCache();
        setPointerInputEnabled(true);
    }
    void TearDown() override
    {
        m_editor.reset();
        if (m_game)
            m_game->m_panZoom = nullptr;
        m_camera.reset();
        clearPointerCache();
        MissionFiles::TearDown();
    }

    /** The mission loaded, a camera at zoom 1 on it and the editor switched on. */
    cEditor& open(const std::string& levelText = editorLevel())
    {
        m_editor.reset();
        cWorld& world = startMission(levelText);
        m_camera = std::make_unique<cPanZoom>(&world, 8.0f, 1.0f);
        m_game->m_panZoom = m_camera.get();
        updatePointerSnapshot();
        m_editor = std::make_unique<cEditor>();
        m_editor->setActive(true);
        return *m_editor;
    }

    /** One editor frame with the pointer down at the point, or released. */
    void frame(bool down, cVector2 at = cVector2())
    {
        m_input.down = down;
        if (down)
            m_input.position = at;
        updatePointerSnapshot();
        m_editor->update(1.0f / 60.0f);
    }
    /** Press and release at the point. */
    void click(cVector2 at)
    {
        frame(true, at);
        frame(false, at);
    }
    /** Press at from, hold while moving to to, release there. */
    void drag(cVector2 from, cVector2 to)
    {
        frame(true, from);
        frame(true, to);
        frame(false, to);
    }
    /** The editor's own buttons (all in the left column). */
    void nextMode() { click({5.0f, 125.0f}); }
    void saveAll()
    {
        frame(false);
        click({5.0f, 295.0f});
    }
    void undoButton() { click({5.0f, 55.0f}); }

    template <class T>
    T& mode(int index)
    {
        return *dynamic_cast<T*>(m_editor->getMode(index));
    }

    cFakeInput m_input;
    std::unique_ptr<cPanZoom> m_camera;
    std::unique_ptr<cEditor> m_editor;
};

} // namespace editortest
