/*
 * Builds bullets from named descriptions in one XML file, choosing the class by the first kind
 * child found, and owns them in a list until their update reports them finished. Next to the list,
 * m_aimedAt files each bullet under the target it was aimed at, so forgetTarget reaches those
 * bullets directly; adopt files a bullet and unfile takes it out before it is deleted. While a
 * bullet is being constructed, cMaking points m_making at its description, and spriteOf caches
 * sprites only for that description's "bullet" node. Drawing runs in two passes, split by
 * isGroundTargeted.
 */
#include "game/bullets/bulletsmanager.h"

#include <algorithm>
#include <cassert>

#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletkinds.h"
#include "game/towers/towerbase.h"
#include "game/units/target.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The kind children, in the order they are tested. */
enum class eKind { kNone, kFlame, kFireball, kBullet, kShotgun, kPiercing, kBomb };

// The first child found in table order decides the kind: a description with both "bullet" and
// "shotgun" children is made as a plain bullet. A description with no known child gives kNone.
eKind kindOf(const Engine::iXML& description)
{
    static const std::pair<const char*, eKind> kKinds[] = {
        {"flame", eKind::kFlame},       {"fireball", eKind::kFireball}, {"bullet", eKind::kBullet},
        {"shotgun", eKind::kShotgun},   {"piercing", eKind::kPiercing}, {"bomb_bullet", eKind::kBomb},
    };
    for (const auto& [child, kind] : kKinds) {
        Engine::iXML* found = nullptr;
        if (description.getChild(child, found))
            return kind;
    }
    return eKind::kNone;
}

/** Names the description being made from for as long as it lives. */
class cMaking {
public:
    // Saves the slot's old value and restores it on destruction. This resets m_making even when a
    // bullet constructor throws, and lets a nested make restore the outer description.
    cMaking(const Engine::iXML*& slot, const Engine::iXML* description) : m_slot(slot), m_before(slot) { slot = description; }
    ~cMaking() { m_slot = m_before; }
    cMaking(const cMaking&) = delete;
    cMaking& operator=(const cMaking&) = delete;

private:
    const Engine::iXML*& m_slot;
    const Engine::iXML* m_before;
};

} // namespace

cBulletsManager::cBulletsManager()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // getXML may throw a C string. It is traced and the document stays null, after which every
    // lookup finds nothing.
    try {
        m_document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", kFileName, error);
    }
    if (m_document == nullptr)
        Engine::trace("(EE) File '%s' not found.", kFileName);
}

