// The world during a mission: where towers may stand, the ground layers with
// the grid cells, and the hooks of play (base hits, wave starts, the
// auto-repair countdown, the anti-tank lesson).

#include <cmath>

#include "app/gamestate.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/missionmanager.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/combatmanagers.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/explodingmanager.h"
#include "gfx/glow.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kAntitankTutorial = 1;
constexpr std::int32_t kAircraft = 2;
// Values of the mask whose cells are drawn; cells above them never are.
constexpr std::uint8_t kDrawnValues = 3;
// Cells of this value are drawn between the glow's begin and end, so they pulse while the glow is
// active.
constexpr std::uint8_t kGlowingValue = 2;
// The lesson waits this long on the field before it points at the heavy-tower cells ...
constexpr float kAntitankWait = 5.0f;
// ... and points at them this long at most.
constexpr float kAntitankShow = 30.0f;
constexpr float kAntitankGlowStart = 0.75f;

} // namespace

// ---------------------------------------------------------------- build grid

const Engine::cVector2* cWorld::findExtraTowerPlace(const Engine::cVector2& point) const
{
    // A point matches a place inside the cell-sized square centred on it; the first match wins,
    // and with no cell size nothing matches.
    const float half = static_cast<float>(m_cellSize) * 0.5f;
    for (const Engine::cVector2& place : m_extraTowerPlaces)
        if (std::fabs(point.x - place.x) < half && std::fabs(point.y - place.y) < half)
            return &place;
    return nullptr;
}

// Computed in floats: a point from far outside the grid must not overflow a cell index.
Engine::cVector2 cWorld::cellCentre(float column, float row) const
{
    const auto cell = static_cast<float>(m_cellSize);
    // The half cell is taken in integers: a 41-pixel cell puts the centre 20 pixels in.
    const auto half = static_cast<float>(m_cellSize / 2);
    return Engine::cVector2(column * cell + half + m_gridOrigin.x, row * cell + half + m_gridOrigin.y);
}

std::uint8_t cWorld::canBuildAt(const Engine::cVector2& point) const
{
    // An extra place counts as value 1 whatever the mask holds beneath it.
    if (findExtraTowerPlace(point) != nullptr)
        return 1;
    const Engine::cVector2 local(point.x - m_gridOrigin.x, point.y - m_gridOrigin.y);
    const auto width = static_cast<float>(getFrameWidth());
    const auto height = static_cast<float>(getFrameHeight());
    // Bounds follow the frame, not columns x cell size, so the grid's overhang beyond the frame is
    // never buildable.
    if (!(local.x >= 0.0f && local.x < width && local.y >= 0.0f && local.y < height) || m_cellSize <= 0)
        return 0;
    const auto column = static_cast<size_t>(local.x / static_cast<float>(m_cellSize));
    const auto row = static_cast<size_t>(local.y / static_cast<float>(m_cellSize));
    const size_t index = row * static_cast<size_t>(m_columns) + column;
    // An index past an empty or shorter mask yields 0 like a point outside the frame.
    return index < m_mask.size() ? m_mask[index] : 0;
}

void cWorld::snapToTowerPlace(Engine::cVector2& point) const
{
    if (const Engine::cVector2* place = findExtraTowerPlace(point)) {
        point = *place;
        return;
    }
    if (m_cellSize <= 0)
        return;
    const auto cell = static_cast<float>(m_cellSize);
    // trunc rounds toward zero, so a point a few pixels before the origin snaps into column or row
    // 0 rather than -1.
    point = cellCentre(std::trunc((point.x - m_gridOrigin.x) / cell), std::trunc((point.y - m_gridOrigin.y) / cell));
}

void cWorld::getCellCentres(std::uint8_t value, std::vector<Engine::cVector2>& out) const
{
    out.clear();
    for (std::int32_t row = 0; row < m_rows; ++row)
        for (std::int32_t column = 0; column < m_columns; ++column)
            if (m_mask[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] == value)
                out.push_back(cellCentre(static_cast<float>(column), static_cast<float>(row)));
    if (value != 1)
        return;
    const float half = static_cast<float>(m_cellSize) * 0.5f;
    for (const Engine::cVector2& place : m_extraTowerPlaces)
        out.emplace_back(place.x + half, place.y + half);
}

