/*
 * Implements the control tower, which draws a flag beside itself and relies on the interceptors
 * manager for its interceptors. The manager holds those interceptors, filed under this tower; the
 * tower asks it to attach, top up, report the loss of, list and remove them. The owner's bool,
 * held by reference as m_interceptorsBlocked, is raised while the base record loads. Saving writes
 * the base record, a count and each interceptor's record. Loading reads them back in that order
 * and marks the load broken on any count or record it cannot take.
 */
#include "game/towers/controltower.h"

#include "app/towershierarchy.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/parse.h"
#include "game/recordbytes.h"
#include "game/units/combatmanagers.h"
#include "gfx/animation2.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

cControlTower::cControlTower(const Engine::iXML* worldNode, std::int32_t type, cNode* node, bool& interceptorsBlocked)
    : cTowerBase(worldNode, type, node), m_interceptorsBlocked(interceptorsBlocked)
{
    // Without a description the tower gets no flag and no aiming effect name, but the base part is
    // still built.
    const Engine::iXML* description = findTowerNode(worldNode, type, node);
    if (description == nullptr)
        return;
    if (Engine::xmlChild(description, "flag") != nullptr) {
        m_flag = std::make_unique<gfxAnimation2>(description, "flag");
        // The flag's position from the description is kept as an offset, which setPosition adds to
        // the tower's point.
        m_flagOffset = m_flag->getPosition();
        m_flag->setPlaying(true);
    }
    parseWord(m_aimingEffectName, description->getAttribute(L"aiming_effect_aim_name"));
}

cControlTower::~cControlTower()
{
    // Whatever way the tower goes (a load refused half-way included), no interceptor outlives it.
    if (cInterceptorsManager* interceptors = getInterceptorsManager())
        interceptors->removeTower(this);
}

void cControlTower::draw(float scale)
{
    cTowerBase::draw(scale);
    if (m_flag) {
        const Engine::cVector2& at = m_flag->getPosition();
        m_flag->draw(at.x, at.y, 0.0f, scale, 0.0f);
    }
}

bool cControlTower::update(float dt, bool canFire)
{
    // The flag animates whatever the base reports, and the base's result is passed on unchanged.
    const bool destroyed = cTowerBase::update(dt, canFire);
    if (m_flag)
        m_flag->update(dt);
    return destroyed;
}

void cControlTower::setPosition(const Engine::cVector2& point)
{
    cTowerBase::setPosition(point);
    if (m_flag)
        m_flag->setPosition(point + m_flagOffset);
}

void cControlTower::setup(cTowerBase* previous)
{
    cTowerBase::setup(previous);
    // The manager is given the previous tower so that an upgrade can hand that tower's
    // interceptors over to this one.
    if (cInterceptorsManager* interceptors = getInterceptorsManager())
        interceptors->attachTower(previous, this);
}

void cControlTower::setLevel(std::int32_t level)
{
    cTowerBase::setLevel(level);
    // Topping up must follow the level change, because the wanted count comes from the new level's
    // planes.
    topUpInterceptors();
}

void cControlTower::topUpInterceptors()
{
    cInterceptorsManager* interceptors = getInterceptorsManager();
    if (interceptors == nullptr)
        return;
    // Example: with 1 interceptor filed and 3 planes wanted, the loop asks for two more. The first
    // is added with reload false and the second with reload true.
    const std::size_t wanted = cInterceptorsManager::getPlanes(*this);
    bool reload = false;
    for (std::size_t have = interceptors->countInterceptorsOf(this); have < wanted; ++have) {
        // A tower without a configuration gets none: no use asking again.
        if (interceptors->addInterceptor(this, reload) == nullptr)
            break;
        reload = true;
    }
}

void cControlTower::onTargeted()
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || m_aimingEffectName.empty())
        return;
    if (cEmitter* effect = effects->createEffect(m_aimingEffectName.c_str(), nullptr, false)) {
        // The effect is placed at the tower's position at the moment it is targeted.
        const Engine::cVector2 at = getPosition();
        const float offset[2] = {at.x, at.y};
        effect->setOffset(offset);
    }
}

void cControlTower::onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind)
{
    // Health is read before the base applies the hit, so a drop from above zero to zero or below
    // can be seen.
    const bool standing = getHealth() > 0.0f;
    cTowerBase::onHit(damage, position, kind);
    // Told once, as the tower falls: a second report would restart falls under way.
    if (standing && getHealth() <= 0.0f)
        if (cInterceptorsManager* interceptors = getInterceptorsManager())
            interceptors->onTowerLost(this);
}

void cControlTower::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    cTowerBase::save(stream);
    const cInterceptorsManager* interceptors = getInterceptorsManager();
    const std::vector<cInterceptor*> mine =
        interceptors != nullptr ? interceptors->getInterceptorsOf(this) : std::vector<cInterceptor*>();
    // The count is written even without a manager, as 0, so load always finds it.
    cRecordWriter count;
    count.putInt(static_cast<std::int32_t>(mine.size()));
    count.writeTo(stream);
    for (const cInterceptor* interceptor : mine)
        interceptor->save(stream);
}

void cControlTower::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    // While raised, no interceptor is given to or moved to this tower during the base load. The
    // saved interceptors come from their own records below, so none are added twice.
    m_interceptorsBlocked = true;
    cTowerBase::load(stream);
    m_interceptorsBlocked = false;
    if (isLoadBroken())
        return;
    // The flag follows the restored place.
    setPosition(getPosition());
    cRecordReader record(stream);
    const std::int32_t count = record.getInt();
    // Every record holds at least its bare fields: a count the bytes left
    // cannot hold is no save of ours (a stream that cannot tell its place
    // refuses it at the first record cut short).
    const std::int32_t position = stream->seek(0, 1);
    // A negative position leaves left at -1, and that turns the size test off.
    const std::int64_t left = position >= 0 ? static_cast<std::int64_t>(stream->getSize()) - position : -1;
    if (!record.ok() || count < 0 ||
        (left >= 0 && static_cast<std::int64_t>(count) * cInterceptor::kBareRecordSize > left)) {
        Engine::trace("(EE) Control tower record lists %d interceptors, more than the save holds.", count);
        markLoadBroken();
        return;
    }
    cInterceptorsManager* interceptors = getInterceptorsManager();
    for (std::int32_t i = 0; i < count; ++i) {
        // Each restored interceptor is added without reload; its own record, read next, restores
        // the rest.
        const bool reload = false;
        cInterceptor* interceptor = interceptors != nullptr ? interceptors->addInterceptor(this, reload) : nullptr;
        if (interceptor != nullptr) {
            interceptor->load(stream);
            if (!interceptor->isLoadBroken())
                continue;
        } else {
            // Not configured here: the record is read through and dropped.
            cInterceptorRecord skipped;
            if (skipped.read(stream))
                continue;
        }
        // Reached only when an interceptor's record or the skipped record failed. The rest of the
        // stream is left unread.
        Engine::trace("(EE) Control tower's interceptor record %d cannot be read.", i);
        markLoadBroken();
        return;
    }
}
