/*
 * Edits the level's build mask. load reads the cell animation and cell size from
 * "game/worlds.xml", lays a grid of square cells over the world starting near the level offset,
 * and then reads the mask file named by the background. loadCell must run before buildGrid, which
 * needs m_cellSize, and the file is read only for a non-empty grid. update steps the cell under a
 * press, draw shows each cell with the animation frame equal to its value, and save writes the
 * bytes back to the file read at load.
 */
#include "editor/towereditormode.h"

#include <cmath>
#include <cstdio>

#include "gui/pointer.h"
#include "desktop.h"
#include "file.h"
#include "filemanager.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "gfx/animation2.h"
#include "gfx/helpers.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kReadAccess = 0x80000000u;

void forget(const std::string& name)
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        resources->forgetResource(name);
}

} // namespace

cTowerEditorMode::cTowerEditorMode() = default;

cTowerEditorMode::~cTowerEditorMode() = default;

// Shows world coordinates when a pan-zoom exists, otherwise the raw client coordinates of the
// cursor.
std::wstring cTowerEditorMode::getStatusText() const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    Engine::getCursorClientPosition(x, y);
    Engine::cVector2 cursor{static_cast<float>(x), static_cast<float>(y)};
    if (g_game != nullptr && g_game->m_panZoom != nullptr)
        g_game->m_panZoom->screenToWorld(cursor);
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, "mouse pos.x = %f, pos.y= %f", static_cast<double>(cursor.x), static_cast<double>(cursor.y));
    return charsToWString(buffer);
}

void cTowerEditorMode::loadCell()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* worlds = nullptr;
    // If the resource manager throws, the mode is left with no cell animation and no cell scale.
    try {
        worlds = resources != nullptr ? resources->getXML("game/worlds.xml") : nullptr;
        if (resources != nullptr)
            resources->releaseResource("game/worlds.xml");
    } catch (...) {
        worlds = nullptr;
    }
    Engine::iXML* cell = nullptr;
    if (worlds == nullptr || !worlds->getChild("cell", cell) || cell == nullptr)
        return;
    m_cellAnimation = std::make_unique<gfxAnimation2>(*cell);
    // Two pixels off the frame's size leave a gap between neighbouring cells.
    gfxRect rect;
    m_cellAnimation->getRect(rect);
    rect.width -= 2.0f;
    rect.height -= 2.0f;
    m_cellAnimation->setRect(rect);
    gfxReadInt(*cell, L"cell_size", m_cellSize);
    const std::int32_t width = m_cellAnimation->getWidth();
    // The scale maps the frame onto one cell. For example, cell size 40 and frame width 80 give
    // 0.5. A zero width gives 0.
    m_cellScale = width > 0 ? static_cast<float>(m_cellSize) / static_cast<float>(width) : 0.0f;
}

void cTowerEditorMode::buildGrid()
{
    m_mask.clear();
    m_columns = 0;
    m_rows = 0;
    const std::int32_t worldWidth = getWorldWidth();
    const std::int32_t worldHeight = getWorldHeight();
    if (m_cellSize <= 0 || worldWidth <= 0 || worldHeight <= 0) {
        Engine::trace("(WW) Editor: cell size %d or world size %d x %d: no grid.", m_cellSize, worldWidth, worldHeight);
        return;
    }
    // Rounding up covers the partial cell at the edge. For example, a world 1000 wide with 64-unit
    // cells gives 15.625, so 16 columns.
    const auto columns = static_cast<std::int64_t>(std::ceil(static_cast<double>(worldWidth) / m_cellSize));
    const auto rows = static_cast<std::int64_t>(std::ceil(static_cast<double>(worldHeight) / m_cellSize));
    // The product is taken in 64 bits so that large counts cannot overflow before the check.
    if (columns * rows > kMaxCells) {
        Engine::trace("(WW) Editor: %lld x %lld cells is too many: no grid.", static_cast<long long>(columns), static_cast<long long>(rows));
        return;
    }
    m_columns = static_cast<std::int32_t>(columns);
    m_rows = static_cast<std::int32_t>(rows);
    // Integer halving toward zero: the overhang of less than a cell is split between both sides.
    m_gridOrigin.x = m_levelOffset.x + static_cast<float>((worldWidth - m_columns * m_cellSize) / 2);
    m_gridOrigin.y = m_levelOffset.y + static_cast<float>((worldHeight - m_rows * m_cellSize) / 2);
    // Every cell starts at 1 until a file replaces the mask.
    m_mask.assign(static_cast<size_t>(columns * rows), 1);
}

