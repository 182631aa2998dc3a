/*
 * Queues numbered hints and shows them one at a time in a speech bubble. The constructor reads the
 * timeout and the bubble, then each hint's text, width, position and delta, along with its
 * dismissed flag from the profile. Callers add requests through show, showSideways or showFirst.
 * update pops the front request when nothing is up; while a hint is up, it waits for both the
 * timeout and a player action, and then dismiss records the hint as shown in the profile. render
 * drops everything when the screen size has changed.
 */
#include "ui/tooltip.h"

#include <algorithm>

#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "input.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "gui/countdown.h"
#include "ui/tooltipback.h"
#include "xml.h"

#include "safeguards.h"

cToolTip* g_toolTip = nullptr;

namespace {

// The bubble's id within the tooltip's own widget manager.
constexpr std::int32_t kBubbleId = 1;

// The profile key of hint id's dismissed flag.
std::string shownKey(std::int32_t id) { return formatProfileKey1(kKeyIsTipShown, id); }

} // namespace

cToolTip::cToolTip() : m_manager(std::make_unique<guiManager>()), m_timer(std::make_unique<cCountDown>(0.0f))
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        return;
    float timeout = 0.0f;
    gfxReadFloat(*document, L"required_timeout", timeout);
    m_timer->setDuration(timeout);
    m_back = new cToolTipBack(kBubbleId, document, "background");
    m_manager->addObject(m_back);
    Engine::iXML* tips = nullptr;
    if (document->getChild("tips", tips) && tips != nullptr) {
        Engine::iXML* entry = nullptr;
        // A hint's id is its index in m_hints; the loop ends at the first index getChildAt
        // refuses.
        for (std::size_t i = 0; tips->getChildAt(i, entry); ++i) {
            if (entry == nullptr)
                continue;
            sHint hint;
            hint.shown = Engine::cProfile::getInt(shownKey(static_cast<std::int32_t>(i)), 0) != 0;
            hint.text = gfxAttribute(*entry, L"text");
            gfxReadFloat(*entry, L"width", hint.width);
            gfxReadVector(*entry, L"position", hint.position);
            gfxReadVector(*entry, L"delta", hint.delta);
            m_hints.push_back(std::move(hint));
        }
    }
    resources->releaseResource(kFileName);
}

cToolTip::~cToolTip() = default;

// A negative id is refused like one past the end: both would index outside the hints.
bool cToolTip::isKnown(const std::int32_t* id) const { return id != nullptr && *id >= 0 && static_cast<std::size_t>(*id) < m_hints.size(); }

bool cToolTip::isQueued(std::int32_t id) const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [id](const sRequest& r) { return r.id == id; });
}

void cToolTip::enqueue(std::int32_t id, const Engine::cVector2& point, bool sideways, bool modal)
{
    // A hint that is already waiting is not queued twice, and its first request keeps its point
    // and modality.
    if (isQueued(id))
        return;
    m_queue.push_back({id, point, static_cast<std::uint8_t>(sideways ? 1 : 0), static_cast<std::uint8_t>(modal ? 1 : 0)});
}

void cToolTip::show(const std::int32_t* id, const Engine::cVector2* point, bool modal, bool force)
{
    // force overrides only the dismissed flag; an id that is already queued is still refused by
    // enqueue.
    if (!isKnown(id) || point == nullptr || (m_hints[static_cast<std::size_t>(*id)].shown && !force))
        return;
    enqueue(*id, *point, false, modal);
}

void cToolTip::showAtTipPosition(const std::int32_t* id, bool modal, bool force)
{
    if (isKnown(id))
        show(id, &m_hints[static_cast<std::size_t>(*id)].position, modal, force);
}

void cToolTip::showSideways(const std::int32_t* id, const Engine::cVector2* point, bool modal)
{
    // There is no dismissed check here, so a sideways hint comes up even after a dismissal, but
    // never twice in the queue.
    if (!isKnown(id) || point == nullptr)
        return;
    enqueue(*id, *point, true, modal);
}

