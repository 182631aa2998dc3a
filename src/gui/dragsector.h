#pragma once

#include "vector2.h"

/**
 * @file
 * The direction test of drag gestures: whether a drag lies inside a sector
 * of directions. The sector is given in radians from "sector_start" to
 * "sector_end" (read in degrees). Its angles are measured from the right
 * (axis (1, 0)); a sector that starts at pi or later is measured from the
 * left instead (both ends less pi, axis (-1, 0)). The angle between a drag
 * and the axis is unsigned, so a sector of 45 to 135 degrees takes drags up
 * and down alike.
 */

/** Degrees of "sector_start" and "sector_end" to the radians the test takes. */
float guiSectorRadians(float degrees);

/** Whether the drag d lies strictly between the sector's ends; a drag of (0, 0) has the angle 0. */
bool guiIsDragInSector(const Engine::cVector2& d, float sectorStart, float sectorEnd);
