/*
 * Implements tween records that sit on a tweener both as a tween and as a listener. Each record
 * hears every tween's events and reacts only to its own, by writing its animated value into its
 * sprite. startOn calls init to fill the property list, then registers the record in both roles;
 * completion removes the listener and, for auto-delete records, deletes the record, whose
 * destructor also takes it off the tweener. discardTweens and discardTweensOf find running records
 * through the tweener's listener list and delete them.
 */
#include "game/markertweens.h"

#include <vector>

#include "game/typemarker.h"
#include "gfx/sprite.h"

#include "safeguards.h"

TweenAutoParam::TweenAutoParam(float duration, std::int32_t transition, std::int32_t equation, float delay, bool autoDelete)
    : tween::TweenerParam(duration, transition, equation, delay), m_autoDelete(autoDelete)
{
}

TweenAutoParam::~TweenAutoParam()
{
    // A record that was never started has no tweener to leave.
    if (m_tweener == nullptr)
        return;
    // Every deletion passes through here, whether it comes from onComplete or from a discard call,
    // so the tweener is left holding no pointer to the record in either role.
    m_tweener->removeTween(this);
    m_tweener->removeListener(this);
}

void TweenAutoParam::onStart(tween::TweenerParam& tween)
{
    if (isOwn(tween))
        apply();
}

void TweenAutoParam::onStep(tween::TweenerParam& tween)
{
    if (isOwn(tween))
        apply();
}

void TweenAutoParam::onComplete(tween::TweenerParam& tween)
{
    // Other listeners hear this after the record may be gone: only addresses are compared.
    if (!isOwn(tween))
        return;
    if (m_tweener != nullptr)
        m_tweener->removeListener(this);
    if (m_autoDelete)
        delete this;
}

void TweenAutoParam::startOn(tween::Tweener& tweener)
{
    // The properties must be filled before the tweener first sees the record.
    init();
    m_tweener = &tweener;
    tweener.addTween(this);
    tweener.addListener(this);
}

// ---------------------------------------------------------------- position

TweenPosition::TweenPosition(gfxSprite* target, const Engine::cVector2& start, const Engine::cVector2& end, float duration,
                             std::int32_t transition, std::int32_t equation, float delay, bool autoDelete)
    : TweenPicture(target, start, end, duration, transition, equation, delay, autoDelete)
{
}

void TweenPosition::init()
{
    // x and y are tweened as two properties that write straight into m_current; apply then copies
    // m_current to the sprite.
    properties.push_back({&m_current.x, m_end.x, m_current.x});
    properties.push_back({&m_current.y, m_end.y, m_current.y});
}

void TweenPosition::reverse()
{
    // After the end takes the start value, the new entries run from the current value back toward
    // where the record began.
    m_end = m_start;
    properties.push_back({&m_current.x, m_end.x, m_current.x});
    properties.push_back({&m_current.y, m_end.y, m_current.y});
}

void TweenPosition::apply()
{
    if (m_target != nullptr)
        m_target->setPosition(m_current);
}

// ---------------------------------------------------------------- size

TweenSize::TweenSize(cTypeMarker* target, const Engine::cVector2& start, const Engine::cVector2& end, float duration,
                     std::int32_t transition, std::int32_t equation, float delay, bool autoDelete)
    : TweenPicture(target, start, end, duration, transition, equation, delay, autoDelete)
{
}

void TweenSize::init()
{
    properties.push_back({&m_current.x, m_end.x, m_current.x});
    properties.push_back({&m_current.y, m_end.y, m_current.y});
}

void TweenSize::reverse()
{
    properties.push_back({&m_end.x, m_current.x, m_end.x});
    properties.push_back({&m_end.y, m_current.y, m_end.y});
}

void TweenSize::apply()
{
    // The constructor only takes icons.
    if (m_target != nullptr)
        static_cast<cTypeMarker*>(m_target)->setScale(m_current.x, m_current.y);
}

// ---------------------------------------------------------------- discarding

namespace {

/** The self-deleting records started on the tweener (each is one of its listeners), filtered. */
template <class Keep>
std::vector<TweenAutoParam*> recordsOn(tween::Tweener& tweener, Keep keep)
{
    std::vector<TweenAutoParam*> records;
    for (tween::TweenerListener* listener : tweener.getListeners()) {
        // The dynamic_cast passes only listeners that are records. The tweener check passes only
        // records started on this same tweener. Only auto-delete records are collected, since they
        // are the ones that delete themselves.
        auto* record = dynamic_cast<TweenAutoParam*>(listener);
        if (record != nullptr && record->isAutoDelete() && record->getTweener() == &tweener && keep(*record))
            records.push_back(record);
    }
    return records;
}

} // namespace

void discardTweens(tween::Tweener& tweener)
{
    // All records are collected before any is deleted, because each destructor removes its record
    // from the very listener list being searched.
    for (TweenAutoParam* record : recordsOn(tweener, [](const TweenAutoParam&) { return true; }))
        delete record;
}

void discardTweensOf(tween::Tweener& tweener, const gfxSprite* target)
{
    // The target is matched by address alone.
    for (TweenAutoParam* record : recordsOn(tweener, [&](const TweenAutoParam& r) { return r.getTarget() == target; }))
        delete record;
}