void cToolTip::showFirst(const std::int32_t* id, const Engine::cVector2* point, bool modal, bool sideways)
{
    if (!isKnown(id) || point == nullptr || (m_visible && m_current.id == *id))
        return;
    // Earlier requests for the hint are dropped so that it appears only once, at the front.
    std::erase_if(m_queue, [id](const sRequest& r) { return r.id == *id; });
    if (m_visible) {
        // The hint that is up goes back to the front without being marked dismissed, and the new
        // request goes ahead of it: with A up and B waiting, showFirst(C) gives C, A, B.
        m_queue.push_front(m_current);
        m_visible = false;
    }
    m_queue.push_front({*id, *point, static_cast<std::uint8_t>(sideways ? 1 : 0), static_cast<std::uint8_t>(modal ? 1 : 0)});
}

void cToolTip::hide() { m_queue.clear(); }

void cToolTip::hideTip(const std::int32_t* id)
{
    if (id == nullptr)
        return;
    // Removes only the first waiting request with this id.
    const auto it = std::find_if(m_queue.begin(), m_queue.end(), [id](const sRequest& r) { return r.id == *id; });
    if (it != m_queue.end())
        m_queue.erase(it);
    // The bubble's tip id tells which hint is up; the dismissal itself happens on the next update.
    if (m_visible && m_back != nullptr && m_back->getTipId() == *id)
        m_dismissRequested = true;
}

bool cToolTip::isTipShown(std::int32_t id) const { return isKnown(&id) && m_hints[static_cast<std::size_t>(id)].shown; }

void cToolTip::loadShownFlags()
{
    for (std::size_t i = 0; i < m_hints.size(); ++i)
        m_hints[i].shown = Engine::cProfile::getInt(shownKey(static_cast<std::int32_t>(i)), 0) != 0;
}

void cToolTip::dismiss()
{
    // -1 fails isKnown, so without a bubble only the flags are cleared.
    const std::int32_t id = m_back != nullptr ? m_back->getTipId() : -1;
    if (isKnown(&id)) {
        m_hints[static_cast<std::size_t>(id)].shown = true;
        Engine::cProfile::setInt(shownKey(id), 1);
    }
    m_visible = false;
    m_dismissRequested = false;
}

void cToolTip::showNext()
{
    // Runs only with a non-empty queue, whose ids were checked by isKnown when they were queued.
    const sRequest request = m_queue.front();
    m_queue.pop_front();
    m_current = request;
    m_modal = request.modal != 0;
    const sHint& hint = m_hints[static_cast<std::size_t>(request.id)];
    if (m_back != nullptr) {
        // sideways selects placeSide; otherwise the arrow points at the spot from above or below.
        if (request.sideways != 0)
            m_back->placeSide(&request.position, hint.width);
        else
            m_back->placePointer(&request.position, hint.width);
        m_back->setText(&hint.text);
        m_back->setTipId(request.id);
    }
    m_visible = true;
    // The timeout counts from the moment the hint comes up.
    m_timer->restart();
}

bool cToolTip::update(float dt)
{
    if (m_visible) {
        // A non-zero result from the bubble's manager counts as a player action.
        std::int32_t action = m_manager->update(dt);
        m_timer->update(dt);
        Engine::iInput* input = Engine::iInput::s_instance;
        const std::uint8_t flag = input != nullptr && input->isActive() ? 1 : 0;
        // A change in the input's active state, in either direction, also counts as an action.
        if (flag != m_lastInputFlag) {
            m_lastInputFlag = flag;
            action = 1;
        }
        // This check runs before this frame's down state is recorded, so a press counts only after
        // a frame in which the pointer was already seen down.
        if (m_pointerSeenDown && isPointerPressedOnce(0)) {
            action = 1;
            m_pointerSeenDown = false;
        }
        if (isPointerDown(0))
            m_pointerSeenDown = true;
        // Both the timeout and an action are needed: with a 2 s timeout, a tap at 1 s is lost and
        // a tap at 2.5 s dismisses. A hideTip request dismisses at once.
        if ((m_timer->getRemaining() <= 0.0f && action != 0) || m_dismissRequested)
            dismiss();
    } else if (!m_queue.empty()) {
        // A new hint comes up only on a frame with nothing visible, so a dismissed hint and the
        // next one are one frame apart.
        showNext();
    }
    // Only a modal hint that is up holds the screen behind it.
    return m_visible && m_modal;
}

void cToolTip::render()
{
    // A screen size change drops the visible hint and every waiting one, without marking any of
    // them dismissed.
    if (g_screenSizeChanged != 0) {
        m_queue.clear();
        m_visible = false;
    }
    if (m_visible)
        m_manager->render();
}
