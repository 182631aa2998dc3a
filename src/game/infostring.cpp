/*
 * Loads a dot-matrix banner's sprite, spacing and byte font mask from one XML document, turns
 * formatted text into symbols that point into that mask, and animates and draws them with one
 * sprite per lit dot. show() formats the text, resets position and phase, and maps each character
 * through the symbol string. update() moves the banner through three phases: slide in to the
 * centre, hold, then slide out. render() draws each column and clears the active flag once no
 * column is on screen. The mask must be loaded before show(), because setText() drops every
 * character while the mask is empty.
 */
#include "game/infostring.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>

#include "file.h"
#include "filemanager.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
/** A mask larger than this is a broken file, not a font. */
constexpr std::int64_t kMaxMaskBytes = 1 << 22;

// Subtracts a single turn, so the result stays below 2π only while each added step is below 2π.
// The 0.2 per column and 10·dt for dt under about 0.63 s both stay inside that.
float wrapPhase(float phase) { return phase >= kTwoPi ? phase - kTwoPi : phase; }

} // namespace

cInfoString::cInfoString()
{
    // With no resource manager or no document, every field keeps its default: symbol size 0 and an
    // empty mask, so show() yields no symbols.
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        return;
    Engine::iXML* dot = nullptr;
    // Without a "dot" child m_dot stays null, and render() walks the columns and keeps the banner
    // active but draws no dot.
    if (document->getChild("dot", dot) && dot != nullptr) {
        m_dot = std::make_unique<gfxSprite>(*dot);
        gfxReadFloat(*dot, L"dots_delta", m_dotsDelta);
        gfxReadFloat(*dot, L"amplitude", m_amplitude);
    }
    Engine::iXML* font = nullptr;
    if (document->getChild("font", font) && font != nullptr) {
        // Width, height and the symbol string must be read first, because loadMask() sizes the
        // mask from them.
        gfxReadInt(*font, L"width", m_symbolWidth);
        gfxReadInt(*font, L"height", m_symbolHeight);
        gfxReadString(*font, L"symbols", m_symbols);
        std::string file;
        gfxReadString(*font, L"file", file);
        loadMask(file);
    }
    // Reached only when resources is non-null, since the document came from it.
    resources->releaseResource(kFileName);
}

cInfoString::~cInfoString() = default;

void cInfoString::loadMask(const std::string& file)
{
    // All symbols sit side by side: each dot row is stride bytes long, and symbol i starts at byte
    // i·width. For example, width 5 with 12 symbols gives stride 60, and height 7 gives 420 bytes.
    // The products are 64-bit so that large values cannot wrap before the check.
    const std::int64_t stride = static_cast<std::int64_t>(m_symbolWidth) * static_cast<std::int64_t>(m_symbols.size());
    const std::int64_t bytes = stride * m_symbolHeight;
    // On a refused size, clearing m_symbols makes setText() find no character, so the banner stays
    // empty.
    if (m_symbolWidth <= 0 || m_symbolHeight <= 0 || stride <= 0 || bytes > kMaxMaskBytes) {
        Engine::trace("(EE) Font mask '%s': %d x %d dots for %d symbols is not a font.", file.c_str(), m_symbolWidth, m_symbolHeight,
                      static_cast<int>(m_symbols.size()));
        m_symbolWidth = 0;
        m_symbolHeight = 0;
        m_symbols.clear();
        return;
    }
    m_stride = static_cast<std::int32_t>(stride);
    // Every byte starts at 1 (unlit, since render() draws only zero bytes), so any part the file
    // does not cover shows blank.
    m_mask.assign(static_cast<size_t>(bytes), 1);
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr || file.empty())
        return;
    std::uint32_t access = Engine::kFileRead;
    std::unique_ptr<Engine::iFile> input(files->open(file, access));
    if (!input)
        return;
    const std::int32_t size = input->getSize();
    // A size mismatch is only traced; loading goes on.
    if (size != static_cast<std::int32_t>(bytes))
        Engine::trace("Font mask '%s' size should be %d", file.c_str(), static_cast<int>(bytes));
    // A short file fills what it holds; a long one is cut to the mask.
    const std::int32_t wanted = size > 0 ? std::min(size, static_cast<std::int32_t>(bytes)) : 0;
    if (wanted > 0)
        input->read(m_mask.data(), static_cast<std::uint32_t>(wanted));
    input->close();
}

