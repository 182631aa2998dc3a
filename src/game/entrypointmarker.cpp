/*
 * Keeps one path's entry marker in step with its wave. The constructor queues the entries and
 * fills the icon row. removeIcon drops a finished entry's icon, refills from the queue and starts
 * glides. update steps the countdowns, glides and blink, and render draws everything through the
 * camera. getIconSlot recomputes the border point on every call, so slots follow the camera. Each
 * shift replaces the tweener after discarding its tweens.
 */
#include "game/entrypointmarker.h"

#include <cmath>

#include "game/markerborder.h"
#include "game/markertweens.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/units/enemymanager.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/tweener.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

cEntryPointMarkerExt::cEntryPointMarkerExt(const std::vector<cWaveGroupItem>& items, const tKindNodes& kindNodes,
                                           std::int32_t pathId, cWorld* world, cPanZoom* camera, const cArray<float, 4>& borders,
                                           unsigned displayLimit, const Engine::iXML* worldNode)
    : m_waitingItems(items.begin(), items.end()), m_kindNodes(kindNodes), m_displayLimit(displayLimit), m_pathId(pathId),
      m_world(world), m_camera(camera), m_borders(borders)
{
    // fillIcons calls getIconSlot, which needs the world, camera and borders; the initializer list
    // has set all three by now. Icons exist even when there is no world node and no arrow.
    fillIcons();
    if (worldNode == nullptr)
        return;
    m_arrow = std::make_unique<gfxSprite>(worldNode, "pointer");
    // The sprite's own colour is kept so blink can replace only its alpha byte.
    m_arrowColor = m_arrow->getColor();
    m_arrowBorders.fromString(gfxAttribute(*worldNode, L"pointer_borders"));
    gfxReadFloat(*worldNode, L"shift_time", m_shiftTime);
    gfxReadFloat(*worldNode, L"speed", m_blinkSpeed);
}

cEntryPointMarkerExt::~cEntryPointMarkerExt()
{
    if (m_shiftTweener)
        discardTweens(*m_shiftTweener);
}

Engine::cVector2 cEntryPointMarkerExt::getIconSlot(std::size_t index) const
{
    sMarkerBorderPoint border;
    if (m_world == nullptr || m_camera == nullptr || !findMarkerBorderPoint(*m_world, *m_camera, m_pathId, m_borders, border))
        return {};
    const bool horizontal = border.isHorizontal();
    float before = 0.0f, row = 0.0f, own = 0.0f;
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        const Engine::cVector2& size = m_icons[i]->getCurrentSize();
        const float extent = horizontal ? size.x : size.y;
        if (i < index)
            before += extent;
        else if (i == index)
            own = extent;
        row += extent;
    }
    // Centres the row on the border point. With extents 10, 20, 30 and index 1: before 10, own 20,
    // row 60, so along = 10 + 10 - 30 = -10, which is the middle of the span -20..0.
    const float along = before + own * 0.5f - row * 0.5f;
    return horizontal ? Engine::cVector2(border.point.x + along, border.point.y)
                      : Engine::cVector2(border.point.x, border.point.y + along);
}

void cEntryPointMarkerExt::fillIcons()
{
    const std::size_t before = m_icons.size();
    for (const cWaveGroupItem& item : m_waitingItems) {
        const auto node = m_kindNodes.find(static_cast<unsigned>(item.m_unitKind));
        // Filling stops at the first entry whose kind is negative or has no description, so that
        // entry and all later ones keep waiting.
        if (item.m_unitKind < 0 || node == m_kindNodes.end() || node->second == nullptr)
            break;
        m_icons.push_back(std::make_shared<cTypeMarker>(*node->second, item));
        if (m_icons.size() == m_displayLimit)
            break;
    }
    // Only entries that received an icon leave the queue. Each new icon is placed straight at its
    // slot, without a glide.
    for (std::size_t i = before; i < m_icons.size(); ++i) {
        m_icons[i]->setPosition(getIconSlot(i));
        m_waitingItems.pop_front();
    }
}

