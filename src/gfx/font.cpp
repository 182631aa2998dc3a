/*
 * Loads, measures and draws bitmap-font text. loadSettings reads the node's keys and loads the
 * texture before the font, because loadFont parses glyph rectangles against the texture's size.
 * Glyph tables live in a file-wide cache keyed by font name with a share count, and each font
 * takes and returns one share. measureWidth and measureHeight walk the text with the same space
 * and glyph steps, wrapping at spaces against the box width when multiline. autoScale uses them to
 * lower the multiplier, and drawGlyph sends one quad per glyph to the renderer.
 */
#include "gfx/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "gfx/texturesregistry.h"
#include "file.h"
#include "filemanager.h"
#include "gfx/renderer.h"
#include "gfx/texturehold.h"
#include "gfx/xmlvalues.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "stringmanager.h"
#include "trace.h"
#include "xml.h"

namespace {

// Degrees to radians (pi / 180), for the "angle" key.
constexpr float kDegreesToRadians = 0.017453292f;
// The amount each autoScale pass lowers the multiplier by, which is also the floor it stops at.
constexpr float kFitStep = 0.01f;
constexpr wchar_t kNoBreakSpace = 0x00A0;

// One entry per font name: count is how many fonts hold a share, and the entry is erased when the
// last share is returned.
struct CacheEntry {
    std::unique_ptr<gfxGlyphTable> table;
    float lineHeight = 0.0f;
    int count = 0;
};

std::map<std::string, CacheEntry>& cache()
{
    static std::map<std::string, CacheEntry> entries;
    return entries;
}

bool isSpace(wchar_t ch) { return ch == L' ' || ch == kNoBreakSpace; }

// The text after position i; empty when i is the last character.
std::wstring_view rest(std::wstring_view text, std::size_t i) { return i + 1 < text.size() ? text.substr(i + 1) : std::wstring_view(); }

// Returns false only when there is no file manager or the file cannot be opened; a short or failed
// read still returns true with fewer, possibly zero, bytes.
bool readWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr)
        return false;
    std::uint32_t access = Engine::kFileRead;
    std::unique_ptr<Engine::iFile> file(files->open(name, access));
    if (!file)
        return false;
    const std::int32_t size = file->getSize();
    bytes.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
    const std::int32_t got = bytes.empty() ? 0 : file->read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Keeps only the bytes actually read; a negative result from read leaves none.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return true;
}

} // namespace

std::size_t gfxFontCacheSize() { return cache().size(); }

gfxFont::gfxFont(const Engine::iXML& node) { loadSettings(node); }

gfxFont::gfxFont(const Engine::iXML* parent, const std::string& child)
{
    Engine::iXML* entry = nullptr;
    if (parent != nullptr && parent->getChild(child, entry) && entry != nullptr)
        loadSettings(*entry);
}

gfxFont::~gfxFont()
{
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
    releaseGlyphs();
}

void gfxFont::releaseGlyphs()
{
    // Only a font that took a share gives one back: a font whose file could not
    // be read must not free a table that a later font loaded under its name.
    if (m_cached) {
        auto it = cache().find(m_cachedName);
        // The table is freed with its entry once the count drops to 0, so fonts still holding
        // shares keep it alive.
        if (it != cache().end() && --it->second.count <= 0)
            cache().erase(it);
    }
    m_cached = false;
    m_cachedName.clear();
    m_glyphs = nullptr;
    m_ownGlyphs.reset();
}

void gfxFont::setAlpha(float alpha)
{
    // Alpha 0.5 gives 127 through truncation, and values outside 0..1 clamp to 0 or 255; the RGB
    // bytes are kept.
    const auto a = static_cast<std::uint32_t>(std::clamp(Engine::truncateToInt(alpha * 255.0f), 0, 255));
    m_color = (m_color & 0x00FFFFFFu) | (a << 24);
}

void gfxFont::reload()
{
    if (m_texture != nullptr)
        m_texture->reload();
}

void gfxFont::loadTexture(const std::string& name)
{
    std::string resolved = name;
    TexturesRegistry::getInstance()->resolveTexture(resolved);
    // Without a resource manager the font keeps whatever texture it had.
    if (Engine::iResourceManager::s_instance == nullptr)
        return;
    Engine::cTexture* texture = gfxTextureOrTrace(resolved, "gfxFont::loadTexture");
    gfxHoldTexture(m_texture, texture);
    gfxRenderer::getInstance()->setTexture(gfxHeldDeviceTexture(texture), 0);
}

