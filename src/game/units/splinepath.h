#pragma once

#include <vector>

#include "vector2.h"

/**
 * A uniform cubic B-spline through a few base points, sampled once into a
 * dense polyline. A place on it is a fractional sample index: 0 is the first
 * sample, getPointCount() the end. Neighbouring samples lie 0.5 to about 0.71
 * units apart, so an index is close to a length in half units.
 *
 * Build a path once, after its base points are in: build() adds two mirrored
 * end points to the base points and appends the samples, so a second build()
 * would add both again. Editing goes through rebuild(), which keeps the base
 * points as they were.
 */
class cSplinePath {
public:
    cSplinePath() = default;
    /** Room for n base points. */
    explicit cSplinePath(unsigned n);
    virtual ~cSplinePath() = default;

    void addBasePoint(const Engine::cVector2& point);
    /**
     * Samples the curve. With three base points or more, 2·P0 − P1 goes in
     * front and 2·Pn−1 − Pn−2 at the back, and every segment of four
     * consecutive entries is sampled. With fewer there is no curve: nothing
     * is sampled and a trace says so. Always true: a caller that needs the
     * curve asks getPointCount().
     */
    bool build();
    unsigned getBasePointCount() const { return static_cast<unsigned>(m_basePoints.size()); }
    const std::vector<Engine::cVector2>& getBasePoints() const { return m_basePoints; }

    unsigned getPointCount() const { return static_cast<unsigned>(m_points.size()); }
    const std::vector<Engine::cVector2>& getPoints() const { return m_points; }
    /** Sample i into out; false (out untouched) past the end. */
    bool getPoint(unsigned i, Engine::cVector2& out) const;
    /**
     * The position at fractional index t, linear between neighbouring samples,
     * the last sample from there on. False (out untouched) when t is −1 or
     * less, not a number, or its whole part is past the last sample.
     */
    bool getPointAt(float t, Engine::cVector2& out) const;
    /**
     * Heading in radians of the step into sample i, i clamped to 1 .. count − 1
     * (so 0 gives the first step's heading); 0 with fewer than two samples.
     */
    float getAngleAt(unsigned i) const;
    /** The sample nearest to (x, y) by a full scan; the lowest index on ties; 0 when empty. */
    unsigned findNearestPoint(float x, float y) const;
    /**
     * The nearest sample by a local walk from start (the last sample when start
     * is past the end): forward while samples get strictly closer, then back
     * from start − 1 likewise. For a unit that changes to a neighbouring path.
     */
    unsigned findNearestPointFrom(float x, float y, unsigned start) const;

    // Level editor.
    /** Nothing when i is out of range. */
    void setBasePoint(unsigned i, float x, float y);
    /** Nothing when i is out of range. */
    void removeBasePoint(unsigned i);
    /** Inserts after the nearest base point (the first on ties), or appends; returns the new index. */
    unsigned insertBasePoint(const Engine::cVector2& point);
    /** Samples again from the base points, which stay without the added end points; true, as build. */
    bool rebuild();

private:
    void sampleSegment(const Engine::cVector2* c);

    std::vector<Engine::cVector2> m_basePoints;
    std::vector<Engine::cVector2> m_points;
    // getAngleAt's arc tangents, made with the samples: every unit asks for
    // its heading each step.
    std::vector<float> m_headings;
};
