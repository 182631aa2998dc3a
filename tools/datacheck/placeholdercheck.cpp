#include "placeholdercheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image.h"

namespace DataCheck {

namespace {

constexpr int kMinSide = 24;
constexpr int kMaxSide = 256;
/** A brightness step that reads as an edge. */
constexpr int kEdge = 20;
/** Shades within this of each other read as one. */
constexpr int kEven = 10;
/** Slack, in pixels, between the sides of one square. */
constexpr int kSlack = 2;
/** The inset from the sides that leaves the bevel out of the inside. */
constexpr int kInset = 4;

/** One straight run of an edge: the line it lies on and its extent along it. */
struct sRun {
    int line;
    int from;
    int to;
};

class cPicture {
public:
    explicit cPicture(const Engine::cImage& image) : m_width(image.width), m_height(image.height)
    {
        m_light.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
        m_opaque.resize(m_light.size());
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y) * image.pitch + static_cast<std::size_t>(x) * 4];
                const std::size_t i = index(x, y);
                m_light[i] = (p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000;
                m_opaque[i] = p[3] == 255;
            }
    }

    /** The straight edges between line u - 1 and line u (rows when horizontal, else columns). */
    std::vector<sRun> runs(bool horizontal) const
    {
        std::vector<sRun> out;
        const int lines = horizontal ? m_height : m_width, length = horizontal ? m_width : m_height;
        for (int u = 1; u < lines; ++u) {
            bool open = false;
            int from = 0, sign = 0, near = 0, far = 0;
            const auto close = [&](int to) {
                if (open && to - from >= kMinSide)
                    out.push_back({u, from, to - 1});
                open = false;
            };
            for (int v = 0; v < length; ++v) {
                const std::size_t here = horizontal ? index(v, u) : index(u, v);
                const std::size_t before = horizontal ? index(v, u - 1) : index(u - 1, v);
                const int step = m_opaque[here] && m_opaque[before] ? m_light[here] - m_light[before] : 0;
                if (std::abs(step) < kEdge) {
                    close(v);
                    continue;
                }
                const int s = step > 0 ? 1 : -1;
                // The edge goes on while it keeps its direction and one side stays one shade.
                if (open && s == sign && (std::abs(m_light[here] - near) <= kEven || std::abs(m_light[before] - far) <= kEven))
                    continue;
                close(v);
                open = true;
                from = v;
                sign = s;
                near = m_light[here];
                far = m_light[before];
            }
            close(length);
        }
        return out;
    }

    /** Whether most of the rectangle's inside is one brightness. */
    bool flatInside(int x0, int y0, int x1, int y1) const
    {
        std::vector<int> shades;
        for (int y = y0 + kInset; y < y1 - kInset; ++y)
            for (int x = x0 + kInset; x < x1 - kInset; ++x)
                shades.push_back(m_light[index(x, y)]);
        if (shades.empty())
            return false;
        std::vector<int> sorted = shades;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const int median = sorted[sorted.size() / 2];
        const auto even = std::count_if(shades.begin(), shades.end(), [median](int s) { return std::abs(s - median) <= kEven; });
        return even * 5 >= static_cast<std::ptrdiff_t>(shades.size()) * 4;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x); }

    int m_width;
    int m_height;
    std::vector<int> m_light;
    std::vector<bool> m_opaque;
};

bool near(int a, int b) { return std::abs(a - b) <= kSlack; }

/** A side that runs along the line at, over from .. to at least. */
bool hasSide(const std::vector<sRun>& runs, int at, int from, int to)
{
    return std::any_of(runs.begin(), runs.end(), [&](const sRun& r) { return near(r.line, at) && r.from <= from + kSlack && r.to >= to - kSlack - 1; });
}

bool overlapping(const sFlatSquare& a, const sFlatSquare& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

std::vector<sFlatSquare> findFlatSquares(const Engine::cImage& image)
{
    std::vector<sFlatSquare> found;
    if (image.format != Engine::ePixelFormat::A8R8G8B8 || image.width < kMinSide || image.height < kMinSide)
        return found;
    const cPicture picture(image);
    const std::vector<sRun> rows = picture.runs(true);
    const std::vector<sRun> columns = picture.runs(false);
    for (const sRun& top : rows) {
        for (const sRun& bottom : rows) {
            const int height = bottom.line - top.line, width = top.to - top.from + 1;
            if (height < kMinSide - kSlack * 2 || !near(top.from, bottom.from) || !near(top.to, bottom.to))
                continue;
            if (std::max(width, height) > kMaxSide || std::max(width, height) * 2 > std::min(width, height) * 3)
                continue;
            if (!hasSide(columns, top.from, top.line, bottom.line) || !hasSide(columns, top.to + 1, top.line, bottom.line))
                continue;
            if (!picture.flatInside(top.from, top.line, top.to + 1, bottom.line))
                continue;
            const sFlatSquare square{top.from, top.line, width, height};
            // A bevel's two outlines are one placeholder.
            if (std::none_of(found.begin(), found.end(), [&](const sFlatSquare& f) { return overlapping(f, square); }))
                found.push_back(square);
        }
    }
    return found;
}

bool isBattlefieldPicture(const std::string& name) { return name.starts_with("game/") || name.starts_with("missionselector/"); }

} // namespace DataCheck