void cEntryPointMarkerExt::shiftIcons()
{
    if (m_shiftTweener)
        discardTweens(*m_shiftTweener);
    // Each glide starts from the icon's current position, so a glide that was cut short continues
    // from where it stopped.
    m_shiftTweener = std::make_unique<tween::Tweener>();
    for (std::size_t i = 0; i < m_icons.size() && i < m_displayLimit; ++i) {
        cTypeMarker* icon = m_icons[i].get();
        auto* glide = new TweenPosition(icon, icon->getPosition(), getIconSlot(i), m_shiftTime, 5, tween::kEaseOut, 0.0f, true);
        glide->startOn(*m_shiftTweener);
    }
}

bool cEntryPointMarkerExt::removeIcon(std::int32_t unitId, float startTime)
{
    const std::int32_t kind = cEnemyManager::getUnitKind(unitId);
    bool removed = false;
    for (auto it = m_icons.begin(); it != m_icons.end(); ++it) {
        if ((*it)->getKind() != kind || (*it)->getStartTime() != startTime)
            continue;
        // The icon's tweens are discarded before the erase, so no tween keeps the raw pointer of a
        // destroyed marker.
        if (m_shiftTweener)
            discardTweensOf(*m_shiftTweener, it->get());
        // The erase invalidates the iterator, hence the break after refilling and shifting.
        m_icons.erase(it);
        fillIcons();
        shiftIcons();
        removed = true;
        break;
    }
    if (m_icons.empty())
        m_arrow.reset();
    return removed;
}

void cEntryPointMarkerExt::placePointer()
{
    sMarkerBorderPoint border;
    if (!m_arrow || m_world == nullptr || m_camera == nullptr
        || !findMarkerBorderPoint(*m_world, *m_camera, m_pathId, m_arrowBorders, border))
        return;
    m_arrowAngle = std::atan2(border.start.y - border.centre.y, border.start.x - border.centre.x);
    m_arrow->setPosition(Engine::cVector2(std::ceil(border.point.x), std::ceil(border.point.y)));
}

void cEntryPointMarkerExt::update(float dt)
{
    bool resized = false;
    for (const std::shared_ptr<cTypeMarker>& icon : m_icons)
        resized = icon->update(dt) || resized;
    if (resized)
        shiftIcons();
    if (m_shiftTweener)
        m_shiftTweener->step(dt);
    blink(dt);
}

void cEntryPointMarkerExt::blink(float dt)
{
    if (!m_arrow)
        return;
    const float change = m_blinkSpeed * dt;
    // Alpha ramps linearly between 0 and 1 at m_blinkSpeed per second and reverses at each end; a
    // speed of 2 takes half a second per ramp.
    if (m_blinkRising) {
        m_blinkAlpha += change;
        if (m_blinkAlpha >= 1.0f) {
            m_blinkAlpha = 1.0f;
            m_blinkRising = false;
        }
    } else {
        m_blinkAlpha -= change;
        if (m_blinkAlpha <= 0.0f) {
            m_blinkAlpha = 0.0f;
            m_blinkRising = true;
        }
    }
    const auto alpha = std::min(Engine::truncateTo<std::uint32_t>(m_blinkAlpha * 255.0f), 255u);
    // The alpha goes into the top byte, and the stored colour's lower three bytes are kept.
    m_arrow->setColor((alpha << 24) | (m_arrowColor & 0x00FFFFFFu));
}

void cEntryPointMarkerExt::render()
{
    if (m_camera == nullptr)
        return;
    for (const std::shared_ptr<cTypeMarker>& icon : m_icons) {
        Engine::cVector2 at = icon->getPosition();
        m_camera->worldToScreen(at);
        icon->drawAt(at);
    }
    if (!m_arrow)
        return;
    Engine::cVector2 at = m_arrow->getPosition();
    m_camera->worldToScreen(at);
    m_arrow->draw(at.x, at.y, m_arrowAngle, 1.0f, 0.0f);
}
