/*
 * Collects the frame's sprites and meshes into a batch. Each sprite is written as a grid of
 * vertices and indices straight into the locked sprite buffers, and consecutive sprites that share
 * texture, flags, vertex shader and constants extend one cBatchEntry; a mesh gets an entry of its
 * own and ends the run before it. When the buffers run short, flushBatch unlocks them, draws the
 * batch, rewinds the write counts and locks them again. Textures are reached through a replaceable
 * set of callbacks in a file-level variable, and cSpriteRecord keeps a counted reference on its
 * shader.
 */
#include "graphics/cgraphics.h"

#include <algorithm>

#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "resource/texture.h"
#include "trace.h"

namespace Engine {

namespace {

// The texture resource's own accessors; tests may plug in doubles.
cBatchTextureAccess textureResourceAccess()
{
    // Each callback forwards to the cTexture method of the same role; the returned set is the
    // default that setTextureAccess falls back to.
    cBatchTextureAccess access;
    access.deviceTexture = [](const cTexture* texture) { return texture->getDeviceTexture(); };
    access.extents = [](const cTexture* texture, float& u, float& v) {
        u = texture->getUExtent();
        v = texture->getVExtent();
    };
    access.release = [](cTexture* texture) { texture->release(); };
    return access;
}

// Shared by addSprite and addSpriteByName, and by mesh drawing through getTextureAccess.
cBatchTextureAccess g_textureAccess = textureResourceAccess();

/** The highest vertex a 16-bit index can reach, plus one. */
constexpr uint64_t kIndexableVertices = 65536;

} // namespace

// The copy shares the shader, so it takes a reference of its own that its destructor releases.
cSpriteRecord::cSpriteRecord(const cSpriteRecord& other)
    : gridSize(other.gridSize), u0(other.u0), v0(other.v0), u1(other.u1), v1(other.v1), constants(other.constants), m_shader(other.m_shader)
{
    std::copy(std::begin(other.corners), std::end(other.corners), std::begin(corners));
    if (m_shader != nullptr)
        m_shader->addRef();
}

cSpriteRecord& cSpriteRecord::operator=(const cSpriteRecord& other)
{
    if (this == &other)
        return *this;
    // The reference is taken before setShader releases the old shader, so assigning a record that
    // holds the same shader never drops its count to zero in between.
    if (other.m_shader != nullptr)
        other.m_shader->addRef();
    setShader(other.m_shader);
    std::copy(std::begin(other.corners), std::end(other.corners), std::begin(corners));
    gridSize = other.gridSize;
    u0 = other.u0;
    v0 = other.v0;
    u1 = other.u1;
    v1 = other.v1;
    constants = other.constants;
    return *this;
}

cSpriteRecord::~cSpriteRecord() { setShader(nullptr); }

// Takes over a reference the caller already holds and releases the one it replaces; it adds none
// itself.
void cSpriteRecord::setShader(cShader* shader)
{
    if (m_shader != nullptr)
        m_shader->release();
    m_shader = shader;
}

void cGraphics::setTextureAccess(const cBatchTextureAccess& access)
{
    // Without a deviceTexture callback the defaults come back; extents and release may each be
    // null, and callers check them.
    g_textureAccess = access.deviceTexture != nullptr ? access : textureResourceAccess();
}

const cBatchTextureAccess& cGraphics::getTextureAccess() { return g_textureAccess; }

void cGraphics::closeOpenEntry()
{
    // An entry without triangles or mesh would only cost state changes.
    if (m_open_entry.triangleCount > 0 || m_open_entry.mesh != nullptr)
        m_batch.push_back(m_open_entry);
    // The next entry starts where this one ended: an entry at vertex 0 with 9 vertices leaves the
    // next one at vertex 9 and at the current index count. Texture, flags and shader stay for the
    // next sprite to compare or overwrite.
    m_open_entry.firstVertex += m_open_entry.vertexCount;
    m_open_entry.startIndex = m_indices_written;
    m_open_entry.vertexCount = 0;
    m_open_entry.triangleCount = 0;
}

void cGraphics::addMesh(cMeshInstance* mesh, uint32_t flags)
{
    if (!m_frame_open || mesh == nullptr)
        return;
    // Ends the current sprite run, then opens an entry of its own for the mesh, which draws from
    // its own buffers and so has no vertex range here; the next sprite sees the mesh and closes
    // that entry.
    closeOpenEntry();
    m_open_entry = cBatchEntry{};
    m_open_entry.startIndex = m_indices_written;
    m_open_entry.firstVertex = m_vertices_written;
    m_open_entry.flags = flags;
    m_open_entry.mesh = mesh;
}

void cGraphics::addSprite(const cSpriteRecord& sprite, cTexture* texture, uint32_t flags)
{
    Platform::gpu::iTexture* device = nullptr;
    float u = 1.0f;
    float v = 1.0f;
    // Without a texture the device texture is null and the extents stay 1, leaving the sprite's
    // UVs unscaled.
    if (texture != nullptr && g_textureAccess.deviceTexture != nullptr) {
        device = g_textureAccess.deviceTexture(texture);
        if (g_textureAccess.extents != nullptr)
            g_textureAccess.extents(texture, u, v);
    }
    addDeviceSprite(sprite, device, u, v, flags);
}

void cGraphics::addSpriteByName(const cSpriteRecord& sprite, const std::string& textureName, uint32_t flags)
{
    // Without a way to read or give back a texture resource, taking one would only leak its reference.
    if (textureName.empty() || iResourceManager::s_instance == nullptr || g_textureAccess.release == nullptr) {
        addSprite(sprite, nullptr, flags);
        return;
    }
    // The reference getTexture hands back is returned as soon as the sprite is written; the entry
    // keeps only the device texture.
    cTexture* texture = iResourceManager::s_instance->getTexture(textureName);
    addSprite(sprite, texture, flags);
    if (texture != nullptr)
        g_textureAccess.release(texture);
}

bool cGraphics::makeRoom(uint64_t vertices, uint64_t indices)
{
    // The buffers' own sizes bound the writes, whatever capacity was asked for.
    const uint64_t vertexRoom = std::min<uint64_t>(m_sprite_vertices->getDesc().size / sizeof(cSpriteVertex), kIndexableVertices);
    const uint64_t indexRoom = m_sprite_indices->getDesc().size / sizeof(uint16_t);
    // A sprite larger than the empty buffers can never fit and is dropped.
    if (vertices > vertexRoom || indices > indexRoom) {
        trace("(WW:cGraphics::addSprite) a sprite of %llu vertices does not fit the sprite buffers", static_cast<unsigned long long>(vertices));
        return false;
    }
    if (m_vertices_written + vertices <= vertexRoom && m_indices_written + indices <= indexRoom)
        return true;
    // Otherwise a flush empties the buffers, and its result says whether writing can go on.
    return flushBatch();
}

bool cGraphics::flushBatch()
{
    unlockSpriteBuffers();
    // The open entry is kept directly, not through closeOpenEntry, since every offset restarts at
    // 0 afterwards.
    if (m_open_entry.triangleCount > 0 || m_open_entry.mesh != nullptr)
        m_batch.push_back(m_open_entry);
    if (!m_scene_open)
        beginFrameScene();
    drawSprites();
    // With everything drawn, the buffers are rewritten from their start; the entry's texture,
    // flags and shader remain, so the next sprite can continue the same run.
    m_batch.clear();
    m_vertices_written = 0;
    m_indices_written = 0;
    m_open_entry.mesh = nullptr;
    m_open_entry.firstVertex = 0;
    m_open_entry.startIndex = 0;
    m_open_entry.vertexCount = 0;
    m_open_entry.triangleCount = 0;
    lockSpriteBuffers();
    // A failed relock leaves no write pointer, which makes makeRoom drop the sprite.
    return m_vertex_write != nullptr;
}

void cGraphics::addDeviceSprite(const cSpriteRecord& sprite, Platform::gpu::iTexture* texture, float uScale, float vScale, uint32_t flags)
{
    // A grid size of 0 is rejected; writeSprite divides by it.
    if (!m_frame_open || m_vertex_write == nullptr || sprite.gridSize == 0)
        return;
    const uint64_t n = sprite.gridSize;
    // Room is made before the run is compared, so a flush here can leave nothing written and let
    // the sprite join the kept entry.
    if (!makeRoom((n + 1) * (n + 1), 6 * n * n))
        return;

    const uint32_t shader = sprite.getShader() != nullptr ? sprite.getShader()->getHandle() : 0;
    // Shader constants are compared as pointers, so equal constants held in two arrays still start
    // a new entry.
    const bool differs = m_open_entry.mesh != nullptr || m_open_entry.texture != texture || m_open_entry.flags != flags ||
                         m_open_entry.vertexShader != shader || m_open_entry.shaderConstants != sprite.constants;
    // With nothing written and no mesh, the open entry is empty and is simply retargeted.
    if (m_vertices_written > 0 || m_open_entry.mesh != nullptr) {
        if (differs)
            closeOpenEntry();
    }
    m_open_entry.texture = texture;
    m_open_entry.flags = flags;
    m_open_entry.vertexShader = shader;
    m_open_entry.shaderConstants = sprite.constants;
    m_open_entry.mesh = nullptr;
    writeSprite(sprite, uScale, vScale);
}

void cGraphics::writeSprite(const cSpriteRecord& sprite, float uScale, float vScale)
{
    const uint32_t n = sprite.gridSize;
    // Corner 0 is the grid origin, corner 1 lies along t (columns, u), corner 2 lies along s
    // (rows, v), and corner 3 is opposite corner 0.
    const cSpriteCorner* c = sprite.corners;
    const cColor colors[4] = {colorFromArgb(c[0].color), colorFromArgb(c[1].color), colorFromArgb(c[2].color), colorFromArgb(c[3].color)};
    // The bilinear term: how far the bottom-right corner is from where a parallelogram would put it.
    const float skewX = c[3].x - (c[0].x + (c[2].x - c[0].x) + (c[1].x - c[0].x));
    const float skewY = c[3].y - (c[0].y + (c[2].y - c[0].y) + (c[1].y - c[0].y));
    // base is the first vertex of this sprite within the whole locked buffer.
    const uint32_t base = m_vertices_written;
    for (uint32_t i = 0; i <= n; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(n);
        for (uint32_t j = 0; j <= n; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(n);
            // At s = t = 1 the terms sum to c[0] + (c[2] - c[0]) + (c[1] - c[0]) + skew, which is
            // exactly c[3].
            float x = c[0].x + (c[2].x - c[0].x) * s + (c[1].x - c[0].x) * t + skewX * s * t;
            float y = c[0].y + (c[2].y - c[0].y) * s + (c[1].y - c[0].y) * t + skewY * s * t;
            // Full screen maps virtual positions through the fit transform; a window only shifts
            // them by half a pixel.
            if (m_fullscreen) {
                x = x * m_fit_scale_x + m_fit_offset_x;
                y = y * m_fit_scale_y + m_fit_offset_y;
            } else {
                x -= 0.5f;
                y -= 0.5f;
            }
            // The four weights add up to 1, so at each corner the vertex takes that corner's
            // colour.
            const cColor color = colors[0] * ((1.0f - s) * (1.0f - t)) + colors[1] * ((1.0f - s) * t) + colors[2] * (s * (1.0f - t)) +
                                 colors[3] * (s * t);
            // Row i, column j: with n = 2 the row stride is 3, and vertex (1, 2) sits at base + 5.
            cSpriteVertex& vertex = m_vertex_write[base + i * (n + 1) + j];
            vertex.x = x;
            vertex.y = y;
            vertex.z = 0.0f;
            vertex.color = colorToArgb(color);
            vertex.u = uScale * (sprite.u0 + (sprite.u1 - sprite.u0) * t);
            vertex.v = vScale * (sprite.v0 + (sprite.v1 - sprite.v0) * s);
        }
    }
    for (uint32_t r = 0; r < n; ++r) {
        for (uint32_t col = 0; col < n; ++col) {
            // a is the cell's top-left vertex and b the one below it; with n = 1 and base 0, the
            // cell gives indices 0, 2, 1 and 1, 2, 3.
            const auto a = static_cast<uint16_t>(base + r * (n + 1) + col);
            const auto b = static_cast<uint16_t>(base + (r + 1) * (n + 1) + col);
            uint16_t* out = m_index_write + m_indices_written + (n * r + col) * 6;
            out[0] = a;
            out[1] = b;
            out[2] = static_cast<uint16_t>(a + 1);
            out[3] = static_cast<uint16_t>(a + 1);
            out[4] = b;
            out[5] = static_cast<uint16_t>(b + 1);
        }
    }
    // The counts advance only after both loops, which wrote relative to them.
    m_open_entry.vertexCount += (n + 1) * (n + 1);
    m_open_entry.triangleCount += 2 * n * n;
    m_indices_written += 6 * n * n;
    m_vertices_written += (n + 1) * (n + 1);
}

} // namespace Engine
