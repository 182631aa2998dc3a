#include "logic/mainwindow.h"

#include "constants.h"
#include "desktop.h"
#include "engine.h"
#include "graphics.h"
#include "input/cinput.h"
#include "logic.h"
#include "platform/vkeys.h"
#include "settings.h"
#include "sound/soundmanager.h"

// The input service and the sound manager are told here; each call goes
// only to a service whose instance is set.

namespace Engine {

namespace {

using Platform::Message;
using Platform::MessageType;

cInput* input() { return static_cast<cInput*>(iInput::s_instance); }

void resumeSound()
{
    if (cSoundManager* sound = cSoundManager::s_instance)
        sound->setPaused(false);
}

void activate()
{
    if (cInput* in = input())
        in->acquireDevices();
    if (iLogic* logic = iLogic::s_instance) {
        logic->setPaused(false);
        resumeSound();
        logic->setSuspended(false);
    }
}

void deactivate()
{
    if (cInput* in = input())
        in->unacquireDevices();
    if (iLogic* logic = iLogic::s_instance) {
        logic->setPaused(true);
        cSoundManager* sound = cSoundManager::s_instance;
        if (sound != nullptr && !logic->runsInBackground())
            sound->setPaused(true);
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
        if (cInput* in = input(); in != nullptr && !Platform::isMinimised(window))
            in->acquireDevices();
        if (iLogic* logic = iLogic::s_instance)
            logic->setPaused(false);
        resumeSound();
    } else {
        deactivate();
    }
    return Platform::defWindowProc(window, message);
}

// The maximise box switches to full screen, unless only windows are allowed.
void maximiseToFullscreen()
{
    iSettings* settings = iSettings::s_instance;
    iGraphics* graphics = iGraphics::s_instance;
    if (settings == nullptr || graphics == nullptr)
        return;
    bool onlyWindowed = false;
    if (iConstants* constants = iConstants::s_instance)
        constants->getBool("graphics", "only_windowed", onlyWindowed, false);
    bool fullscreen = false;
    settings->getBool("graphics", "fullscreen", fullscreen);
    if (onlyWindowed || fullscreen)
        return;
    settings->setBool("graphics", "fullscreen", true);
    graphics->requestWindowUpdate(true);
}

intptr_t onSysCommand(Platform::WindowHandle window, const Message& message)
{
    switch (message.param) {
    case Platform::sysKeyMenu:
        return 0;
    case Platform::sysRestore:
        setSuspended(false);
        resumeSound();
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
        resumeSound();
        maximiseToFullscreen();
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
        if (iInput* in = iInput::s_instance)
            in->queueRawKey(message.param);
        return 0;
    case MessageType::Char:
        if (iInput* in = iInput::s_instance)
            in->queueChar(static_cast<uint16_t>(message.param));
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
