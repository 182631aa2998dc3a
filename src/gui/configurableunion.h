#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Complete types: callers hand both over as owning pointers.
#include "gui/guifactory.h"
#include "gui/union.h"
#include "gui/commandhandler.h"

/**
 * A union whose children come from an exchangeable factory and whose clicks
 * go to a command handler: the handler gets the tag of each clicked child and
 * a refresh every frame. Its update reports the union's own id when a child
 * was clicked, so that a parent sees the whole group as one clickable widget.
 */
class cConfigurableGuiUnion : public guiUnion {
public:
    /** Takes both; a null factory means the standard one. The handler is bound to this union. */
    cConfigurableGuiUnion(std::int32_t id, std::unique_ptr<cCommandHandler> handler, std::unique_ptr<cGuiFactoryForUnion> factory);
    /** Deletes the handler, then the factory, then the children. */
    ~cConfigurableGuiUnion() override;

    std::int32_t update(float dt) override;
    /** The factory's widget for the type name, with the next child id. */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

    cCommandHandler* getCommandHandler() { return m_commandHandler.get(); }
    const cCommandHandler* getCommandHandler() const { return m_commandHandler.get(); }
    /**
     * Takes the handler, deleting the previous one unless it is the same, and
     * binds it: a handler whose button is not this union is given it.
     */
    virtual void setCommandHandler(std::unique_ptr<cCommandHandler> handler);

    cGuiFactoryForUnion& getFactory() const { return *m_factory; }

private:
    void bindCommandHandler();

    // Declared in this order so that the handler goes before the factory.
    std::unique_ptr<cGuiFactoryForUnion> m_factory;
    std::unique_ptr<cCommandHandler> m_commandHandler;
};
