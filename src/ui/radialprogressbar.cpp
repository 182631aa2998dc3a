/*
 * Draws a circular progress indicator as a triangle fan. load reads the texture, placement,
 * direction and colour from the layout. Every change of progress, offset or position rebuilds the
 * fan's vertices at once, so render only submits the stored list. rebuild places a centre vertex,
 * then rim vertices from the start angle to the end angle in steps of a full turn divided by the
 * corner count. It then maps each vertex's unit-circle coordinates into the texture rectangle.
 */
#include "ui/radialprogressbar.h"

#include <algorithm>
#include <cmath>

#include "gfx/texturesregistry.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gfx/texturehold.h"
#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi * 0.5f;

} // namespace

cRadialProgressBar::cRadialProgressBar(std::int32_t id, const Engine::iXML& node) : guiObject(id) { load(node); }

cRadialProgressBar::cRadialProgressBar(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiObject(id)
{
    // Set before load, so a layout without "corners" still gets 24 rim steps.
    m_corners = 24;
    Engine::iXML* node = nullptr;
    if (parent != nullptr && parent->getChild(child, node) && node != nullptr)
        load(*node);
    else
        rebuild();
}

cRadialProgressBar::~cRadialProgressBar()
{
    // The texture is deleted only when it is in use and release returns true.
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
}

void cRadialProgressBar::load(const Engine::iXML& node)
{
    std::string textureName;
    if (gfxReadString(node, L"texture", textureName)) {
        std::string resolved = textureName;
        TexturesRegistry::getInstance()->resolveTexture(resolved);
        if (Engine::iResourceManager::s_instance != nullptr)
            gfxHoldTexture(m_texture, gfxTextureOrTrace(resolved, "cRadialProgressBar::load"));
    }
    gfxReadFloat(node, L"deep", m_deep);
    gfxReadVector(node, L"position", m_position);
    gfxReadInt(node, L"anchor", m_anchor);
    gfxReadBool(node, L"visible", m_visible);
    gfxReadBool(node, L"enable", m_enabled);
    if (gfxReadRect(node, L"rect", m_textureRect)) {
        // The radius follows the size as written, whichever texture set draws it.
        m_width = m_textureRect.width;
        m_height = m_textureRect.height;
        TexturesRegistry::getInstance()->resolveRect(textureName, m_textureRect);
    }
    gfxReadFloat(node, L"angle_offset", m_angleOffset);
    gfxReadBool(node, L"clockwise", m_clockwise);
    gfxReadBool(node, L"increase", m_increase);
    gfxReadInt(node, L"corners", m_corners);
    // Fewer than one rim step would make the fan's step negative and its loop
    // endless; more than kMaxCorners would only cost memory.
    m_corners = std::clamp(m_corners, 1, kMaxCorners);
    const std::wstring& color = gfxAttribute(node, L"color");
    m_barColor = color.empty() ? kDefaultColor : gfxParseColor(color, 1.0f);
    rebuild();
}

void cRadialProgressBar::setProgress(float value)
{
    // With increase off the fill runs backwards: progress 0.3 fills 0.7 of the circle.
    m_fill = std::clamp(m_increase ? value : 1.0f - value, 0.0f, 1.0f);
    rebuild();
}

void cRadialProgressBar::setOffset(float x, float y)
{
    m_offset = {x, y};
    rebuild();
}

void cRadialProgressBar::setPosition(float x, float y)
{
    m_position = {x, y};
    rebuild();
}

void cRadialProgressBar::addRimVertex(const Engine::cVector2& centre, float radius, float angle)
{
    // Angle 0 gives c = 0 and s = -1, the rim point at centre.y - radius. u and v map the unit
    // circle onto 0..1, so s = -1 becomes v = 0.
    const float c = std::cos(angle - kHalfPi), s = std::sin(angle - kHalfPi);
    m_vertices.push_back({centre.x + radius * c, centre.y + radius * s, 0.0f, m_barColor, (c + 1.0f) * 0.5f, (s + 1.0f) * 0.5f});
}

void cRadialProgressBar::rebuild()
{
    m_vertices.clear();
    const float step = 2.0f * kPi / static_cast<float>(m_corners);
    const float sweep = m_fill * 2.0f * kPi;
    const float radius = m_width * 0.5f;
    // Clockwise sweeps forward from the offset; otherwise the arc ends at the offset and starts a
    // sweep earlier. Either way one edge lies at angle_offset.
    float a = m_clockwise ? m_angleOffset : m_angleOffset - sweep;
    const float e = m_clockwise ? m_angleOffset + sweep : m_angleOffset;

    Engine::cVector2 centre = m_position;
    // Screen anchoring applies only when the anchor is not relative to the parent.
    if (m_anchor != 0 && !m_anchorRelativeParent)
        applyScreenAnchor(m_anchor, centre.x, centre.y);
    centre += m_offset;

    // The centre vertex comes first, with texture coordinates 0.5, 0.5, because a triangle fan
    // needs its hub first.
    m_vertices.push_back({centre.x, centre.y, 0.0f, m_barColor, 0.5f, 0.5f});
    addRimVertex(centre, radius, a);
    // The 0.001 margin keeps rounding from adding a sliver step: with 24 corners and fill 0.5 the
    // loop adds 12 rim vertices, for 14 vertices in all.
    while (static_cast<double>(a) < static_cast<double>(e) - 0.001) {
        const float before = a;
        a += step;
        // Far from 0 a step can vanish in single precision: close the arc rather than loop for ever.
        if (a > e || a == before)
            a = e;
        addRimVertex(centre, radius, a);
    }

    // Coordinates are rescaled from the whole texture into m_textureRect: with a 256-wide texture,
    // rect x 64 and width 128, u 0 becomes 0.25 and u 1 becomes 0.75.
    if (m_texture != nullptr && m_texture->getTextureWidth() > 0 && m_texture->getTextureHeight() > 0) {
        const auto tw = static_cast<float>(m_texture->getTextureWidth());
        const auto th = static_cast<float>(m_texture->getTextureHeight());
        for (gfxVertex& v : m_vertices) {
            v.u = v.u * (m_textureRect.width / tw) + m_textureRect.x / tw;
            v.v = v.v * (m_textureRect.height / th) + m_textureRect.y / th;
        }
    }
}

void cRadialProgressBar::render()
{
    // A fan needs a centre and two rim vertices; fill 0 leaves only the centre and the start
    // vertex, so nothing is drawn.
    if (!m_visible || m_vertices.size() <= 2)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Pending batched drawing is flushed first, since the texture and vertex format change here.
    renderer->flush();
    renderer->setTexture(gfxDeviceTexture(m_texture), 0);
    renderer->setVertexFormat(gfxRenderer::kQuadFvf);
    // A fan of n vertices holds n - 2 triangles, so 14 vertices give 12.
    renderer->drawPrimitive(static_cast<std::int32_t>(Platform::gpu::Primitive::TriangleFan), static_cast<std::int32_t>(m_vertices.size() - 2),
                            static_cast<std::int32_t>(sizeof(gfxVertex)), m_vertices.data(), nullptr);
}