void gfxFont::loadSettings(const Engine::iXML& node)
{
    gfxReadFloat(node, L"spacewidth", m_spaceWidth);
    gfxReadFloat(node, L"multiplier", m_multiplier);
    gfxReadFloat(node, L"intersymbol", m_intersymbol);
    gfxReadFloat(node, L"interlinear", m_interlinear);
    if (gfxReadFloat(node, L"angle", m_angle))
        m_angle *= kDegreesToRadians;
    gfxReadBool(node, L"localized", m_localized);
    gfxReadVector(node, L"position", m_position);
    gfxReadUInt(node, L"align", m_align);
    gfxReadUInt(node, L"align_vertical", m_alignVertical);
    if (const std::wstring& color = gfxAttribute(node, L"color"); !color.empty())
        m_color = gfxParseColor(color, 1.0f);
    gfxReadBool(node, L"multiline", m_multiline);
    gfxReadVector(node, L"size", m_size);
    gfxReadBool(node, L"auto_reduce", m_autoReduce);
    gfxReadBool(node, L"auto_scale", m_autoScale);
    std::uint32_t anchor = 0;
    // Read as unsigned and stored signed; a missing key keeps the current anchor.
    if (gfxReadUInt(node, L"anchor", anchor))
        m_anchor = static_cast<std::int32_t>(anchor);
    gfxReadBool(node, L"anchor_relative_parent", m_anchorRelativeParent);
    std::string texture;
    gfxReadString(node, L"texture", texture);
    // Runs even for an empty name, and comes before loadFont, which needs the texture's size.
    loadTexture(texture);
    bool useFilter = true;
    gfxReadBool(node, L"use_filter", useFilter);
    setUseFilter(useFilter);
    if (gfxReadString(node, L"font", m_fontName)) {
        TexturesRegistry::getInstance()->resolveFont(m_fontName, m_fontName);
        loadFont();
    }
    // The string comes last, so the localized flag, the font and auto_scale read above already
    // apply to it.
    if (const std::wstring& text = gfxAttribute(node, L"string"); !text.empty())
        setString(text);
}

float gfxFont::textureWidth() const { return m_texture != nullptr ? static_cast<float>(m_texture->getTextureWidth()) : 0.0f; }

float gfxFont::textureHeight() const { return m_texture != nullptr ? static_cast<float>(m_texture->getTextureHeight()) : 0.0f; }

void gfxFont::loadFont()
{
    // Any earlier share is returned first, so a font never holds two.
    releaseGlyphs();
    if (auto it = cache().find(m_fontName); it != cache().end()) {
        m_glyphs = it->second.table.get();
        m_lineHeight = it->second.lineHeight;
        ++it->second.count;
        m_cached = true;
        m_cachedName = m_fontName;
        return;
    }
    // On either failure below, the font keeps this empty, unshared table: it measures and draws
    // nothing, and releaseGlyphs leaves the cache alone.
    m_ownGlyphs = std::make_unique<gfxGlyphTable>();
    m_glyphs = m_ownGlyphs.get();
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(m_fontName, bytes)) {
        Engine::trace("(WW) Specified font '%s' not found.", m_fontName.c_str());
        return;
    }
    auto table = std::make_unique<gfxGlyphTable>();
    float lineHeight = 0.0f;
    std::string reason;
    // The glyph rectangles depend on the texture size, so the table cached under this name is the
    // one parsed against this font's texture.
    if (!gfxReadFontFile(bytes.data(), bytes.size(), textureWidth(), textureHeight(), *table, lineHeight, &reason)) {
        Engine::trace("(WW) Specified font '%s' is not valid: %s.", m_fontName.c_str(), reason.c_str());
        return;
    }
    m_ownGlyphs.reset();
    m_glyphs = table.get();
    m_lineHeight = lineHeight;
    // The cache takes the table, and the count of 1 is this font's share.
    cache()[m_fontName] = CacheEntry{std::move(table), lineHeight, 1};
    m_cached = true;
    m_cachedName = m_fontName;
    if (m_autoScale)
        autoScale();
}

std::wstring gfxFont::translate(const std::wstring& text) const
{
    Engine::iStringManager* strings = Engine::iStringManager::s_instance;
    if (!m_localized || strings == nullptr)
        return text;
    return strings->getString(text);
}

void gfxFont::setString(const std::wstring& text)
{
    m_text = translate(text);
    // The search resumes after the inserted line feed, so "a/nb/nc" becomes three lines.
    for (std::size_t at = m_text.find(L"/n"); at != std::wstring::npos; at = m_text.find(L"/n", at + 1))
        m_text.replace(at, 2, 1, L'\n');
    if (m_autoScale)
        autoScale();
}

