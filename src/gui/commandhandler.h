#pragma once

#include <string>

class cConfigurableGuiUnion;

/**
 * The behaviour behind one configurable widget group: the group hands it the
 * tag of each clicked child and asks it to refresh its view every frame. The
 * group owns its handler.
 */
class cCommandHandler {
public:
    cCommandHandler() = default;
    virtual ~cCommandHandler() = default;

    /** Called every frame by the owning group; nothing here. */
    virtual void refreshView(float dt);
    /** The tag of the clicked child. */
    virtual void execute(const std::string& command) = 0;
    /**
     * Stores the group. Unless the group already has this handler registered
     * (`registered`, or the group's handler is this one), the handler makes
     * itself the group's handler, which then owns it.
     */
    virtual void setButton(cConfigurableGuiUnion* button, bool registered);
    virtual cConfigurableGuiUnion* getButton() const { return m_button; }

protected:
    /** The owning group; not owned. */
    cConfigurableGuiUnion* m_button = nullptr;

public:
    cCommandHandler(const cCommandHandler&) = delete;
    cCommandHandler& operator=(const cCommandHandler&) = delete;
};
