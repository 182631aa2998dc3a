/*
 * Plays the end-of-mission banners as a state machine over a queue of banner codes. start fills
 * the queue, and showNext takes the code at the back, makes only its widget visible and starts
 * fading in. update steps through fading in, standing and fading out, writing the fade as the
 * alpha byte of a white colour on the banners, then moves to the next code. The three times come
 * from the data document when it opens; otherwise they keep their defaults.
 */
#include "game/collectherotowers.h"

#include "gui/pointer.h"
#include "game/banner.h"
#include "game/datadocument.h"
#include "game/parse.h"
#include "gui/manager.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kTransparentWhite = 0x00FFFFFFu;

} // namespace

cCollectHeroTowers::cCollectHeroTowers() : m_banners(std::make_unique<guiManager>())
{
    const Engine::iXML* document = openDataDocument(kFileName);
    if (document == nullptr)
        return;
    parseFloat(m_fadeInTime, document->getAttribute(L"time_up"));
    parseFloat(m_fadeOutTime, document->getAttribute(L"time_down"));
    parseFloat(m_standingTime, document->getAttribute(L"timeout"));
    m_banners->addObject(new cBanner(kMissionOverId, document, "mission_over"));
    m_banners->addObject(new cBanner(kManagementId, document, "management"));
    releaseDataDocument(kFileName);
}

cCollectHeroTowers::~cCollectHeroTowers() = default;

void cCollectHeroTowers::dropLast()
{
    if (!m_queue.empty())
        m_queue.pop_back();
}

void cCollectHeroTowers::start(bool skip)
{
    m_state = kIdle;
    // Drops a code left at the back from an earlier run. MissionOver is pushed last so it is shown
    // first, then Management; with skip nothing is queued and the state stays idle.
    dropLast();
    if (!skip) {
        m_queue.push_back(kManagementCode);
        m_queue.push_back(kMissionOverCode);
    }
    showNext();
}

void cCollectHeroTowers::stop()
{
    m_state = kIdle;
    dropLast();
}

void cCollectHeroTowers::showNext()
{
    if (m_queue.empty())
        return;
    m_state = kFadingIn;
    m_timer = 0.0f;
    const std::int32_t code = m_queue.back();
    m_queue.pop_back();
    m_banners->setVisible(kMissionOverId, code == kMissionOverCode);
    m_banners->setVisible(kManagementId, code == kManagementCode);
    m_banners->setColor(kTransparentWhite);
    m_banners->reset();
}

void cCollectHeroTowers::update(float dt)
{
    m_banners->update(dt);
    if (m_state == kIdle)
        return;
    // A pointer press while not fading out drops the queued banner and fades the current one out,
    // starting from the full fade-out time.
    if (getPointerState() && m_state != kFadingOut) {
        dropLast();
        m_timer = m_fadeOutTime;
        m_state = kFadingOut;
    }
    float alpha = 1.0f;
    switch (m_state) {
    case kFadingIn:
        m_timer += dt;
        // A zero fade-in time gives full alpha and moves to standing in the same step.
        alpha = m_fadeInTime > 0.0f ? m_timer / m_fadeInTime : 1.0f;
        if (m_timer >= m_fadeInTime) {
            m_state = kStanding;
            m_timer = m_standingTime;
            alpha = 1.0f;
        }
        break;
    case kStanding:
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            m_timer = m_fadeOutTime;
            m_state = kFadingOut;
        }
        break;
    case kFadingOut:
        m_timer -= dt;
        alpha = m_fadeOutTime > 0.0f ? m_timer / m_fadeOutTime : 0.0f;
        if (m_timer <= 0.0f) {
            m_state = kIdle;
            m_timer = 0.0f;
            alpha = 0.0f;
        }
        break;
    default:
        break;
    }
    // Once fading out ends, the next queued banner starts in the same update.
    if (m_state == kIdle)
        showNext();
    alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    // For example, alpha 0.5 gives byte 127 and the colour 0x7FFFFFFF, while alpha 0 gives fully
    // transparent white.
    const auto byte = Engine::truncateTo<std::uint32_t>(alpha * 255.0f);
    m_banners->setColor((byte << 24) | 0x00FFFFFFu);
}

void cCollectHeroTowers::render()
{
    if (m_state != kIdle)
        m_banners->render();
}
