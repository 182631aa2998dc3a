/*
 * Builds a button that also remembers the "message_file" value of its "message" child. It also
 * maps a finished mail action name to a result code for the application's result handler.
 */
#include "ui/mailbutton.h"

#include "app/gamestate.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

cMailButton::cMailButton(std::int32_t id, const Engine::iXML& node) : guiButtonEx(id, node) { load(node); }

cMailButton::cMailButton(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiButtonEx(id, parent, child)
{
    Engine::iXML* node = nullptr;
    // A missing child skips load, so the message file name stays empty.
    if (parent != nullptr && parent->getChild(child.c_str(), node) && node != nullptr)
        load(*node);
}

cMailButton::~cMailButton() = default;

bool cMailButton::onMouseButton(bool down) { return guiButtonEx::onMouseButton(down); }

void cMailButton::load(const Engine::iXML& node)
{
    Engine::iXML* message = nullptr;
    // Without a "message" child the stored file name is left as it was.
    if (node.getChild("message", message) && message != nullptr)
        gfxReadString(*message, L"message_file", m_messageFile);
}

void dispatchMailResult(const std::string& action)
{
    constexpr int kMailResult = 2;
    if (action == "subscribe")
        handleDialogResult(kMailResult, 1);
    else if (action == "tellafriend")
        handleDialogResult(kMailResult, 2);
    else if (action == "support")
        handleDialogResult(kMailResult, 3);
}
