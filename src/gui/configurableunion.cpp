/*
 * Runs a union that builds its children through its factory and reports each clicked child's tag
 * to its command handler. setCommandHandler and bindCommandHandler keep the union and the handler
 * pointing at each other, with the union owning the handler.
 */
#include "gui/configurableunion.h"

#include "gui/guifactory.h"
#include "gui/commandhandler.h"

#include "safeguards.h"

cConfigurableGuiUnion::cConfigurableGuiUnion(std::int32_t id, std::unique_ptr<cCommandHandler> handler,
                                             std::unique_ptr<cGuiFactoryForUnion> factory)
    : guiUnion(id), m_factory(factory ? std::move(factory) : std::make_unique<cGuiFactoryForUnion>()),
      m_commandHandler(std::move(handler))
{
    bindCommandHandler();
}

cConfigurableGuiUnion::~cConfigurableGuiUnion() = default;

std::int32_t cConfigurableGuiUnion::update(float dt)
{
    const std::int32_t clicked = guiUnion::update(dt);
    if (m_commandHandler) {
        // A nonzero result is read as the clicked child's id and is turned into that child's name
        // for the handler.
        if (clicked != 0)
            m_commandHandler->execute(getChildName(clicked));
        // A command may have taken the handler away.
        if (m_commandHandler)
            m_commandHandler->refreshView(dt);
    }
    return clicked != 0 ? m_id : 0;
}

guiObject* cConfigurableGuiUnion::createChild(const Engine::iXML* node, const std::string& typeName)
{
    return m_factory->create(getNextChildId(), node, typeName);
}

void cConfigurableGuiUnion::setCommandHandler(std::unique_ptr<cCommandHandler> handler)
{
    if (handler.get() == m_commandHandler.get())
        (void)handler.release(); // already owned: one owner only
    else
        m_commandHandler = std::move(handler);
    bindCommandHandler();
}

void cConfigurableGuiUnion::bindCommandHandler()
{
    // Passing true keeps the handler from handing itself back, and the check skips a handler that
    // is already bound.
    if (m_commandHandler && m_commandHandler->getButton() != this)
        m_commandHandler->setButton(this, true);
}
