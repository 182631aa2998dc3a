#pragma once

#include <cstdint>
#include <memory>

class cEditor;

/**
 * The maintainers' way into the level editor: on a mission screen, F12
 * switches the editor on and off. Players never meet it: the host exists only
 * when the user's settings hold level_editor="1" in their "developer"
 * section. While the editor is on, the mission stands still and the pointer
 * is the editor's.
 */
class cEditorHost {
public:
    static constexpr const char* kSettingsSection = "developer";
    static constexpr const char* kSettingsKey = "level_editor";
    /** F12 in the input service's key codes. */
    static constexpr std::uint32_t kToggleKey = 0x58;

    /** A host when the settings switch it on, else none. */
    static std::unique_ptr<cEditorHost> createWhenEnabled();

    cEditorHost();
    ~cEditorHost();

    /**
     * Follows the key, then runs the editor when it is on. True while the
     * editor is on: the mission's own frame is skipped.
     */
    bool update(float dt);
    /** Draws the editor over the mission's screen when it is on. */
    void draw();
    /** Switches the editor, creating it on the first switch on. */
    void toggle();

    bool isEditing() const;
    cEditor* getEditor() const { return m_editor.get(); }

    cEditorHost(const cEditorHost&) = delete;
    cEditorHost& operator=(const cEditorHost&) = delete;

private:
    std::unique_ptr<cEditor> m_editor;
    bool m_keyDown = false;
};
