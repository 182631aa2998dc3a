#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/object.h"

class gfxSprite;

namespace Engine {
class iXML;
}

/**
 * A resizable panel cut from one texture area in nine pieces: four corners,
 * four edges repeated along the sides and a centre repeated over the inside.
 * The pieces are drawn from the panel's top-left corner ("position"),
 * anchored as the sprite node says unless the panel is placed relative to its
 * parent. Its colour is stored but not applied.
 */
class guiTiledImage : public guiObject {
public:
    /** Piece order: row by row from the top-left. */
    enum ePiece : std::size_t { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight, PieceCount };
    /** Repeats across and down are each held at this: 8-pixel tiles still span a 2048-pixel panel. */
    static constexpr std::uint32_t kMaxTiles = 256;

    guiTiledImage(std::int32_t id, const Engine::iXML& node);
    ~guiTiledImage() override;

    void render() override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    std::int32_t getAnchor() const override { return m_anchor; }
    void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() const override;
    void setAnchorRelativeParent(bool relative) override;
    /** The top-left piece's texture, which the others share. */
    void reload() override;

    /**
     * The sprite keys (texture and area of the whole nine-slice), "tile_size"
     * (the edge and centre piece size), "tiles_count" (repeats across and
     * down; computed from "extents", the panel's size, when 0; each held at
     * kMaxTiles) and "position".
     */
    void load(const Engine::iXML& node);

    const gfxSprite& getPiece(ePiece piece) const { return *m_pieces[piece]; }
    std::uint32_t getTilesAcross() const { return m_tilesAcross; }
    std::uint32_t getTilesDown() const { return m_tilesDown; }

private:
    Engine::cVector2 m_position;
    std::array<std::unique_ptr<gfxSprite>, PieceCount> m_pieces;
    std::uint32_t m_tilesAcross = 0;
    std::uint32_t m_tilesDown = 0;
    std::int32_t m_anchor = 0;
};
