#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/editormode.h"

class gfxAnimation2;

/**
 * Edits the level's build mask: a grid of cells over the world area, one
 * byte per cell (0, 1 or 2) in the mask file named by the level's
 * background. A press on a cell steps its value 0 -> 1 -> 2 -> 0.
 */
class cTowerEditorMode final : public cEditorMode {
public:
    /** More cells than this come from broken data: no grid is made. */
    static constexpr std::int64_t kMaxCells = 1 << 20;

    cTowerEditorMode();
    ~cTowerEditorMode() override;

    void update(float dt) override;
    void draw() override;
    std::wstring getStatusText() const override;
    void save() override;
    void load(Engine::iXML* missionNode) override;

    std::int32_t getCellSize() const { return m_cellSize; }
    float getCellScale() const { return m_cellScale; }
    const Engine::cVector2& getGridOrigin() const { return m_gridOrigin; }
    const std::vector<std::uint8_t>& getMask() const { return m_mask; }
    std::int32_t getColumns() const { return m_columns; }
    std::int32_t getRows() const { return m_rows; }
    const std::string& getMaskFileName() const { return m_maskFileName; }

private:
    void loadCell();
    void buildGrid();
    void readMask(const std::string& name);

    std::int32_t m_cellSize = 0;
    float m_cellScale = 0.0f;
    std::unique_ptr<gfxAnimation2> m_cellAnimation;
    Engine::cVector2 m_gridOrigin{0.0f, 0.0f};
    std::vector<std::uint8_t> m_mask;
    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    std::string m_maskFileName;
};