// ---------------------------------------------------------------- drawing

void cWorld::drawLayer(bool first)
{
    // Only the first layer draws the mission objects and bridges, beneath its cells.
    if (first) {
        if (m_missionManager != nullptr)
            m_missionManager->draw();
        for (const auto& bridge : m_bridges)
            bridge->drawSelf();
    }
    drawCells(first);
}

// The cell sprite's frames step by the rectangle as read, while each cell
// shows 2 pixels less of it: the strip keeps a gutter between its frames.
void cWorld::setCellFrame(std::int32_t frame)
{
    if (m_cell->getCurrentFrame() == frame)
        return;
    // The full rectangle is restored before setFrame so each change shrinks from the rectangle as
    // read, not from an already shrunk one.
    m_cell->setRect(m_cellFrameRect);
    m_cell->setFrame(frame);
    gfxRect rect;
    m_cell->getRect(rect);
    rect.width -= 2.0f;
    rect.height -= 2.0f;
    m_cell->setRect(rect);
}

void cWorld::drawCells(bool first)
{
    if (m_cell == nullptr)
        return;
    const cTowersManager* towers = getTowersManager();
    // A cell is free when the towers manager accepts a tower at its top-left corner, or when there
    // is no towers manager.
    const auto isFree = [towers](const Engine::cVector2& at) { return towers == nullptr || towers->canPlaceAt(at, nullptr); };
    const std::int32_t placing = m_placementType;
    const auto cell = static_cast<float>(m_cellSize);
    for (std::uint8_t value = 0; value < kDrawnValues; ++value) {
        if (value == kGlowingValue)
            m_glow->begin();
        // Outside placement the second layer skips the rows entirely.
        for (std::int32_t row = 0; (first || placing != 0) && row < m_rows; ++row) {
            for (std::int32_t column = 0; column < m_columns; ++column) {
                if (m_mask[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] != value)
                    continue;
                const Engine::cVector2 corner(m_gridOrigin.x + static_cast<float>(column) * cell,
                                              m_gridOrigin.y + static_cast<float>(row) * cell);
                std::int32_t frame = value + 2;
                // Outside placement the first layer draws cells of value 1 and 2 with frame value
                // + 2. During placement the first layer draws occupied cells, the second the free
                // ones, with frame 0 when the value is below m_placementType and the value
                // otherwise: placing type 2, a free cell of value 1 shows frame 0, one of value 2
                // frame 2.
                if (first && placing == 0) {
                    if (value == 0)
                        continue;
                } else {
                    // The first call shows the occupied cells, the second the free ones.
                    if (isFree(corner) == first)
                        continue;
                    frame = value < placing ? 0 : value;
                }
                setCellFrame(frame);
                m_cell->draw(corner.x, corner.y, 0.0f, m_cellScale, m_cellScale);
            }
        }
        if (value == kGlowingValue)
            m_glow->end();
    }
    if (first || placing == 0)
        return;
    // Only the second layer during placement gets here; free extra places are drawn with frame 1,
    // and only for placing type 1.
    setCellFrame(1);
    if (placing != 1)
        return;
    const auto half = static_cast<float>(m_cellSize / 2);
    for (const Engine::cVector2& place : m_extraTowerPlaces)
        if (isFree(place))
            m_cell->draw(place.x - half, place.y - half, 0.0f, m_cellScale, m_cellScale);
}

void cWorld::setTint(bool defeat)
{
    const std::uint32_t color = defeat ? m_gameOverColor : 0xFFFFFFFFu;
    if (m_background != nullptr)
        m_background->setColor(color);
    if (m_missionManager != nullptr)
        m_missionManager->setColor(color);
}

// ---------------------------------------------------------------- play hooks

