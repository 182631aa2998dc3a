#include "logic/mainwindow.h"

#include "desktop.h"
#include "engine.h"
#include "logic.h"
#include "platform/vkeys.h"

// The input service (acquire, release, queued characters and raw keys) and
// the sound manager (pause) are told here once they exist; each call goes
// only to a service whose instance is set.

namespace Engine {

namespace {

using Platform::Message;
using Platform::MessageType;

void activate()
{
    // input: acquire devices
    if (iLogic* logic = iLogic::s_instance) {
        logic->setPaused(false);
        // sound: resume
        logic->setSuspended(false);
    }
}

void deactivate()
{
    // input: release devices
    if (iLogic* logic = iLogic::s_instance) {
        logic->setPaused(true);
        // sound: pause, unless the logic runs in the background
    }
}

void setSuspended(bool suspended)
{
    if (iLogic* logic = iLogic::s_instance)
        logic->setSuspended(suspended);
}

intptr_t onActivate(Platform::WindowHandle window, const Message& message)
{
    switch (message.param) {
    case Platform::activateActive:
    case Platform::activateClick:
        activate();
        break;
    case Platform::activateInactive:
    case Platform::activateInactiveMinimised:
        deactivate();
        break;
    default:
        break;
    }
    return Platform::defWindowProc(window, message);
}

intptr_t onActivateApp(Platform::WindowHandle window, const Message& message)
{
    if (message.param == 1) {
        setSuspended(false);
        // input: acquire devices unless the window is minimised
        if (iLogic* logic = iLogic::s_instance)
            logic->setPaused(false);
        // sound: resume
    } else {
        deactivate();
    }
    return Platform::defWindowProc(window, message);
}

intptr_t onSysCommand(Platform::WindowHandle window, const Message& message)
{
    switch (message.param) {
    case Platform::sysKeyMenu:
        return 0;
    case Platform::sysRestore:
        setSuspended(false);
        // sound: resume
        break;
    case Platform::sysMinimise:
        setSuspended(true);
        break;
    case Platform::sysMaximise:
        if (Platform::isMinimised(window)) {
            Message restore = message;
            restore.param = Platform::sysRestore;
            Platform::sendMessage(window, restore);
        }
        setSuspended(false);
        // sound: resume. The maximise box switches to full screen through the
        // settings and the renderer once both exist.
        break;
    default:
        break;
    }
    return Platform::defWindowProc(window, message);
}

} // namespace

intptr_t mainWindowProc(Platform::WindowHandle window, const Message& message)
{
    switch (message.type) {
    case MessageType::Destroy:
        Platform::postQuit(0);
        return 0;
    case MessageType::Activate:
        return onActivate(window, message);
    case MessageType::ActivateApp:
        return onActivateApp(window, message);
    case MessageType::MouseMove:
        return 0;
    case MessageType::KeyDown:
        // input: queue the raw key (message.param)
        return 0;
    case MessageType::Char:
        // input: queue the character (message.param)
        return 0;
    case MessageType::Close:
        // The game decides: it asks for confirmation and posts quit itself.
        onCloseRequest();
        return 0;
    case MessageType::SysKeyDown:
        if (message.param == Platform::vkReturn && iEngine::s_instance != nullptr)
            iEngine::s_instance->applyVideoMode();
        return Platform::defWindowProc(window, message);
    case MessageType::SysCommand:
        return onSysCommand(window, message);
    default:
        return Platform::defWindowProc(window, message);
    }
}

} // namespace Engine

// A program that links the engine without a game (the engine's own tests and
// tools) gets this default: closing the window quits. The game's definition
// replaces it.
__attribute__((weak)) void onCloseRequest()
{
    Engine::postQuit();
}
