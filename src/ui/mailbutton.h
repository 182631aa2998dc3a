#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"

/**
 * The subscribe button: an extended button that also keeps the name of the
 * message file its "message" child gives. A click is reported like any
 * button's; nothing else reads the file name.
 */
class cMailButton : public guiButtonEx {
public:
    cMailButton(std::int32_t id, const Engine::iXML& node);
    /** The parent's child of that name; a missing child leaves an unloaded button. */
    cMailButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cMailButton() override;

    bool onMouseButton(bool down) override;
    /** Reads only the message file: the base constructors have loaded the button itself. */
    void load(const Engine::iXML& node) override;

    const std::string& getMessageFile() const { return m_messageFile; }

private:
    std::string m_messageFile;
};

/**
 * Hands a finished mail action to the application's result handler as
 * result type 2: "subscribe" 1, "tellafriend" 2, "support" 3; any other
 * name does nothing.
 */
void dispatchMailResult(const std::string& action);
