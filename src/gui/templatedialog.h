#pragma once

#include <cstdint>

#include "gui/union.h"

namespace Engine {
class iXML;
}

/**
 * Base of the game's container dialogs: a union that opens and closes itself
 * through the game's dialogs manager, which then gives it the frame's input
 * and draws it above the current screen. A new dialog is hidden and
 * disabled. A dialog marked "fullscreen" hides the screen and every dialog
 * below it while it is open.
 *
 * Deleting a dialog takes it out of the dialogs manager, so a dialog that was
 * never closed cannot be updated or drawn after it is gone.
 */
class cTemplateDialog : public guiUnion {
public:
    cTemplateDialog();
    ~cTemplateDialog() override;

    void render() override;
    std::int32_t update(float dt) override;
    /** The union's load, then "fullscreen" (integer, non-zero true; absent keeps the flag). */
    void load(const Engine::iXML* node) override;
    /** Shows and enables, or hides and disables, the dialog and its children. */
    void setActive(bool active) override;
    /** Pushes the dialog on the dialogs manager, then activates it. */
    virtual void open();
    /** Removes the dialog from the dialogs manager, then deactivates it. */
    virtual void close();

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }

protected:
    bool m_fullscreen = false;
};