void cTowerEditorMode::readMask(const std::string& name)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr || name.empty())
        return;
    std::uint32_t access = kReadAccess;
    std::unique_ptr<Engine::iFile> file;
    try {
        file.reset(files->open(name, access));
    } catch (...) {
        file.reset();
    }
    if (!file)
        return;
    // The name is kept only when the file opens, so save writes only to a file that was read.
    m_maskFileName = name;
    // The file is used only if its size equals the cell count exactly and every byte is read.
    // Otherwise the all-1 mask stays. The byte values are not range-checked.
    if (file->getSize() == static_cast<std::int32_t>(m_mask.size()) && !m_mask.empty()) {
        std::vector<std::uint8_t> bytes(m_mask.size());
        if (file->read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == static_cast<std::int32_t>(bytes.size()))
            m_mask = std::move(bytes);
    }
    file->close();
}

void cTowerEditorMode::load(Engine::iXML* missionNode)
{
    cEditorMode::load(missionNode);
    loadCell();
    const Engine::iXML* background = getBackground();
    if (background == nullptr)
        return;
    m_levelOffset = computeLevelOffset(*background);
    buildGrid();
    if (m_mask.empty())
        return;
    std::string name;
    gfxReadString(*background, L"mask", name);
    readMask(name);
}

void cTowerEditorMode::update(float dt)
{
    (void)dt;
    Engine::cVector2 screen{0.0f, 0.0f};
    const bool down = isPointerDownUnconsumed(0, &screen);
    const bool press = down && isPointerPressedOnce(0);
    // Only a fresh press on a non-empty grid at positive zoom changes a cell.
    if (!press || m_mask.empty() || !(getZoom() > 0.0f))
        return;
    g_game->m_panZoom->screenToWorld(screen);
    const Engine::cVector2 q{screen.x - m_gridOrigin.x, screen.y - m_gridOrigin.y};
    const auto size = static_cast<float>(m_cellSize);
    if (q.x < 0.0f || q.y < 0.0f || q.x >= static_cast<float>(m_columns) * size || q.y >= static_cast<float>(m_rows) * size)
        return;
    const auto column = Engine::truncateToInt(q.x / size);
    const auto row = Engine::truncateToInt(q.y / size);
    // This catches a column or row equal to the count after float rounding at the far edge.
    if (column >= m_columns || row >= m_rows)
        return;
    // The mask is stored row-major.
    std::uint8_t& cell = m_mask[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
    // Values go 0 → 1 → 2 → 0, and any value above 2 read from a file becomes 0.
    cell = cell < 2 ? static_cast<std::uint8_t>(cell + 1) : 0;
}

void cTowerEditorMode::draw()
{
    if (!m_cellAnimation || m_mask.empty() || m_cellAnimation->getWidth() <= 0)
        return;
    // Zoom times the cell scale draws each frame at cellSize world units on screen.
    const float scale = getZoom() * m_cellScale;
    const auto size = static_cast<float>(m_cellSize);
    for (std::int32_t row = 0; row < m_rows; ++row)
        for (std::int32_t column = 0; column < m_columns; ++column) {
            m_cellAnimation->setFrame(m_mask[static_cast<size_t>(row * m_columns + column)]);
            // The grid origin already holds the level offset.
            Engine::cVector2 at{m_gridOrigin.x + size * static_cast<float>(column), m_gridOrigin.y + size * static_cast<float>(row)};
            if (g_game != nullptr && g_game->m_panZoom != nullptr)
                g_game->m_panZoom->worldToScreen(at);
            m_cellAnimation->draw(at.x, at.y, 0.0f, scale, 0.0f);
        }
}

void cTowerEditorMode::save()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // Nothing is written unless a mask file was read at load.
    if (m_maskFileName.empty() || files == nullptr || m_mask.empty())
        return;
    // The cached resource is forgotten before and after the write, so a later load rereads the
    // file.
    forget(m_maskFileName);
    // Into the per-user folder, through a temporary file: the data folder's copy is never touched.
    std::unique_ptr<Engine::iFile> file;
    try {
        file.reset(files->openForWrite(m_maskFileName, true));
    } catch (...) {
        Engine::trace("(EE) Editor: mask %s cannot be written.", m_maskFileName.c_str());
        return;
    }
    if (!file)
        return;
    const auto count = static_cast<std::uint32_t>(m_mask.size());
    file->write(m_mask.data(), count);
    if (!file->commit())
        Engine::trace("(EE) Editor: mask %s not written.", m_maskFileName.c_str());
    forget(m_maskFileName);
}
