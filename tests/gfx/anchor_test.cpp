// The anchor table against two screen sizes, and the view offset added after it.

#include <cstdint>

#include <gtest/gtest.h>

#include "gfx/object.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"

namespace {

// A gfxObject whose overrides only store and return values, so the anchor methods called on it
// below are the ones it inherits, run with no texture or drawing behind them.
class cPoint final : public gfxObject {
public:
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(const Engine::cVector2& p) override { m_position = p; }
    const bool& getUseFilter() const override { return m_filter; }
    void setUseFilter(const bool& f) override { m_filter = f; }
    const std::uint32_t& getColor() const override { return m_color; }
    void setColor(const std::uint32_t& c) override { m_color = c; }
    void setAlpha(float a) override { m_alpha = a; }
    void reload() override {}

private:
    Engine::cVector2 m_position;
    bool m_filter = false;
    std::uint32_t m_color = 0xFFFFFFFF;
};

// Where the point (10, 20) must land for one anchor value, on each of the two screen sizes.
struct AnchorCase {
    int anchor;
    float x800, y800;   // on 800 x 600
    float x1025, y1025; // on 1025 x 769: halves truncate to 512 and 384
};

TEST(Anchor, PointsAreMeasuredFromCornersEdgesAndCentre)
{
    // For example, anchor 6 on 1025 x 769 puts x at 1025 - 10 = 1015 and y at 384 + 20 = 404,
    // while anchors 9 and -1, outside 0 to 8, leave the point where anchor 0 does.
    const AnchorCase cases[] = {
        {0, 10, 20, 10, 20},       {1, 790, 20, 1015, 20},   {2, 790, 580, 1015, 749}, {3, 10, 580, 10, 749},
        {4, 410, 320, 522, 404},   {5, 410, 20, 522, 20},    {6, 790, 320, 1015, 404}, {7, 410, 580, 522, 749},
        {8, 10, 320, 10, 404},     {9, 10, 20, 10, 20},      {-1, 10, 20, 10, 20},
    };
    auto device = Platform::gpu::createRecordingDevice(64, 64);
    for (const AnchorCase& c : cases) {
        for (int size = 0; size < 2; ++size) {
            // Each pass builds a new scope for its screen size, and applyAnchorToPoint is checked
            // before setViewOffset, so its expected values carry no offset.
            cRendererScope scope(device.get(), size == 0 ? 800 : 1025, size == 0 ? 600 : 769);
            cPoint p;
            p.setAnchor(c.anchor);
            Engine::cVector2 v(10, 20);
            p.applyAnchorToPoint(v);
            EXPECT_FLOAT_EQ(v.x, size == 0 ? c.x800 : c.x1025) << "anchor " << c.anchor << " size " << size;
            EXPECT_FLOAT_EQ(v.y, size == 0 ? c.y800 : c.y1025) << "anchor " << c.anchor << " size " << size;
            // The camera's view offset is added for every anchor, 0 included.
            scope.renderer->setViewOffset(-5, 7);
            float x = 10, y = 20;
            // Unlike applyAnchorToPoint above, this form adds the offset of (-5, 7) on top of the
            // anchored position.
            p.applyAnchor(x, y);
            EXPECT_FLOAT_EQ(x, (size == 0 ? c.x800 : c.x1025) - 5) << "anchor " << c.anchor;
            EXPECT_FLOAT_EQ(y, (size == 0 ? c.y800 : c.y1025) + 7) << "anchor " << c.anchor;
        }
    }
}

} // namespace
