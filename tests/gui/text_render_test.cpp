// Real pixels: a text with a prefix, an urgent text at half alpha and an edit
// box with its cursor, in the game's own font on an offscreen GL device.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fake_input.h"
#include "gfx/drawables_fixture.h"
#include "gfx/font.h"
#include "gfx/gfx_fixture.h"
#include "gui/editbox.h"
#include "gui/text.h"
#include "platform/gpu.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kTextW = 128, kTextH = 96;

using testpaths::readSourceFile;

/** The brightest red of the pixels in the rectangle, and the right-most column where red passes 0x80. */
struct Ink {
    int peak = 0;
    int right = -1;
};

TEST(TextRender, PrefixUrgentAndEditBox)
{
    std::unique_ptr<iDevice> device = createOffscreenDevice(kTextW, kTextH);
    ASSERT_NE(device, nullptr);
    setBaseStates(*device);
    cRendererScope scope(device.get(), static_cast<std::int32_t>(kTextW), static_cast<std::int32_t>(kTextH));
    scope.renderer->applyProjection();
    cDrawableResources resources(*device);
    resources.addFile("fonts/sans_20.fnt", readSourceFile("data/fonts/sans_20.fnt"));
    resources.addFile("fonts/sans_20.png", readSourceFile("data/fonts/sans_20.png"));
    resources.addFile("cursor.raw", rawImage(2, 16, [](int, int) { return 0xFF00FF00u; }));
    cFakeInput input;

    const std::string font = R"(font="fonts/sans_20.fnt" texture="fonts/sans_20.png" localized="0" align="1" color="FF0000")";
    const Engine::cXML doc = parseXml("<root><price " + font + R"( position="4 24" string_before="H"/>)" + "<warn " + font +
                                      R"( position="4 52" string="HH" speed="1"/>)" + "<edit " + font +
                                      R"( position="4 56" size="100 24"><cursor texture="cursor.raw" rect="0 0 2 16"/></edit></root>)");
    guiText price(1, &doc, "price");
    price.setText(L"H");
    guiTextUrgent warn(2, &doc, "warn");
    warn.update(0.01f);
    warn.update(0.5f); // half way out
    guiEditBox edit(3, &doc, "edit");
    edit.onShow();
    input.queueChar('H');
    const float oneH = edit.getFont()->measureWidth(L"H", 0);
    ASSERT_GT(oneH, 4.0f);

    device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
    scope.renderer->beginFrame();
    price.render();
    warn.render();
    edit.render();
    scope.renderer->flush();
    std::vector<std::uint32_t> pixels(kTextW * kTextH);
    ASSERT_EQ(device->readBackBuffer(pixels.data(), kTextW, kTextH), Result::Ok);
    scope.renderer->endFrame();

    auto ink = [&](int top, int bottom) {
        Ink out;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < static_cast<int>(kTextW); ++x) {
                const int red = static_cast<int>((pixels[static_cast<std::size_t>(y) * kTextW + x] >> 16) & 0xFF);
                out.peak = std::max(out.peak, red);
                if (red > 0x80)
                    out.right = std::max(out.right, x);
            }
        return out;
    };
    // The prefix and the text: two letters wide, in full red.
    const Ink prefixed = ink(0, 26);
    EXPECT_GE(prefixed.peak, 0xE0);
    EXPECT_GT(prefixed.right, 4 + static_cast<int>(oneH * 1.5f));
    EXPECT_LE(prefixed.right, 4 + static_cast<int>(2 * oneH) + 1);
    // The urgent text at half alpha: about half the red.
    const Ink urgent = ink(30, 54);
    EXPECT_NEAR(urgent.peak, 0x80, 0x10);
    // The edit box: its letter, then the green cursor right after it (left aligned).
    const Ink typed = ink(60, kTextH);
    EXPECT_GE(typed.peak, 0xE0);
    EXPECT_LE(typed.right, 4 + static_cast<int>(oneH) + 1);
    const int cursorX = 4 + static_cast<int>(oneH) + 1;
    const std::uint32_t cursor = pixels[static_cast<std::size_t>(64) * kTextW + cursorX];
    EXPECT_GE((cursor >> 8) & 0xFF, 0xE0u);
    edit.onHide();
}

} // namespace
