#pragma once

#include <vector>

class cTemplateDialog;

/**
 * The stack of the dialogs open above the current screen, as groups of
 * dialogs, bottom first. Only the last dialog of the top group is updated,
 * so an open dialog takes the input and holds the screen below it still;
 * every open dialog is drawn, bottom up, except those below the topmost
 * full-screen one. The manager never owns a dialog.
 *
 * The bottom group starts with one null entry, so that a top group exists
 * even when nothing is open. Operations that empty the top group or remove
 * the bottom one leave a stack in which a missing group or entry means that
 * no dialog is open.
 */
class cDialogsManager {
public:
    cDialogsManager();
    virtual ~cDialogsManager();

    /** Opens the dialog in a new top group and activates it; an open dialog is only raised. Null is ignored. */
    void pushDialog(cTemplateDialog* dialog);
    /** When the top group holds the dialog, deactivates every dialog of it and drops the group. */
    void removeDialog(cTemplateDialog* dialog);
    /** Updates the topmost dialog; false when there is none. */
    bool update(float dt);
    /** Renders the open dialogs from the bottom up (below a full-screen dialog, none). */
    void draw();
    bool isFullscreen() const { return m_fullscreen; }

    /** Appends the dialog to the top group and activates it; one already there is only raised. */
    void addDialog(cTemplateDialog* dialog);
    /** Takes the dialog out of the top group and deactivates it. */
    void closeDialog(cTemplateDialog* dialog);
    /** Moves a dialog of the top group (not its first) to the end of it; false when it is not in the top group. */
    bool raiseDialog(cTemplateDialog* dialog);
    bool isOpen(const cTemplateDialog* dialog) const;
    bool isInTopGroup(const cTemplateDialog* dialog) const;
    /** The number of groups, the bottom one included. */
    unsigned getGroupCount() const { return static_cast<unsigned>(m_groups.size()); }
    /** Drops the top group without touching its dialogs. */
    void popGroup();
    /** True while some open dialog is full screen. */
    void updateFullscreen();
    /** A dialog being deleted: every entry of it goes, and a group left empty by that goes too. */
    void forgetDialog(const cTemplateDialog* dialog);

    const std::vector<std::vector<cTemplateDialog*>>& getGroups() const { return m_groups; }

private:
    using Group = std::vector<cTemplateDialog*>;

    Group* topGroup() { return m_groups.empty() ? nullptr : &m_groups.back(); }
    const Group* topGroup() const { return m_groups.empty() ? nullptr : &m_groups.back(); }
    void drawFromTopmostFullscreen();

    std::vector<Group> m_groups;
    bool m_fullscreen = false;

public:
    cDialogsManager(const cDialogsManager&) = delete;
    cDialogsManager& operator=(const cDialogsManager&) = delete;
};

/** The game's dialogs manager; null until the start-up creates it. */
extern cDialogsManager* g_dialogsManager;
