/*
 * Builds and animates the unit-kind icons of the wave entry markers. A countdown icon counts its
 * start time down. While the countdown is above its warning lead it shrinks to the small size; at
 * or below the lead it grows back to the big size. Each change is one tween on its own tweener,
 * and the tween writes the drawing scale. m_currentSize records the size aimed at, which stops a
 * change from restarting every frame and gives the layout its size. Plain icons keep a countdown
 * of 0, so they only step their tweeners and draw.
 */
#include "game/typemarker.h"

#include "app/gamestate.h"
#include "game/markertweens.h"
#include "game/wave.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

cTypeMarker::cTypeMarker(const Engine::iXML& node) : gfxSprite(node) {}

cTypeMarker::cTypeMarker(const Engine::iXML& node, const cWaveGroupItem& item)
    : gfxSprite(node), m_startTime(item.m_startTime), m_countdown(item.m_startTime), m_kind(item.m_unitKind),
      m_growTime(kSizeChangeTime), m_shrinkTime(kSizeChangeTime)
{
    gfxReadVector(node, L"big_size", m_bigSize);
    gfxReadVector(node, L"small_size", m_smallSize);
    gfxReadFloat(node, L"warning_delta", m_warningLead);
    m_currentSize = m_bigSize;
}

cTypeMarker::~cTypeMarker()
{
    discardTweens(m_shrinkTweener);
    discardTweens(m_growTweener);
}

// For example, big 40x40 and small 20x10 give a scale of 0.5, 0.25.
Engine::cVector2 cTypeMarker::smallScale() const
{
    if (m_bigSize.x == 0.0f || m_bigSize.y == 0.0f)
        return {1.0f, 1.0f};
    return {m_smallSize.x / m_bigSize.x, m_smallSize.y / m_bigSize.y};
}

void cTypeMarker::startSizeChange(tween::Tweener& tweener, const Engine::cVector2& from, const Engine::cVector2& to,
                                  float duration)
{
    auto* record = new TweenSize(this, from, to, duration, 5, tween::kEaseOut, 0.0f, true);
    record->startOn(tweener);
}

bool cTypeMarker::update(float dt)
{
    if (m_countdown > 0.0f) {
        if (g_gameState == nullptr || !g_gameState->m_paused)
            m_countdown -= dt;
        // Equal sizes have nothing to change: testing them would restart a change every frame.
        const bool sized = m_bigSize != m_smallSize;
        // A new countdown icon starts at the big size, so if its entry lies beyond the lead, the
        // first update shrinks it.
        if (sized && m_countdown <= m_warningLead && m_currentSize == m_smallSize) {
            startSizeChange(m_growTweener, smallScale(), {1.0f, 1.0f}, m_growTime);
            m_currentSize = m_bigSize;
            return true;
        }
        if (sized && m_countdown > m_warningLead && m_currentSize == m_bigSize) {
            startSizeChange(m_shrinkTweener, {1.0f, 1.0f}, smallScale(), m_shrinkTime);
            m_currentSize = m_smallSize;
            return true;
        }
    }
    m_shrinkTweener.step(dt);
    m_growTweener.step(dt);
    return false;
}

void cTypeMarker::drawAt(const Engine::cVector2& position)
{
    draw(position.x, position.y, 0.0f, m_iconScale.x, m_iconScale.y);
}
