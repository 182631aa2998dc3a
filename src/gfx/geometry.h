#pragma once

#include <vector>

#include "vector2.h"

/**
 * @file
 * Plane geometry of aiming, flight and paths.
 */

/**
 * Whether segment a-b crosses segment c-d. The side tests are strict, so an
 * end lying exactly on the other line counts with the points below it; unlike
 * the engine's intersectSegments, touching ends are not a crossing by rule.
 */
bool segmentsIntersect(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d);
/** The point where line a-b meets line c-d; parallel lines give non-finite values (test segmentsIntersect first). */
void lineIntersection(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d,
                      Engine::cVector2& out);
/** 1 when (px, py) is on the positive side of the line (x0, y0)-(x1, y1) (the cross product's sign), -1 on the other, 0 on it. */
int pointSide(float x0, float y0, float x1, float y1, float px, float py);
/**
 * The two points at distance r from c on the line through c at right angles
 * to the direction d: the one with the larger x first (for r > 0). Empty when
 * r is 0 or d.y is 0 (the perpendicular is then vertical, which the slope
 * form cannot hold). p plays no part in the result.
 */
std::vector<Engine::cVector2> perpendicularPointsAtDistance(const Engine::cVector2& p, const Engine::cVector2& d, float r,
                                                            const Engine::cVector2& c);
/**
 * Turns angle towards target by step (when more than a degree away) and
 * repeats, counting tol each pass, until angle is within tol of target (true)
 * or the count reaches limit (false). A limit of 0 or less changes nothing.
 * A tol of 0 or less makes one pass; a tol too small to move the count any
 * more ends the loop, so no limit and tol can make it run forever.
 */
bool rotateTowards(float step, float target, float tol, float limit, float& angle);
