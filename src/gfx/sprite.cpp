/*
 * Builds one textured quad, mostly from XML, and queues it with the renderer. load reads position,
 * hotspot, anchor, alpha and colour, resolves the texture name through the textures registry, then
 * sets the source rectangle, which setRect maps to texture coordinates with an inset and the flip
 * flags. draw places the four corners around the hotspot, scaled and optionally rotated, and hands
 * the quad to addQuad. Hit tests use the same anchor and hotspot with the scaled size. clone adds
 * a texture reference; the destructor releases one and deletes the texture when release returns
 * true.
 */
#include "gfx/sprite.h"

#include <algorithm>
#include <cmath>

#include "gfx/texturesregistry.h"
#include "gfx/renderer.h"
#include "gfx/texturehold.h"
#include "gfx/xmlvalues.h"
#include "image.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

namespace {

// Texture coordinates move this many texels inwards on each edge: x 0, width 64 in a 128-wide
// texture gives u from 0.49/128 to 63.51/128, keeping samples off the rectangle's outermost texel
// borders.
constexpr float kInset = 0.49f;

void bindTexture(const Engine::cTexture* texture) { gfxRenderer::getInstance()->setTexture(gfxHeldDeviceTexture(texture), 0); }

// No texture the device makes or a decoder reads is larger a side, so no
// picture can show more; a size past it only feeds sums that overflow.
constexpr float kMostPictureSide = static_cast<float>(Engine::kMaxImageSide);

// NaN fails the fabs test and becomes 0; any other oversized side keeps its sign, so -1e9 becomes
// minus the largest side. Returns whether the side changed.
bool holdSide(float& side)
{
    if (std::fabs(side) <= kMostPictureSide)
        return false;
    side = std::isnan(side) ? 0.0f : std::copysign(kMostPictureSide, side);
    return true;
}

/** Holds the rectangle's size within what the renderer draws, telling which picture was larger. */
void holdPictureSize(gfxRect& rect, const std::string& file)
{
    const float width = rect.width, height = rect.height;
    const bool heldWidth = holdSide(rect.width);
    const bool heldHeight = holdSide(rect.height);
    if (!heldWidth && !heldHeight)
        return;
    const std::string picture = file.empty() ? std::string("without texture") : "'" + file + "'";
    Engine::trace("(WW) gfxSprite: the picture %s is %g x %g pixels, more than the %u a side the renderer draws; held at %g x %g.",
                  picture.c_str(), static_cast<double>(width), static_cast<double>(height), Engine::kMaxImageSide,
                  static_cast<double>(rect.width), static_cast<double>(rect.height));
}

} // namespace

gfxSprite::gfxSprite() = default;

gfxSprite::gfxSprite(const Engine::iXML& node) { load(node); }

gfxSprite::gfxSprite(const Engine::iXML* parent, const std::string& child)
{
    Engine::iXML* entry = nullptr;
    if (parent != nullptr && parent->getChild(child, entry) && entry != nullptr)
        load(*entry);
}

gfxSprite::~gfxSprite()
{
    // Only a texture still in use is released.
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
}

void gfxSprite::setUseFilter(const bool& useFilter)
{
    m_useFilter = useFilter;
    // The renderer flushes its queue when this flag differs from the previous quad's.
    m_quad.useFilter = useFilter ? 1 : 0;
}

void gfxSprite::setColor(const std::uint32_t& color)
{
    for (gfxVertex& v : m_quad.vertices)
        v.diffuse = color;
    // Alpha comes from the top byte: 0x80FFFFFF gives 128/255, about 0.502.
    m_alpha = static_cast<float>(color >> 24) / 255.0f;
}

void gfxSprite::setAlpha(float alpha)
{
    m_alpha = alpha;
    // An alpha slightly outside 0..1 (a tween overshooting) must not wrap the byte.
    const auto a = static_cast<std::uint32_t>(std::clamp(Engine::truncateToInt(alpha * 255.0f), 0, 255));
    // Keeps each vertex's RGB and replaces only the alpha byte, so an earlier setColor tint
    // survives.
    for (gfxVertex& v : m_quad.vertices)
        v.diffuse = (v.diffuse & 0x00FFFFFFu) | (a << 24);
}

void gfxSprite::setFlip(bool flipV, bool flipH)
{
    if (flipV == m_flipV && flipH == m_flipH)
        return;
    m_flipV = flipV;
    m_flipH = flipH;
    // Recomputes the texture coordinates from the current rectangle so the new flip takes effect.
    setRect(m_rect);
}

void gfxSprite::reload()
{
    if (m_texture != nullptr)
        m_texture->reload();
}

void gfxSprite::drawAt(float x, float y) { draw(x, y, 0.0f, 1.0f, 0.0f); }

void gfxSprite::drawSelf() { drawAt(m_position.x, m_position.y); }

