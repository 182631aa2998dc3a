/*
 * Gives handlers a no-op refresh and binds a handler to a group, storing the group before handing
 * over ownership so the group's rebind stops there.
 */
#include "gui/commandhandler.h"

#include <memory>

#include "gui/configurableunion.h"

#include "safeguards.h"

void cCommandHandler::refreshView(float dt) { (void)dt; }

void cCommandHandler::setButton(cConfigurableGuiUnion* button, bool registered)
{
    m_button = button;
    if (!registered && button != nullptr && button->getCommandHandler() != this)
        button->setCommandHandler(std::unique_ptr<cCommandHandler>(this));
}
