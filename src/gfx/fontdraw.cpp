// Laying a text out line by line: alignment, word wrap, the ellipsis and rotation.

#include <cmath>

#include "gfx/font.h"

namespace {

constexpr wchar_t kNoBreakSpace = 0x00A0;
constexpr std::wstring_view kEllipsis = L"...";

// The text after position i; empty when i is the last character.
std::wstring_view after(std::wstring_view text, std::size_t i) { return i + 1 < text.size() ? text.substr(i + 1) : std::wstring_view(); }

} // namespace

void gfxFont::drawString(const Engine::cVector2& position, std::wstring_view text)
{
    const float m = m_multiplier;
    const bool turned = m_angle != 0.0f;
    const float c = std::cos(m_angle), s = std::sin(m_angle);
    // The distance from one line's pen to the next.
    const float lineStep = (m_interlinear + m_lineHeight) * m;

    Engine::cVector2 origin = position;
    if (m_anchor != 0 && !m_anchorRelativeParent)
        applyAnchorToPoint(origin);
    float x0 = origin.x, y0 = origin.y;
    // Inside a box the first line's pen sits one line height below its top.
    if (m_size.x != 0.0f || m_size.y != 0.0f) {
        // One line height down along the rotated vertical, whose direction is (-sin, cos).
        y0 += m_lineHeight * c * m;
        x0 -= m_lineHeight * s * m;
    }
    float x = x0, y = y0, lineOffset = 0.0f;

    const float w = measureWidth(text, 0);
    if (m_align == 0 || m_align == 2) {
        // With a box 200 wide and text 120 wide, centring gives d = 40 and right alignment gives
        // 80; unrotated single-line centred text centres on x0 itself.
        const float d = m_align == 0 ? (m_size.x - w) / 2.0f : m_size.x - w;
        if (!turned)
            x = (m_align == 0 && !m_multiline) ? x0 - w / 2.0f : x0 + d;
        else {
            x = x0 + d * c;
            y = y0 + d * s;
        }
    }
    const float h = measureHeight(text, 0);
    // Vertical centring applies only when the text is shorter than the box; bottom alignment
    // always applies.
    if ((m_alignVertical == 0 && m_size.y > h) || m_alignVertical == 2) {
        const float d = m_alignVertical == 0 ? (m_size.y - h) / 2.0f : m_size.y - h;
        if (!turned)
            y += d;
        else {
            // lineOffset tracks the distance down from the origin, so rotated centred lines can be
            // placed again from it.
            lineOffset = d;
            y += d * c;
            x -= d * s;
        }
    }
    if (text.empty())
        return;

    bool truncated = false;
    int line = 2;
    std::wstring_view current = text;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const wchar_t ch = current[i];
        const float limit = static_cast<float>(line) * lineStep;
        const bool lastLine = limit > m_size.y && m_autoReduce;
        if (lastLine && !truncated) {
            const float u = (x - x0) + measureWidth(kEllipsis, 0);
            // The ellipsis replaces the rest of the text when it fits here but one more space
            // would not; i wraps to 0 on the loop's increment.
            if (u <= m_size.x && m_size.x < u + spaceStep()) {
                truncated = true;
                current = kEllipsis;
                i = static_cast<std::size_t>(-1);
                continue;
            }
        }
        bool newLine = ch == L'\n';
        // A space where the next word would not fit wraps the line, or on the last line switches
        // to the ellipsis.
        if (m_multiline && ch == L' ' && !(measureWidth(after(current, i), 1) + (x - x0) < m_size.x)) {
            if (lastLine) {
                truncated = true;
                current = kEllipsis;
                i = static_cast<std::size_t>(-1);
                continue;
            }
            newLine = true;
        }
        if (newLine) {
            lineOffset += lineStep;
            y += lineStep;
            ++line;
            x = x0;
            // Once the ellipsis has been drawn, a further line break ends the drawing.
            if (truncated)
                return;
            // The next line's width, used to align it.
            const float lw = measureWidth(after(current, i), 0);
            if (m_align == 0 && !turned)
                x = m_multiline ? x0 + (m_size.x - lw) / 2.0f : x0 - lw / 2.0f;
            else if (m_align == 0) {
                const float d = (m_size.x - lw) / 2.0f;
                x = x0 + d * c - lineOffset * s;
                y = y0 + lineOffset * c + d * s;
            } else if (m_align == 2)
                x = x0 + m_size.x - lw;
            continue;
        }
        float step = 0.0f;
        // Characters without a glyph are not drawn and take no space.
        if (ch == L' ' || ch == kNoBreakSpace)
            step = spaceStep();
        else if (const gfxFontGlyph* g = glyph(ch)) {
            drawGlyph(*g, x, y);
            step = glyphStep(*g);
        }
        if (!turned)
            x += step;
        else {
            // The pen advances along the rotated baseline.
            x += step * c;
            y += step * s;
        }
    }
}