void gfxSprite::draw(float x, float y, float angle, float scale, float scaleY)
{
    const std::int32_t width = getScaledWidth(), height = getScaledHeight();
    // Sizes are truncated after scaling, so a 50-wide sprite at scale 0.01 is 0 wide and draws
    // nothing.
    if (width == 0 || height == 0)
        return;
    if (m_anchor != 0)
        applyAnchor(x, y);
    if (scaleY == 0.0f)
        scaleY = scale;
    // Offsets from the hotspot: a scaled width of 64 with hotspot x 32 at scale 2 gives left -64
    // and right 64.
    const float left = -static_cast<float>(m_hotspot.x) * scale;
    // Subtracted wide: a size and a hotspot from data near the int limits must not overflow.
    const float right = static_cast<float>(std::int64_t{width} - m_hotspot.x) * scale;
    const float top = -static_cast<float>(m_hotspot.y) * scaleY;
    const float bottom = static_cast<float>(std::int64_t{height} - m_hotspot.y) * scaleY;
    // Order top-left, top-right, bottom-left, bottom-right, matching the texture coordinate order
    // setRect writes.
    const float dx[4] = {left, right, left, right};
    const float dy[4] = {top, top, bottom, bottom};
    if (angle == 0.0f) {
        for (int i = 0; i < 4; ++i) {
            m_quad.vertices[i].x = x + dx[i];
            m_quad.vertices[i].y = y + dy[i];
        }
    } else {
        // Rotation is around (x, y), the point the hotspot lands on.
        const float c = std::cos(angle), s = std::sin(angle);
        for (int i = 0; i < 4; ++i) {
            m_quad.vertices[i].x = x + c * dx[i] - s * dy[i];
            m_quad.vertices[i].y = y + s * dx[i] + c * dy[i];
        }
    }
    gfxRenderer::getInstance()->addQuad(m_quad);
}

std::int32_t gfxSprite::getWidth() const { return Engine::truncateToInt(m_rect.width); }

std::int32_t gfxSprite::getHeight() const { return Engine::truncateToInt(m_rect.height); }

std::int32_t gfxSprite::getScaledWidth() const { return Engine::truncateToInt(static_cast<float>(getWidth()) * m_scale.x); }

std::int32_t gfxSprite::getScaledHeight() const { return Engine::truncateToInt(static_cast<float>(getHeight()) * m_scale.y); }

void gfxSprite::setRect(const gfxRect& rect)
{
    m_rect = rect;
    // Held before the texture check so an untextured sprite's size is clamped too.
    holdPictureSize(m_rect, m_texture != nullptr ? m_texture->getName() : std::string());
    if (m_texture == nullptr)
        return;
    const auto tw = static_cast<float>(m_texture->getTextureWidth());
    const auto th = static_cast<float>(m_texture->getTextureHeight());
    // A texture that failed to load has no size to map the rectangle into.
    if (tw <= 0.0f || th <= 0.0f)
        return;
    float uLeft = m_rect.x / tw + kInset / tw, uRight = (m_rect.x + m_rect.width) / tw - kInset / tw;
    float vTop = m_rect.y / th + kInset / th, vBottom = (m_rect.y + m_rect.height) / th - kInset / th;
    if (m_flipH)
        std::swap(uLeft, uRight);
    if (m_flipV)
        std::swap(vTop, vBottom);
    const float u[4] = {uLeft, uRight, uLeft, uRight};
    const float v[4] = {vTop, vTop, vBottom, vBottom};
    for (int i = 0; i < 4; ++i) {
        m_quad.vertices[i].u = u[i];
        m_quad.vertices[i].v = v[i];
    }
}

void gfxSprite::getBoundsAt(const Engine::cVector2& pos, Engine::cRect& out) const
{
    // Uses the unscaled rectangle and no anchor; min and max keep the result ordered when a width
    // or height is negative.
    const float x1 = pos.x - static_cast<float>(m_hotspot.x), y1 = pos.y - static_cast<float>(m_hotspot.y);
    const float x2 = x1 + m_rect.width, y2 = y1 + m_rect.height;
    out = Engine::rectFromRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

Engine::cVector2 gfxSprite::hitCorner() const
{
    Engine::cVector2 corner = m_position;
    // Applies the anchor the same way draw does, so hits match the drawn position.
    if (m_anchor != 0)
        applyAnchorToPoint(corner);
    corner.x -= static_cast<float>(m_hotspot.x);
    corner.y -= static_cast<float>(m_hotspot.y);
    return corner;
}

namespace {

// Half-open: left 10 with width 20 contains x 10 but not x 30.
bool inside(const Engine::cVector2& p, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    // Summed wide: a corner and a size near the int limits must not overflow.
    return static_cast<float>(left) <= p.x && p.x < static_cast<float>(std::int64_t{left} + width) && static_cast<float>(top) <= p.y &&
           p.y < static_cast<float>(std::int64_t{top} + height);
}

} // namespace

bool gfxSprite::hitTest(const Engine::cVector2& point, const Engine::cVector2& offset) const
{
    const Engine::cVector2 corner = hitCorner();
    return inside(point, Engine::truncateToInt(corner.x + offset.x), Engine::truncateToInt(corner.y + offset.y), getScaledWidth(), getScaledHeight());
}

bool gfxSprite::hitTestScaled(const Engine::cVector2& point, float sx, float sy) const
{
    // A zero sy means uniform scaling by sx.
    if (sy == 0.0f)
        sy = sx;
    const Engine::cVector2 corner = hitCorner();
    return inside(point, Engine::truncateToInt(corner.x), Engine::truncateToInt(corner.y), Engine::truncateToInt(static_cast<float>(getScaledWidth()) * sx),
                  Engine::truncateToInt(static_cast<float>(getScaledHeight()) * sy));
}

void gfxSprite::setBlend(std::int32_t src, std::int32_t dst)
{
    m_quad.srcBlend = src;
    m_quad.dstBlend = dst;
}

void gfxSprite::setTexture(Engine::cTexture* texture)
{
    m_texture = texture;
    if (texture == nullptr)
        return;
    m_quad.texture = texture;
    bindTexture(texture);
    // Until setRect runs, the whole texture maps onto the quad.
    const float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        m_quad.vertices[i].u = u[i];
        m_quad.vertices[i].v = v[i];
    }
}

