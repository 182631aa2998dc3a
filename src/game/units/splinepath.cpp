/*
 * Turns a list of base points into a dense sampled path. build pads both ends with mirrored
 * points, evaluates a uniform cubic B-spline over every window of four points, keeps only samples
 * that moved far enough, then stores one heading per pair of neighbouring samples. Units are
 * placed by sample index, whole or fractional. The editing methods change the base points, and
 * rebuild samples them again without keeping the padding.
 */
#include "game/units/splinepath.h"

#include <cmath>

#include "mathutil.h"
#include "trace.h"

#include "safeguards.h"

using Engine::cVector2;

namespace {

// Samples are kept only when they move at least this far along either axis.
constexpr float kMinSampleStep = 0.5f;
constexpr float kParameterStep = 0.0005f;
constexpr size_t kSampleRoomPerEntry = 150;
// Searches start from a best distance that any real sample beats.
constexpr float kFarAway = 1e13f;
constexpr float kInsertReach = 1e12f;

float squaredDistance(const cVector2& p, float x, float y)
{
    const float dx = p.x - x;
    const float dy = p.y - y;
    return dx * dx + dy * dy;
}

} // namespace

cSplinePath::cSplinePath(unsigned n)
{
    m_basePoints.reserve(n);
}

void cSplinePath::addBasePoint(const cVector2& point)
{
    m_basePoints.push_back(point);
}

bool cSplinePath::build()
{
    const size_t n = m_basePoints.size();
    if (n >= 3) {
        // Mirrors the second point through the first. With p0 = (0, 0) and p1 = (10, 0) the front
        // point is (-10, 0), and the curve then begins at (-10 + 0 + 10) / 6 = 0, exactly on p0.
        const cVector2 front = m_basePoints[0] * 2.0f - m_basePoints[1];
        const cVector2 back = m_basePoints[n - 1] * 2.0f - m_basePoints[n - 2];
        m_basePoints.insert(m_basePoints.begin(), front);
        m_basePoints.push_back(back);
    }
    const size_t m = m_basePoints.size();
    m_points.reserve(kSampleRoomPerEntry * m);
    // Fewer than three base points give no samples, yet build still returns true; getPoint then
    // fails for every index.
    if (m < 4) {
        Engine::trace("** Path should contain 4 or more base points!");
        return true;
    }
    // Window k uses base points k to k+3, so m padded points give m - 3 segments; three base
    // points become five and give two segments.
    for (size_t k = 0; k + 3 < m; ++k)
        sampleSegment(&m_basePoints[k]);
    m_headings.clear();
    // m_headings ends one shorter than m_points: entry k-1 is the direction from sample k-1 to
    // sample k.
    for (size_t k = 1; k < m_points.size(); ++k) {
        const cVector2 step = m_points[k] - m_points[k - 1];
        m_headings.push_back(Engine::fastAtan2(step.y, step.x));
    }
    return true;
}

// The parameter runs in single precision exactly as the stored levels were
// sampled: rounding decides which points pass the step test, and every unit's
// place along the path depends on the sample count.
void cSplinePath::sampleSegment(const cVector2* c)
{
    // Each segment is evaluated about 2000 times. The point shared by neighbouring segments moves
    // less than the step, so the step test drops its repeat.
    for (float u = 0.0f; u <= 1.0f; u += kParameterStep) {
        const float u2 = u * u;
        const float u3 = u2 * u;
        const float a = 1.0f - u;
        const float w0 = a * a * a;
        const float w1 = 3.0f * u3 - 6.0f * u2 + 4.0f;
        const float w2 = -3.0f * u3 + 3.0f * u2 + 3.0f * u + 1.0f;
        const float w3 = u3;
        const cVector2 p((w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x) / 6.0f,
                         (w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y) / 6.0f);
        // The test is per axis, not by distance: a move of (0.4, 0.4) is dropped even though it
        // spans about 0.57.
        if (m_points.empty() || std::fabs(p.x - m_points.back().x) >= kMinSampleStep
            || std::fabs(p.y - m_points.back().y) >= kMinSampleStep)
            m_points.push_back(p);
    }
}

