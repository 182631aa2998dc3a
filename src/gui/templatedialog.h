#pragma once

#include <cstdint>

#include "gui/object.h"

namespace Engine {
class iXML;
}

/**
 * Base of the game's container dialogs: a widget that opens and closes
 * itself through the game's dialogs manager, which then gives it the frame's
 * input and draws it above the current screen. A new dialog is hidden and
 * disabled. A dialog marked "fullscreen" hides the screen and every dialog
 * below it while it is open.
 *
 * Deleting a dialog takes it out of the dialogs manager, so a dialog that was
 * never closed cannot be updated or drawn after it is gone.
 */
class cTemplateDialog : public guiObject {
public:
    cTemplateDialog();
    ~cTemplateDialog() override;

    void render() override {}
    std::int32_t update(float dt) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

    /** Reads "fullscreen" (integer, non-zero true); absent keeps the flag. */
    virtual void load(const Engine::iXML& node);
    /** Shows and enables, or hides and disables, the dialog. */
    virtual void setActive(bool active);
    /** Pushes the dialog on the dialogs manager, then activates it. */
    virtual void open();
    /** Removes the dialog from the dialogs manager, then deactivates it. */
    virtual void close();

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }

protected:
    Engine::cVector2 m_position;
    bool m_fullscreen = false;
};
