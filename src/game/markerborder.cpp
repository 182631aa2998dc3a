/*
 * Finds where the line from the visible field's centre toward a path's start crosses the field's
 * edge. findMarkerBorderPoint samples the path at 0 and passes the global screen size and the
 * camera to computeMarkerBorderPoint. That function builds the field rectangle in level
 * coordinates, finds the first crossed edge in a fixed order through crossedEdge, and intersects
 * that edge with the line. Nothing is kept between calls; every result goes into the caller's
 * sMarkerBorderPoint.
 */
#include "game/markerborder.h"

#include "game/panzoom.h"
#include "game/units/path.h"
#include "game/world.h"
#include "gfx/geometry.h"
#include "gfx/renderer.h"
#include "trace.h"

#include "safeguards.h"

namespace {

/** The first edge the segment start-centre crosses, tested top, bottom, left, right; -1 when none. */
std::int32_t crossedEdge(const Engine::cVector2& start, const Engine::cVector2& centre, const Engine::cVector2 (&edges)[4][2])
{
    for (std::int32_t edge = 0; edge < 4; ++edge)
        if (segmentsIntersect(start, centre, edges[edge][0], edges[edge][1]))
            return edge;
    return -1;
}

} // namespace

bool computeMarkerBorderPoint(const Engine::cVector2& start, float zoom, const Engine::cVector2& offset, float screenWidth,
                              float screenHeight, const cArray<float, 4>& insets, sMarkerBorderPoint& out)
{
    // Screen size in level units. The margin is half of whatever width lies beyond a 4:3 frame: a
    // 1024x600 screen at zoom 1 gives width 1024, a 4:3 width of 800 and a margin of 112. A screen
    // narrower than 4:3 gives a negative margin, which widens the field past the screen.
    const float width = screenWidth / zoom;
    const float height = screenHeight / zoom;
    const float margin = (width - height * 4.0f / 3.0f) * 0.5f;
    // Insets are indexed left 0, top 1, right 2, bottom 3. The camera offset moves the rectangle
    // into level coordinates.
    const float left = insets[0] + margin + offset.x;
    const float right = width - insets[2] - margin + offset.x;
    const float top = insets[1] + offset.y;
    const float bottom = height - insets[3] + offset.y;
    const Engine::cVector2 a(left, top), b(right, top), c(left, bottom), d(right, bottom);
    // The pair order matches kTop, kBottom, kLeft and kRight, so the index crossedEdge returns can
    // be stored as the edge.
    const Engine::cVector2 edges[4][2] = {{a, b}, {c, d}, {a, c}, {b, d}};
    out.start = start;
    out.centre = Engine::cVector2(width * 0.5f + offset.x, height * 0.5f + offset.y);
    out.corrected = false;
    const Engine::cVector2& centre = out.centre;
    Engine::cVector2 from = start;
    // A segment from a start outside the field to the centre must cross an edge; a start inside
    // crosses none.
    std::int32_t edge = crossedEdge(from, centre, edges);
    if (edge < 0) {
        const Engine::cVector2 away = start - centre;
        const float length = away.length();
        // A start on the centre points nowhere: there is no edge to find.
        if (!(length > 0.0f))
            return false;
        // The start is moved along its own direction from the centre, to a distance equal to the
        // centre's length. With the centre at (512,300), whose length is about 593, a start at
        // (600,300) becomes about (1105,300), which lies beyond a right edge at 912.
        from = centre + away * (centre.length() / length);
        out.corrected = true;
        edge = crossedEdge(from, centre, edges);
        if (edge < 0)
            return false;
    }
    out.edge = edge;
    // The chosen edge is intersected with the line from the pushed start to the centre; out.start
    // keeps the unpushed value.
    lineIntersection(edges[edge][0], edges[edge][1], from, centre, out.point);
    return true;
}

bool findMarkerBorderPoint(const cWorld& world, const cPanZoom& camera, std::int32_t pathId, const cArray<float, 4>& insets,
                           sMarkerBorderPoint& out)
{
    const cPath* path = world.findPath(pathId);
    Engine::cVector2 start;
    // The path's point at parameter 0 serves as its start.
    if (path == nullptr || !path->getPointAt(0.0f, start))
        return false;
    if (computeMarkerBorderPoint(start, camera.getZoom(), camera.getOffset(), static_cast<float>(g_screenWidth),
                                 static_cast<float>(g_screenHeight), insets, out))
        return true;
    // The trace is written only when a path was found but no border point could be computed.
    Engine::trace("Path (id %d) inside level, but his start point should be outside.", pathId);
    return false;
}