bool cSplinePath::getPoint(unsigned i, cVector2& out) const
{
    if (i >= m_points.size())
        return false;
    out = m_points[i];
    return true;
}

bool cSplinePath::getPointAt(float t, cVector2& out) const
{
    // Checked as a float first: converting an out-of-range float to an
    // integer is undefined. Indexes above -1 truncate to sample 0.
    const float count = static_cast<float>(m_points.size());
    if (!(t > -1.0f) || !(t < count))
        return false;
    const auto i = static_cast<unsigned>(static_cast<int64_t>(t));
    if (i >= m_points.size())
        return false;
    // For t between -1 and 0, floor gives -1. At t = -0.5, i is 0 and f is 0.5, halfway from
    // sample 0 to sample 1.
    const float f = t - std::floor(t);
    // At the last sample j equals i, so any t in [count - 1, count) returns the last sample.
    const unsigned j = i + 1 < m_points.size() ? i + 1 : i;
    out = m_points[i] + (m_points[j] - m_points[i]) * f;
    return true;
}

float cSplinePath::getAngleAt(unsigned i) const
{
    const size_t n = m_points.size();
    if (n < 2)
        return 0.0f;
    // The index is clamped to 1 through n - 1: index 0 takes the first step's heading, and indexes
    // past the end take the last.
    const size_t k = i < 1 ? 1 : (i > n - 1 ? n - 1 : i);
    return m_headings[k - 1];
}

unsigned cSplinePath::findNearestPoint(float x, float y) const
{
    unsigned nearest = 0;
    // The strict comparison keeps the earliest index on ties, and an empty path returns 0.
    float best = kFarAway;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const float d = squaredDistance(m_points[i], x, y);
        if (d < best) {
            best = d;
            nearest = static_cast<unsigned>(i);
        }
    }
    return nearest;
}

unsigned cSplinePath::findNearestPointFrom(float x, float y, unsigned start) const
{
    const size_t n = m_points.size();
    if (n == 0)
        return 0;
    // The walk goes forward while the distance strictly falls, then backward from start. The
    // backward walk moves only if sample start - 1 beats the best found ahead. It can stop at a
    // local minimum.
    const size_t s = start < n ? start : n - 1;
    size_t nearest = s;
    float best = kFarAway;
    for (size_t i = s; i < n; ++i) {
        const float d = squaredDistance(m_points[i], x, y);
        if (!(d < best))
            break;
        best = d;
        nearest = i;
    }
    // Counts from start - 1 down to 0 without wrapping the unsigned index.
    for (size_t i = s; i-- > 0;) {
        const float d = squaredDistance(m_points[i], x, y);
        if (!(d < best))
            break;
        best = d;
        nearest = i;
    }
    return static_cast<unsigned>(nearest);
}

void cSplinePath::setBasePoint(unsigned i, float x, float y)
{
    if (i < m_basePoints.size())
        m_basePoints[i] = cVector2(x, y);
}

void cSplinePath::removeBasePoint(unsigned i)
{
    if (i < m_basePoints.size())
        m_basePoints.erase(m_basePoints.begin() + i);
}

unsigned cSplinePath::insertBasePoint(const cVector2& point)
{
    size_t nearest = m_basePoints.size();
    float best = kInsertReach;
    for (size_t i = 0; i < m_basePoints.size(); ++i) {
        const float d = (m_basePoints[i] - point).length();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // The point goes right after its nearest base point, or at the end when there are none. With
    // (0,0), (100,0), (200,0), the point (110,5) lands at index 2.
    const size_t at = nearest < m_basePoints.size() ? nearest + 1 : m_basePoints.size();
    m_basePoints.insert(m_basePoints.begin() + static_cast<std::ptrdiff_t>(at), point);
    return static_cast<unsigned>(at);
}

bool cSplinePath::rebuild()
{
    // build inserts the mirrored end points into m_basePoints. Restoring the copy keeps edit
    // indexes on the caller's points and stops the list growing on every rebuild.
    const std::vector<cVector2> basePoints = m_basePoints;
    m_points.clear();
    m_headings.clear();
    const bool built = build();
    m_basePoints = basePoints;
    return built;
}
