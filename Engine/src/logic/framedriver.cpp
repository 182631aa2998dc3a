/*
 * Drives one engine frame in a fixed order: transport, pointer, timer and input, view steps,
 * rendering, sound, the update handler, then deferred frees and a trace flush. cLogic keeps its
 * key handlers registered on the input service for its lifetime. It times each frame's update and
 * render parts in milliseconds. A suspended frame runs only the transport, frees and flush unless
 * it runs in the background.
 */
#include "logic/framedriver.h"

#include "desktop.h"
#include "engine.h"
#include "graphics.h"
#include "input.h"
#include "net/socktransition.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "rect.h"
#include "sound/soundmanager.h"
#include "timer.h"
#include "trace.h"
#include "ui/control.h"
#include "ui/scavenger.h"
#include "ui/view.h"

namespace Engine {

namespace {

// Defaults to the scavenger's free; a null hook turns deferred frees off.
DeferredFreeHook g_deferredFree = &cScavenger::free;

void freeDeferred()
{
    if (g_deferredFree != nullptr)
        g_deferredFree();
}

// Tick milliseconds as float, so frame durations subtract directly.
float stamp() { return static_cast<float>(Platform::tickCountMs()); }

// Alt presses and releases are taken so that they reach nothing else; Print
// Screen asks the renderer for a screenshot, which it does not take.
bool onAltPressed(void*) { return true; }
bool onAltReleased(void*) { return true; }
bool onPrintScreen(void*)
{
    if (iGraphics* graphics = iGraphics::s_instance)
        graphics->saveScreenshot(L"screenshot.jpg", rectFromPointSize(cPoint{0, 0}, 0, 0));
    return true;
}

struct cLogicKey {
    uint32_t code;
    iInput::KeyHandler handler;
};

// Each entry is registered with a null instance, so the destructor's removal matches on code and
// function alone.
constexpr cLogicKey kLogicKeys[] = {
    {kInputKeyPressed + 0x38, &onAltPressed}, {kInputKeyPressed + 0xB8, &onAltPressed},
    {kInputKeyReleased + 0x38, &onAltReleased}, {kInputKeyReleased + 0xB8, &onAltReleased},
    {kInputKeyReleased + 0xB7, &onPrintScreen},
};

} // namespace

void setDeferredFreeHook(DeferredFreeHook hook) { g_deferredFree = hook; }
DeferredFreeHook getDeferredFreeHook() { return g_deferredFree; }

cLogic::cLogic()
{
    // With no input service at construction nothing is registered.
    if (iInput* input = iInput::s_instance) {
        for (const cLogicKey& key : kLogicKeys)
            input->addKeyHandler(key.code, key.handler, nullptr);
    }
}

cLogic::~cLogic()
{
    if (iInput* input = iInput::s_instance) {
        for (const cLogicKey& key : kLogicKeys)
            input->removeKeyHandler(key.code, key.handler, nullptr);
    }
}

void cLogic::setPaused(bool paused)
{
    // The handler runs before m_paused changes, so it can still read the old state.
    if (m_pause_handler != nullptr)
        m_pause_handler(paused);
    m_paused = paused;
}

void cLogic::updatePointer()
{
    int32_t x = 0;
    int32_t y = 0;
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    iGraphics* graphics = iGraphics::s_instance;
    if (graphics != nullptr)
        graphics->getWindowRect(rect);
    getCursorClientPosition(x, y);
    // The pointer is made relative to the rect's first two values and then mapped to virtual
    // space; e.g. x = 110 with rect[0] = 10 gives 100 before mapping.
    m_mouse[0] = static_cast<float>(x) - rect[0];
    m_mouse[1] = static_cast<float>(y) - rect[1];
    if (graphics != nullptr) {
        cVector2 point;
        graphics->screenToVirtual(cVector2(m_mouse[0], m_mouse[1]), point);
        m_mouse[0] = point.x;
        m_mouse[1] = point.y;
    }
}

void cLogic::updateRate()
{
    const iTime* timer = iTime::s_instance;
    if (timer == nullptr)
        return;
    const float now = timer->getTime();
    // E.g. 12 frames over 0.25 time units gives a rate of 48.
    if (now - m_last_rate_time > 0.2f) {
        m_update_rate = static_cast<float>(m_frame_counter) / (now - m_last_rate_time);
        m_last_rate_time = now;
        m_frame_counter = 0;
    }
}

void cLogic::update()
{
    const float start = stamp();
    if (cSockTransition* transport = cSockTransition::s_instance)
        transport->update(iTime::s_instance != nullptr ? iTime::s_instance->getDeltaTime() : 0.0f);

    if (m_suspended) {
        freeDeferred();
        flushTrace();
        if (!m_run_in_background)
            return;
    }

    updatePointer();
    if (iTime::s_instance != nullptr)
        iTime::s_instance->update();
    if (iInput::s_instance != nullptr)
        iInput::s_instance->update();

    // Running in the background overrides the pause.
    if (!m_paused || m_run_in_background) {
        ++m_frame_counter;
        stepViews();
        if (m_views_updated_handler != nullptr)
            m_views_updated_handler();
    }
    updateRate();

    const float updated = stamp();
    m_update_time = updated - start;
    render();
    const float rendered = stamp();
    m_render_time = rendered - updated;

    if (cSoundManager* sound = cSoundManager::s_instance)
        sound->update(iTime::s_instance != nullptr ? iTime::s_instance->getDeltaTime() : 0.0f);

    if (m_update_handler != nullptr)
        m_update_handler(iTime::s_instance != nullptr ? iTime::s_instance->getDeltaTime() : 0.0f);
    freeDeferred();
    // Chatter of the whole frame in one write.
    flushTrace();
    // Time spent after rendering, on sound, handlers, frees and flush, counts as update time.
    m_update_time += stamp() - rendered;
}

void cLogic::render()
{
    // A screen that is loading shows a picture that stands still: drawn once,
    // it needs no more frames until loading ends. On a software renderer a
    // frame's present costs more than a loading step.
    const bool loading = iTime::s_instance != nullptr && iTime::s_instance->isLoading();
    const bool drawnAlready = loading && m_drew_loading_frame;
    // The first loading frame draws; later ones skip until loading ends.
    m_drew_loading_frame = loading;
    if (drawnAlready)
        return;
    // A render handler takes over drawing, and its frame is presented every time, regardless of
    // the timer's render flag.
    if (m_render_handler != nullptr) {
        m_render_handler();
        if (iGraphics::s_instance != nullptr)
            iGraphics::s_instance->present();
        return;
    }
    // Without a render handler the engine draws its own frame, with the view
    // tree's shown controls, at the timer's render rate.
    if (iTime::s_instance == nullptr || !iTime::s_instance->takeRenderFlag())
        return;
    if (iGraphics* graphics = iGraphics::s_instance) {
        graphics->restoreDevice();
        cControl::forEachView(&cControl::draw);
        graphics->render();
    }
}

void cLogic::quit()
{
    if (iEngine::s_instance == nullptr)
        return;
    // Quitting goes through the window's close message rather than ending the loop directly.
    Platform::Message close;
    close.type = Platform::MessageType::Close;
    Platform::sendMessage(iEngine::s_instance->getWindowHandle(), close);
}

} // namespace Engine
