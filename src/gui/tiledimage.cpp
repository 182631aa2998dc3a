/*
 * Builds a resizable nine-slice panel from one sprite node. load moves the sprite's anchor onto
 * the panel and clones the sprite into nine pieces. It cuts the sprite's rect into a 3x3 grid of
 * sub-rects, one per piece, and works out how many edge and centre tiles fill the panel, either
 * from "tiles_count" or from "extents". render then anchors the panel once and draws the corners,
 * the repeated edges and the centre grid, stepping by each piece's scaled size. Reads of the
 * relative-to-parent flag go through the top-left piece, while writes reach all nine pieces.
 */
#include "gui/tiledimage.h"

#include <algorithm>

#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** How many tiles of `tile` fit in `span`; none for a tile without size (or a span that leaves no room). */
std::uint32_t tilesIn(float span, std::int32_t tile)
{
    if (tile == 0)
        return 0;
    // A negative span, where the corners take more than the extent, gives 0 rather than a wrapped
    // count; for example a span of 68 with a 16-pixel tile truncates 4.25 to 4.
    return static_cast<std::uint32_t>(std::max(0, Engine::truncateToInt(span / static_cast<float>(tile))));
}

/** A count read as a signed number: a negative one counts as not given. */
std::uint32_t countOf(std::int32_t value) { return static_cast<std::uint32_t>(std::max(0, value)); }

/**
 * A damaged layout can ask for millions of repeats (a count as given, or a
 * tiny tile over a huge extent), which every frame would spend drawing: the
 * count is held at the cap, with a trace.
 */
std::uint32_t capped(std::uint32_t count, const char* axis)
{
    if (count <= guiTiledImage::kMaxTiles)
        return count;
    Engine::trace("(WW) guiTiledImage: %u tiles %s, held at %u", count, axis, guiTiledImage::kMaxTiles);
    return guiTiledImage::kMaxTiles;
}

} // namespace

guiTiledImage::guiTiledImage(std::int32_t id, const Engine::iXML& node) : guiObject(id)
{
    gfxReadFloat(node, L"deep", m_deep);
    load(node);
}

guiTiledImage::~guiTiledImage() = default;

void guiTiledImage::load(const Engine::iXML& node)
{
    // The anchor is moved onto the panel and the sprite reset to anchor 0 and hotspot (0, 0)
    // before cloning, so every clone inherits the reset and draws from its own top-left; render
    // applies m_anchor once for the whole panel.
    auto corner = std::make_unique<gfxSprite>(node);
    m_anchor = corner->getAnchor();
    corner->setAnchor(0);
    corner->setHotspot({0, 0});
    m_pieces[TopLeft] = std::move(corner);
    for (std::size_t i = TopLeft + 1; i < PieceCount; ++i)
        m_pieces[i] = m_pieces[TopLeft]->clone();

    gfxRect r;
    m_pieces[TopLeft]->getRect(r);
    gfxIntPair tile, count;
    gfxReadIntPair(node, L"tile_size", tile);
    gfxReadIntPair(node, L"tiles_count", count);
    m_tilesAcross = capped(countOf(count.x), "across");
    m_tilesDown = capped(countOf(count.y), "down");
    Engine::cVector2 extents;
    gfxReadVector(node, L"extents", extents);
    gfxReadVector(node, L"position", m_position);

    const float tw = static_cast<float>(tile.x), th = static_cast<float>(tile.y);
    // Corners take what is left around a centred tile: a 48x48 rect with 16x16 tiles gives left =
    // top = (48 - 16) / 2 = 16.
    const float left = (r.width - tw) * 0.5f, top = (r.height - th) * 0.5f;
    float right = left, bottom = top;
    // With an explicit count and an extent, the right column absorbs the remainder: extents.x 100,
    // left 16, three 16-pixel tiles gives right = 100 - 16 - 48 = 36.
    if (m_tilesAcross != 0 && extents.x != 0.0f)
        right = extents.x - left - static_cast<float>(m_tilesAcross) * tw;
    if (m_tilesDown != 0 && extents.y != 0.0f)
        bottom = extents.y - top - static_cast<float>(m_tilesDown) * th;
    if (m_tilesAcross == 0)
        m_tilesAcross = capped(tilesIn(extents.x - left - right, tile.x), "across");
    if (m_tilesDown == 0)
        m_tilesDown = capped(tilesIn(extents.y - top - bottom, tile.y), "down");

    const float widths[3] = {left, tw, right};
    const float heights[3] = {top, th, bottom};
    float x = r.x;
    for (std::size_t column = 0; column < 3; ++column) {
        float y = r.y;
        for (std::size_t row = 0; row < 3; ++row) {
            // row * 3 + column matches the row-by-row order of ePiece, so column 0 row 1 is Left
            // and column 1 row 1 is Centre.
            m_pieces[row * 3 + column]->setRect({x, y, widths[column], heights[row], false});
            // A texture only one tile high (or wide) gives every row (column) its top (left).
            if (th != r.height)
                y += heights[row];
        }
        if (tw != r.width)
            x += widths[column];
    }
}

void guiTiledImage::render()
{
    // The parent offset is added before anchoring; a panel relative to its parent skips the screen
    // anchor.
    Engine::cVector2 p = m_position + m_offset;
    if (!isAnchorRelativeParent())
        applyScreenAnchor(m_anchor, p.x, p.y);
    auto width = [this](ePiece piece) { return static_cast<float>(m_pieces[piece]->getScaledWidth()); };
    auto height = [this](ePiece piece) { return static_cast<float>(m_pieces[piece]->getScaledHeight()); };

    const float innerLeft = p.x + width(TopLeft), innerTop = p.y + height(TopLeft);
    // The bottom row sits below tilesDown left-edge heights, so the bottom corners line up with
    // where the side loop stops.
    const float bottomY = innerTop + static_cast<float>(m_tilesDown) * height(Left);
    m_pieces[TopLeft]->drawAt(p.x, p.y);
    m_pieces[BottomLeft]->drawAt(p.x, bottomY);
    float x = innerLeft;
    for (std::uint32_t i = 0; i < m_tilesAcross; ++i, x += width(Top)) {
        m_pieces[Top]->drawAt(x, p.y);
        m_pieces[Bottom]->drawAt(x, bottomY);
    }
    // After the loop x has advanced tilesAcross top-edge widths past innerLeft, which places the
    // right-hand corners; rightX below repeats the same sum for the right edge.
    m_pieces[TopRight]->drawAt(x, p.y);
    m_pieces[BottomRight]->drawAt(x, bottomY);

    const float rightX = innerLeft + static_cast<float>(m_tilesAcross) * width(Top);
    float y = innerTop;
    for (std::uint32_t j = 0; j < m_tilesDown; ++j, y += height(Left)) {
        m_pieces[Left]->drawAt(p.x, y);
        m_pieces[Right]->drawAt(rightX, y);
    }

    for (std::uint32_t j = 0; j < m_tilesDown; ++j)
        for (std::uint32_t i = 0; i < m_tilesAcross; ++i)
            m_pieces[Centre]->drawAt(innerLeft + static_cast<float>(i) * width(Centre), innerTop + static_cast<float>(j) * height(Centre));
}

bool guiTiledImage::isAnchorRelativeParent() const { return m_pieces[TopLeft]->getAnchorRelativeParent(); }

void guiTiledImage::setAnchorRelativeParent(bool relative)
{
    for (const auto& piece : m_pieces)
        piece->setAnchorRelativeParent(relative);
}

void guiTiledImage::reload() { m_pieces[TopLeft]->reload(); }
