#include "vector2.h"

#include <cmath>

#include "mathutil.h"
#include "matrix.h"

#include "safeguards.h"

namespace Engine {

float cVector2::angle(const cVector2* other) const
{
    if (other == nullptr)
        return fastAtan2(y, x);
    cVector2 a = *this;
    cVector2 b = *other;
    a.normalize();
    b.normalize();
    // Rounding can push the dot product of parallel vectors just past 1,
    // where a plain acos gives not-a-number.
    return acosClamped(a.dot(b));
}

cVector2 cVector2::rotate(float degrees) const
{
    const cMatrix3 r = cMatrix3::rotation(degrees);
    cVector2 out;
    transformVector(r, out);
    return out;
}

void cVector2::transformVector(const cMatrix3& m, cVector2& out) const
{
    m.transformPoint(out, *this);
}

void cVector2::transform(const cMatrix3& m)
{
    const cVector2 in = *this;
    m.transformPoint(*this, in);
}

} // namespace Engine