void cWorld::onBaseHit()
{
    // At 0 lives or fewer the box explodes and its health is left alone; otherwise health is the
    // share of starting lives left, 15 of 20 giving 0.75.
    const std::int32_t lives = g_gameState != nullptr ? g_gameState->m_lives : 0;
    cExplodingManager* effects = getExplodingManager();
    const float at[2] = {m_boxExplodingPos.x, m_boxExplodingPos.y};
    if (lives <= 0) {
        if (effects != nullptr)
            effects->createEffect("box_exploding", at, false);
        return;
    }
    if (effects != nullptr)
        effects->createEffect("box_hit", at, false);
    if (m_missionManager != nullptr && m_maxLives > 0)
        m_missionManager->setBoxHealth(static_cast<float>(lives) / static_cast<float>(m_maxLives));
}

void cWorld::startWave(std::uint32_t index)
{
    if (m_missionManager != nullptr) {
        m_missionManager->startWave(index);
        if (m_missionManager->isKindInNextWave(kAircraft) && g_gameSoundManager != nullptr)
            g_gameSoundManager->play("wave_start_aircraft", false);
    }
    // Each wave start counts a running supply countdown down; reaching 0 marks it expired as -1. A
    // countdown of 2 expires at the second wave start.
    if (m_supplyCountdown > 0 && --m_supplyCountdown == 0)
        m_supplyCountdown = -1;
}

bool cWorld::update(float dt)
{
    // The lesson is updated even without a mission manager; the result tells whether every wave
    // has been sent.
    updateAntitankTutorial();
    if (m_missionManager == nullptr)
        return false;
    m_missionManager->update(dt);
    return m_missionManager->isWaveAllSent();
}

// A tank on the field: after a while the lesson pauses the game, opens the
// tower slots and makes the heavy-tower cells pulse; later it gives up.
void cWorld::updateAntitankTutorial()
{
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* step = tutorials != nullptr ? tutorials->findStep(kAntitankTutorial) : nullptr;
    // The lesson moves from progress 1 to 2 once its time passes kAntitankWait and from 2 to 3
    // once it passes kAntitankShow; the glow stays active only at progress 2.
    if (step != nullptr && step->getProgress() == 1 && step->getTime() > kAntitankWait) {
        step->setProgress(2);
        // On first, so that the pulse starts advanced rather than from 0.
        m_glow->setActive(true);
        m_glow->update(kAntitankGlowStart);
        if (g_game != nullptr)
            g_game->setPaused(true);
        if (cTowersBarV1* bar = cGameState::getTowersBar()) {
            bar->getLeftPanel().requestClose();
            bar->getRightPanel().requestOpen();
        }
    } else if (step != nullptr && step->getProgress() == 2 && step->getTime() > kAntitankShow) {
        step->setProgress(3);
    }
    m_glow->setActive(step != nullptr && step->getProgress() == 2);
}

void cWorld::updateGlow(float dt)
{
    m_glow->update(dt);
}

void cWorld::resetSupplyCountdown()
{
    // Two wave starts before the supply expires, or one when fewer than two waves remain: with 10
    // waves and wave 9 current, the countdown is 1.
    m_supplyCountdown = getWaveCount() - getCurrentWave() < 2 ? 1 : 2;
}

bool cWorld::takeSupplyExpired()
{
    // Only a negative countdown reports true, and it is set to 0 at once so each expiry is
    // reported one time.
    if (m_supplyCountdown >= 0)
        return false;
    m_supplyCountdown = 0;
    return true;
}

std::uint32_t cWorld::getCurrentWave() const
{
    // Without a mission manager these wave queries answer 0 or false.
    return m_missionManager != nullptr ? m_missionManager->getCurrentWave() : 0;
}

std::uint32_t cWorld::getWaveCount() const
{
    return m_missionManager != nullptr ? m_missionManager->getWaveCount() : 0;
}

void cWorld::collectWavePathGroups(tWavePathGroups& groups) const
{
    if (m_missionManager != nullptr)
        m_missionManager->collectWavePathGroups(groups);
}

bool cWorld::isKindInCurrentWave(std::int32_t kind) const
{
    return m_missionManager != nullptr && m_missionManager->isKindInCurrentWave(kind);
}

bool cWorld::isKindInNextWave(std::int32_t kind) const
{
    return m_missionManager != nullptr && m_missionManager->isKindInNextWave(kind);
}