void cInfoString::show(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // With a null buffer, vsnprintf returns the needed length. The copy is needed because a
    // va_list can be consumed only once. For example, "%.2d" with 7 needs 2 characters plus the
    // terminator, and the string is then trimmed back to 2.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A zero or negative length (an empty result or a format error) still starts the banner, with
    // no symbols.
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    m_active = true;
    m_phase = 0;
    // The banner starts at the right edge and is centred vertically by its height in dots times
    // the dot spacing.
    m_x = static_cast<float>(g_screenWidth);
    m_y = (static_cast<float>(g_screenHeight) - static_cast<float>(m_symbolHeight) * m_dotsDelta) * 0.5f;
    m_wavePhase = 0.0f;
    setText(text);
}

// Precision 2 pads with zeros: 7 gives "07", 123 gives "123" and -5 gives "-05".
void cInfoString::showNumber(std::int32_t number) { show("%.2d", number); }

void cInfoString::setText(const std::string& text)
{
    m_text.clear();
    m_shown.clear();
    for (const char c : text) {
        const size_t index = m_symbols.find(c);
        if (index == std::string::npos || m_mask.empty())
            continue;
        // The pointer goes into m_mask, so reassigning the mask after this call would leave every
        // symbol pointing at freed bytes.
        m_text.emplace_back(this, m_mask.data() + index * static_cast<size_t>(m_symbolWidth));
        // m_shown keeps only the kept characters, in order, so it matches m_text one to one.
        m_shown.push_back(c);
    }
}

float cInfoString::centredX() const
{
    // For example, 3 symbols of width 5 at spacing 4 make 60 px, which on an 800 px screen stands
    // at x 370.
    const float width = static_cast<float>(m_text.size()) * static_cast<float>(m_symbolWidth) * m_dotsDelta;
    return (static_cast<float>(g_screenWidth) - width) * 0.5f;
}

void cInfoString::update(float dt)
{
    if (!m_active)
        return;
    m_wavePhase = wrapPhase(m_wavePhase + 10.0f * dt);
    switch (m_phase) {
    case 0:
        // At kSpeed 900 px/s the banner snaps to the centre on the first step that reaches or
        // passes it.
        m_x -= kSpeed * dt;
        if (m_x <= centredX()) {
            m_x = centredX();
            m_phase = 1;
            m_holdTime = kHoldTime;
        }
        break;
    case 1:
        m_holdTime -= dt;
        if (m_holdTime <= 0.0f)
            m_phase = 2;
        break;
    // Phase 2 keeps moving left with no end; render() stops the banner once it is fully off the
    // left edge.
    default:
        m_x -= kSpeed * dt;
        break;
    }
}

void cInfoString::render()
{
    if (!m_active)
        return;
    // The flag is set again only by a column whose right side is still right of 0, so the draw
    // after the last column leaves ends the banner.
    m_active = false;
    const float right = static_cast<float>(g_screenWidth) + m_dotsDelta;
    float x = m_x;
    float phase = m_wavePhase;
    for (const cMySymbol& symbol : m_text) {
        // Once a column starts past the right edge, the rest of that symbol's columns are skipped
        // but x still advances; the next symbol checks again.
        bool beyond = false;
        for (std::int32_t column = 0; column < m_symbolWidth; ++column) {
            if (!beyond && x + m_dotsDelta > 0.0f) {
                m_active = true;
                // The phase advances 0.2 per column, so consecutive columns bob at different
                // heights and form a wave along the text.
                const float top = m_y + std::sin(phase) * m_amplitude;
                for (std::int32_t row = 0; row < m_symbolHeight && m_dot; ++row)
                    if (symbol.m_column[static_cast<size_t>(row) * static_cast<size_t>(m_stride) + static_cast<size_t>(column)] == 0)
                        m_dot->drawAt(x, top + static_cast<float>(row) * m_dotsDelta);
                beyond = x > right;
            }
            x += m_dotsDelta;
            phase = wrapPhase(phase + 0.2f);
        }
    }
}