cBulletsManager::~cBulletsManager()
{
    // Bullets are deleted before the kept sprites and before the file is released. The release
    // happens only when the constructor obtained the file.
    clear();
    m_sprites.clear();
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

const Engine::iXML* cBulletsManager::findDescription(const std::string& name) const
{
    Engine::iXML* description = nullptr;
    // Returns null for a missing file, an empty name or an unknown one.
    if (m_document == nullptr || name.empty() || !m_document->getChild(name, description))
        return nullptr;
    return description;
}

const gfxSprite* cBulletsManager::spriteOf(const Engine::iXML& picture)
{
    // Only a node of this file's, which lives as long as the manager, may key a kept sprite.
    Engine::iXML* own = nullptr;
    // Only the "bullet" child of the description now being made qualifies. Its "shotgun" child, or
    // any node while no bullet is being made, gives null.
    if (m_making == nullptr || !m_making->getChild("bullet", own) || own != &picture)
        return nullptr;
    // Sprites are keyed by node address: the first call builds the sprite, and later bullets of
    // the same description reuse it.
    std::unique_ptr<gfxSprite>& kept = m_sprites[own];
    if (!kept)
        kept = std::make_unique<gfxSprite>(picture);
    return kept.get();
}

bool cBulletsManager::hasBullet(const std::string& name) const { return findDescription(name) != nullptr; }

cBulletBase* cBulletsManager::adopt(cBulletBase* bullet, iTarget* aimed)
{
    if (bullet == nullptr)
        return nullptr;
    bullet->setTarget(aimed);
    m_bullets.emplace_back(bullet);
    // A bullet with no target goes only into the list, since forgetTarget would have nothing to
    // reach it by.
    if (aimed != nullptr)
        m_aimedAt[aimed].push_back(bullet);
    return bullet;
}

void cBulletsManager::unfile(const cBulletBase& bullet)
{
    if (bullet.getTarget() == nullptr)
        return;
    const auto filed = m_aimedAt.find(bullet.getTarget());
    assert(filed != m_aimedAt.end()); // only the manager aims its bullets
    if (filed == m_aimedAt.end())
        return;
    std::vector<cBulletBase*>& aimed = filed->second;
    // Swaps the bullet with the last one and pops, so removal keeps no order. An entry left empty
    // is erased, so a later object at the same address starts with no bullets.
    const auto at = std::find(aimed.begin(), aimed.end(), &bullet);
    assert(at != aimed.end());
    if (at == aimed.end())
        return;
    *at = aimed.back();
    aimed.pop_back();
    if (aimed.empty())
        m_aimedAt.erase(filed);
}

cBulletBase* cBulletsManager::createBullet(const std::string& name, const Engine::cVector2& start,
                                           const Engine::cVector2& target, cNode* towerLevels, std::uint32_t level,
                                           iTarget* aimed)
{
    const Engine::iXML* description = findDescription(name);
    if (description == nullptr)
        return nullptr;
    const Engine::iXML& d = *description;
    // m_making is set before the bullet's constructor runs so that its spriteOf calls see this
    // description.
    const cMaking making(m_making, description);
    switch (kindOf(d)) {
    case eKind::kFlame:
        return adopt(new cBulletFlame(d, start, target, level, towerLevels), aimed);
    case eKind::kFireball:
        return adopt(new cBulletFireball(d, start, target, level, towerLevels), aimed);
    case eKind::kBullet:
        return adopt(new cBulletBase(d, start, target, level, towerLevels), aimed);
    case eKind::kShotgun:
        return adopt(new cBulletShotgun(d, start, target, level, towerLevels), aimed);
    case eKind::kPiercing:
        return adopt(new cPiercingBullet(d, start, target, level, towerLevels), aimed);
    case eKind::kBomb:
        return adopt(new cBombBullet(d, start, target, level, towerLevels), aimed);
    case eKind::kNone:
        break;
    }
    return nullptr;
}

cBulletBase* cBulletsManager::createBullet(const std::string& name, const Engine::cVector2& start,
                                           const Engine::cVector2& target, const float& damageFactor, iTarget* aimed)
{
    const Engine::iXML* description = findDescription(name);
    if (description == nullptr)
        return nullptr;
    const Engine::iXML& d = *description;
    const cMaking making(m_making, description);
    // A bullet of no known target goes for towers, as most enemy fire does.
    const std::int32_t targetClass = aimed != nullptr ? aimed->getTargetType() : cBulletBase::kClassTowers;
    switch (kindOf(d)) {
    case eKind::kFlame:
        return adopt(new cBulletFlame(d, start, target, damageFactor, cBulletBase::kClassTowers), aimed);
    case eKind::kFireball:
        return adopt(new cBulletFireball(d, start, target, damageFactor, cBulletBase::kClassTowers), aimed);
    case eKind::kBullet:
        // Only plain bullets and bombs take their class from the aimed target; a bullet aimed at
        // an interceptor, for example, hits interceptors.
        return adopt(new cBulletBase(d, start, target, damageFactor, targetClass), aimed);
    case eKind::kBomb:
        return adopt(new cBombBullet(d, start, target, damageFactor, targetClass), aimed);
    default:
        // Shotgun blasts and piercing shots read a tower's table: no enemy fires them.
        return nullptr;
    }
}

void cBulletsManager::update(float step)
{
    for (auto it = m_bullets.begin(); it != m_bullets.end();) {
        if ((*it)->update(step)) {
            // unfile runs before erase, since erase deletes the bullet and unfile reads its
            // target. erase returns the next iterator, so no bullet is skipped.
            unfile(**it);
            it = m_bullets.erase(it);
        } else
            ++it;
    }
}

void cBulletsManager::clear()
{
    // The file is emptied first so that it never holds pointers to deleted bullets; the bullets
    // are then deleted one by one from the front.
    m_aimedAt.clear();
    while (!m_bullets.empty())
        m_bullets.pop_front();
}

void cBulletsManager::drawGroundBullets()
{
    for (const auto& bullet : m_bullets)
        if (bullet->isGroundTargeted())
            bullet->draw();
}

void cBulletsManager::drawAirBullets()
{
    for (const auto& bullet : m_bullets)
        if (!bullet->isGroundTargeted())
            bullet->draw();
}

void cBulletsManager::forgetTarget(const iTarget* target)
{
    // A null target, or one with no bullets filed, is ignored. Otherwise the bullets keep flying
    // with no target and the entry is removed.
    const auto filed = target != nullptr ? m_aimedAt.find(target) : m_aimedAt.end();
    if (filed == m_aimedAt.end())
        return;
    for (cBulletBase* bullet : filed->second)
        bullet->setTarget(nullptr);
    m_aimedAt.erase(filed);
}

void cBulletsManager::forgetTower(const cTowerBase* tower)
{
    if (tower == nullptr)
        return;
    forgetTarget(tower);
    // Owners are not filed, so clearing them needs a walk over every bullet.
    for (const auto& bullet : m_bullets)
        if (bullet->getOwner() == tower)
            bullet->setOwner(nullptr);
}
