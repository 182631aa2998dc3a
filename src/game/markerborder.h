#pragma once

#include <cstdint>

#include "app/array.h"
#include "vector2.h"

class cPanZoom;
class cWorld;

/**
 * @file
 * Where a path enters the playing field as the wave entry markers see it:
 * the field is the screen seen through the camera, narrowed to a 4:3 frame
 * and moved in by four insets (left, top, right, bottom); the border point
 * is where the line from the field's centre to the path's start point
 * crosses the field's edge.
 */

/** A path's entry into the bordered field. */
struct sMarkerBorderPoint {
    /** Edges in the order they are tested. */
    static constexpr std::int32_t kTop = 0;
    static constexpr std::int32_t kBottom = 1;
    static constexpr std::int32_t kLeft = 2;
    static constexpr std::int32_t kRight = 3;

    /** The crossing point, in level coordinates. */
    Engine::cVector2 point;
    std::int32_t edge = kTop;
    /** The path's start point as it is, before any correction. */
    Engine::cVector2 start;
    /** The field's centre. */
    Engine::cVector2 centre;
    /** The start lay inside the field and was pushed out to find the point. */
    bool corrected = false;

    /** On the top or bottom edge: things line up along x. */
    bool isHorizontal() const { return edge == kTop || edge == kBottom; }
};

/**
 * The border point of a start point on a screen of that size under a camera
 * of that zoom and offset. A start inside the field is first pushed out from
 * the centre by the centre's own length; false when it is still inside then,
 * or when it lies on the centre and so has no direction.
 */
bool computeMarkerBorderPoint(const Engine::cVector2& start, float zoom, const Engine::cVector2& offset, float screenWidth,
                              float screenHeight, const cArray<float, 4>& insets, sMarkerBorderPoint& out);

/**
 * The border point of the path on the current screen and camera. False
 * without the path or its first sample, and (with the trace "Path (id %d)
 * inside level, but his start point should be outside.") without a point.
 */
bool findMarkerBorderPoint(const cWorld& world, const cPanZoom& camera, std::int32_t pathId, const cArray<float, 4>& insets,
                           sMarkerBorderPoint& out);