const gfxFontGlyph* gfxFont::glyph(wchar_t code) const
{
    // Codes outside 16 bits have no glyph, because the table is keyed by 16-bit codes.
    if (m_glyphs == nullptr || code < 0 || code > 0xFFFF)
        return nullptr;
    const auto it = m_glyphs->find(static_cast<std::uint16_t>(code));
    return it != m_glyphs->end() ? &it->second : nullptr;
}

// Spaces have no entry in the table but are drawn as a step of spaceStep, so they count as
// present.
bool gfxFont::hasGlyph(wchar_t code) const { return isSpace(code) || glyph(code) != nullptr; }

float gfxFont::measureWidth(std::wstring_view text, int mode) const
{
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\n')
            break;
        if (isSpace(ch)) {
            // Mode 1 measures a single word, ending at its first space.
            if (mode == 1)
                break;
            // At a space where the next word would reach the box, the line wraps, so the width
            // ends there: with a box 100 wide, 70 measured so far and a 35-wide word, 105 >= 100
            // stops at 70.
            if (m_multiline && w + measureWidth(rest(text, i), 1) >= m_size.x)
                break;
            w += spaceStep();
        } else if (const gfxFontGlyph* g = glyph(ch)) {
            // Characters without a glyph add no width.
            w += glyphStep(*g);
        }
    }
    return w;
}

float gfxFont::measureHeight(std::wstring_view text, int mode) const
{
    // Empty text has no lines and a height of 0.
    int lines = text.empty() ? 0 : 1;
    float x = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        bool newLine = ch == L'\n';
        if (isSpace(ch)) {
            if (mode == 1)
                newLine = true;
            else if (m_multiline && x + measureWidth(rest(text, i), 1) >= m_size.x)
                newLine = true;
            else
                x += spaceStep();
        } else if (!newLine) {
            if (const gfxFontGlyph* g = glyph(ch))
                x += glyphStep(*g);
        }
        if (newLine) {
            x = 0.0f;
            ++lines;
        }
    }
    // Three lines with a line height of 20, interlinear 4 and multiplier 1 give 2 * 4 + 3 * 20 =
    // 68.
    return (static_cast<float>(std::max(lines - 1, 0)) * m_interlinear + static_cast<float>(lines) * m_lineHeight) * m_multiplier;
}

void gfxFont::autoScale()
{
    // A box side of 0 (or less) is no box at all: shrinking against it would
    // only drive the multiplier through 0 and mirror or hide the text.
    if (m_size.x > 0.0f)
        while (measureWidth(m_text, 0) > m_size.x && m_multiplier > kFitStep)
            m_multiplier -= kFitStep;
    // The height pass starts from the multiplier the width pass left, and both stop at the floor,
    // so the text may still overflow.
    if (m_size.y > 0.0f)
        while (measureHeight(m_text, 0) > m_size.y && m_multiplier > kFitStep)
            m_multiplier -= kFitStep;
}

void gfxFont::drawGlyph(const gfxFontGlyph& g, float x, float y)
{
    gfxQuad quad;
    quad.texture = m_texture;
    quad.srcBlend = kBlendSrcAlpha;
    quad.dstBlend = kBlendInvSrcAlpha;
    quad.useFilter = m_useFilter ? 1 : 0;
    // The size comes from the glyph's uv span times the texture size: a span of 0.0625 on a 256
    // texture is 16 pixels at multiplier 1.
    const float w = (g.uRight - g.uLeft) * textureWidth() * m_multiplier;
    const float h = (g.vFar - g.vPen) * textureHeight() * m_multiplier;
    // Vertex order: top-left, top-right, bottom-left, bottom-right.
    const float dx[4] = {0.0f, w, 0.0f, w};
    const float dy[4] = {0.0f, 0.0f, h, h};
    const float u[4] = {g.uLeft, g.uRight, g.uLeft, g.uRight};
    const float v[4] = {g.vPen, g.vPen, g.vFar, g.vFar};
    const bool turned = m_angle != 0.0f;
    // Turning rotates each corner about the pen point (x, y).
    const float c = turned ? std::cos(m_angle) : 1.0f, s = turned ? std::sin(m_angle) : 0.0f;
    for (int i = 0; i < 4; ++i) {
        gfxVertex& vx = quad.vertices[i];
        vx.x = turned ? x + c * dx[i] - s * dy[i] : x + dx[i];
        vx.y = turned ? y + s * dx[i] + c * dy[i] : y + dy[i];
        vx.diffuse = m_color;
        vx.u = u[i];
        vx.v = v[i];
    }
    gfxRenderer::getInstance()->addQuad(quad);
}