void gfxSprite::loadTexture(const std::string& name)
{
    std::string resolved = name;
    TexturesRegistry::getInstance()->resolveTexture(resolved);
    // The registry can resolve a name to an empty one; the quad then draws untextured.
    if (resolved.empty()) {
        m_quad.texture = nullptr;
        return;
    }
    if (Engine::iResourceManager::s_instance == nullptr)
        return;
    // A name the cache holds as another kind of resource: the sprite draws untextured.
    Engine::cTexture* texture = gfxTextureOrTrace(resolved, "gfxSprite::loadTexture");
    gfxHoldTexture(m_texture, texture);
    m_quad.texture = texture;
    bindTexture(texture);
}

void gfxSprite::load(const Engine::iXML& node)
{
    gfxReadVector(node, L"position", m_position);
    gfxReadIntPair(node, L"hotspot", m_hotspot);
    std::uint32_t anchor = 0;
    if (gfxReadUInt(node, L"anchor", anchor))
        m_anchor = static_cast<std::int32_t>(anchor);
    // Reset before reading so a missing alpha attribute means opaque; the colour is parsed with
    // this alpha.
    m_alpha = 1.0f;
    gfxReadFloat(node, L"alpha", m_alpha);
    const std::wstring& color = gfxAttribute(node, L"color");
    setColor(color.empty() ? gfxParseColor(L"FFFFFF", m_alpha) : gfxParseColor(color, m_alpha));

    std::string textureName;
    gfxReadString(node, L"texture", textureName);
    loadTexture(textureName);

    // Flips are read before setRect so the texture coordinates reflect them.
    gfxReadBool(node, L"flip_v", m_flipV);
    gfxReadBool(node, L"flip_h", m_flipH);

    gfxRect xmlRect;
    xmlRect.empty = true;
    gfxReadRect(node, L"rect", xmlRect);
    // The size the XML states sets the scale below: held like the picture's own.
    holdPictureSize(xmlRect, m_texture != nullptr ? m_texture->getName() : textureName);
    gfxRect rect = xmlRect;
    // A registry entry with a texture replaces the rectangle the XML states.
    TexturesRegistry::getInstance()->resolveRect(textureName, rect);
    setRect(rect);
    rect = m_rect;
    // A high-resolution texture set draws at the size the XML states.
    if (xmlRect.height != rect.height && xmlRect.height != 0.0f && rect.height != 0.0f)
        m_scale.y = std::fabs(xmlRect.height / rect.height);
    if (xmlRect.width != rect.width && xmlRect.width != 0.0f && rect.width != 0.0f)
        m_scale.x = std::fabs(xmlRect.width / rect.width);

    bool useFilter = m_useFilter;
    // The filter flag changes only when the attribute is present.
    if (gfxReadBool(node, L"use_filter", useFilter))
        setUseFilter(useFilter);
}

// A texture object whose device texture is missing counts as no texture.
bool gfxSprite::hasTexture() const { return m_texture != nullptr && m_texture->getDeviceTexture() != nullptr; }

std::unique_ptr<gfxSprite> gfxSprite::clone() const
{
    auto copy = std::make_unique<gfxSprite>();
    copy->m_anchor = m_anchor;
    copy->m_anchorRelativeParent = m_anchorRelativeParent;
    copy->m_flipV = m_flipV;
    copy->m_flipH = m_flipH;
    copy->m_alpha = m_alpha;
    copy->m_texture = m_texture;
    // Both sprites release this texture in their destructors, so the copy takes its own reference.
    if (m_texture != nullptr)
        m_texture->addRef();
    copy->m_quad = m_quad;
    copy->m_rect = m_rect;
    copy->m_position = m_position;
    copy->m_hotspot = m_hotspot;
    copy->m_scale = m_scale;
    copy->m_useFilter = m_useFilter;
    return copy;
}
