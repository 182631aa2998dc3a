/*
 * Tests whether two controls overlap, first by their centred boxes and then, when either control
 * has an alpha mask, point by point over the shared region. A mask is read as columns of bits
 * spread across the control's box. A point collides only when both controls are solid there. With
 * no masks at all the answer is true without any box test.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mathutil.h"
#include "ui/control.h"

namespace Engine {

namespace {

// One control's side of the overlap test. An absent mask stands for a solid
// rectangle, so that a control without a mask collides by its box.
struct cMaskSide {
    const AlphaMask* mask;
    float left;
    float top;
    float width;
    float height;

    bool solidAt(float x, float y) const
    {
        if (mask == nullptr)
            return true;
        if (mask->empty() || mask->front().empty() || width <= 0.0f || height <= 0.0f)
            return false;
        // Maps the box onto the mask's last index: with 11 columns over a width of 100, x = left +
        // 50 reads column 5.
        const auto columns = static_cast<float>(mask->size() - 1);
        const auto bits = static_cast<float>(mask->front().size() - 1);
        const auto column = static_cast<size_t>(std::clamp(truncateTo<int64_t>(columns * (x - left) / width), int64_t{0}, static_cast<int64_t>(columns)));
        const std::vector<bool>& data = (*mask)[column];
        const auto bit = static_cast<size_t>(std::clamp(truncateTo<int64_t>(bits * (y - top) / height), int64_t{0}, static_cast<int64_t>(bits)));
        return bit < data.size() && data[bit];
    }
};

} // namespace

bool cControl::collide(const cControl& a, const cControl& b, const AlphaMask* maskA, const AlphaMask* maskB)
{
    if (maskA == nullptr && maskB == nullptr)
        return true;
    // Half the summed sizes minus the distance between centres: sizes 10 and 20 with centres at 0
    // and 12 overlap by 3.
    const float overlapX = (a.m_size.x + b.m_size.x) / 2 - std::fabs(a.m_position.x - b.m_position.x);
    const float overlapY = (a.m_size.y + b.m_size.y) / 2 - std::fabs(a.m_position.y - b.m_position.y);
    if (overlapX < 0.0f || overlapY < 0.0f)
        return false;

    const cMaskSide sideA{maskA, a.m_position.x - a.m_size.x / 2, a.m_position.y - a.m_size.y / 2, a.m_size.x, a.m_size.y};
    const cMaskSide sideB{maskB, b.m_position.x - b.m_size.x / 2, b.m_position.y - b.m_size.y / 2, b.m_size.x, b.m_size.y};
    const float left = std::max(sideA.left, sideB.left);
    const float top = std::max(sideA.top, sideB.top);
    const float width = std::min(overlapX, std::min(a.m_size.x, b.m_size.x));
    const float height = std::min(overlapY, std::min(a.m_size.y, b.m_size.y));

    // Steps in whole units from the truncated edge, so the sampled points are integer positions
    // across the overlap.
    for (float i = std::trunc(left); i < left + width; i += 1.0f) {
        for (float j = std::trunc(top); j < top + height; j += 1.0f) {
            if (sideA.solidAt(i, j) && sideB.solidAt(i, j))
                return true;
        }
    }
    return false;
}

} // namespace Engine
