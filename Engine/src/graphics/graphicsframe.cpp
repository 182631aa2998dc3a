/*
 * Runs each frame of cGraphics. restoreDevice opens a frame: it presents the previous one if that
 * is still pending, drops locks and any scene left open, locks the sprite buffers with discard and
 * updates the frame rate. While the frame is open, m_vertex_write and m_index_write point into the
 * locked buffers. render closes the frame: it unlocks, keeps the last batch entry, begins the
 * scene if none is open, then draws the batch, the full-screen border bars and the statistics
 * text, and ends the scene. applyDefaultStates sets up alpha-blended, unlit, unculled, depth-free
 * drawing and the pixel projection. setState and setStage read the current value first and skip
 * the call when nothing changes.
 */
#include "graphics/cgraphics.h"

#include <locale>
#include <sstream>

#include "graphics/graphicsfont.h"
#include "graphics/graphicsmatrix.h"
#include "logic.h"
#include "timer.h"

namespace Engine {

namespace gpu = Platform::gpu;
using gpu::RenderState;
using gpu::StageState;

namespace {

/** Left-handed off-centre orthographic projection; depth from near to far maps to 0..1. */
cMatrix4 orthoOffCenter(float left, float right, float bottom, float top, float zn, float zf)
{
    // With left 0 and right 800, x scales by 2/800 and shifts by (0+800)/(0-800) = -1, so x 0 maps
    // to -1 and 800 to +1; called with bottom = height and top = 0, y 0 maps to +1, so y grows
    // downward; zn -8000 and zf 8000 map depth -8000 to 0 and 8000 to 1.
    return cMatrix4(2.0f / (right - left), 0.0f, 0.0f, 0.0f,
                    0.0f, 2.0f / (top - bottom), 0.0f, 0.0f,
                    0.0f, 0.0f, 1.0f / (zf - zn), 0.0f,
                    (left + right) / (left - right), (top + bottom) / (bottom - top), zn / (zn - zf), 1.0f);
}

constexpr uint32_t kSpriteStride = sizeof(cSpriteVertex);

} // namespace

void cGraphics::setState(RenderState state, uint32_t value)
{
    uint32_t current = 0;
    // The value is set only when it differs from the current one; if the read fails, the value is
    // set anyway.
    if (m_device->getRenderState(state, current) != gpu::Result::Ok || current != value)
        m_device->setRenderState(state, value);
}

void cGraphics::setStage(StageState state, uint32_t value)
{
    uint32_t current = 0;
    // Same as setState, for texture stage 0.
    if (m_device->getTextureStageState(0, state, current) != gpu::Result::Ok || current != value)
        m_device->setTextureStageState(0, state, value);
}

void cGraphics::applyDefaultStates()
{
    using gpu::value;
    // Blending takes source alpha over inverse source alpha, and the alpha test with reference 0
    // and Greater drops fully transparent pixels before they blend.
    setState(RenderState::AlphaBlendEnable, 1);
    setState(RenderState::AlphaTestEnable, 1);
    setState(RenderState::SrcBlend, value(gpu::Blend::SrcAlpha));
    setState(RenderState::DestBlend, value(gpu::Blend::InvSrcAlpha));
    setState(RenderState::AlphaFunc, value(gpu::Compare::Greater));
    setState(RenderState::BlendOp, value(gpu::BlendOp::Add));
    setState(RenderState::AlphaRef, 0);
    // Lighting, culling and depth testing and writing are all off, so a later draw covers an
    // earlier one wherever they overlap.
    setState(RenderState::Lighting, 0);
    setState(RenderState::CullMode, value(gpu::Cull::None));
    setState(RenderState::ZEnable, 0);
    setState(RenderState::ZWriteEnable, 0);

    // Colour and alpha are both the vertex diffuse value times the texture sample, so the vertex
    // colour tints the texture.
    setStage(StageState::AlphaOp, value(gpu::TextureOp::Modulate));
    setStage(StageState::AlphaArg1, gpu::ArgDiffuse);
    setStage(StageState::AlphaArg2, gpu::ArgTexture);
    setStage(StageState::ColorOp, value(gpu::TextureOp::Modulate));
    setStage(StageState::ColorArg1, gpu::ArgDiffuse);
    setStage(StageState::ColorArg2, gpu::ArgTexture);
    setStage(StageState::TexCoordIndex, 0);
    // Clamped addressing keeps samples at an edge from wrapping to the opposite side.
    setStage(StageState::AddressU, value(gpu::Address::Clamp));
    setStage(StageState::AddressV, value(gpu::Address::Clamp));

    // Projects pixel coordinates of the m_width x m_height virtual screen, with y downward and a
    // depth range of -8000 to 8000.
    m_projection = orthoOffCenter(0.0f, static_cast<float>(m_width), static_cast<float>(m_height), 0.0f, -8000.0f, 8000.0f);
    m_screen_matrix.setIdentity();
    // In full screen the virtual screen is scaled and then shifted by the fit values: with a scale
    // of 1.8 and an x offset of 240, virtual x 800 lands on display x 800 * 1.8 + 240 = 1680.
    if (m_fullscreen) {
        m_screen_matrix = cMatrix4::scaling(cVector3(m_fit_scale_x, m_fit_scale_y, 1.0f)) *
                          cMatrix4::translation(cVector3(m_fit_offset_x, m_fit_offset_y, 0.0f));
        // The border buffer is made once, the first time full-screen defaults are applied, and is
        // reused on later calls.
        if (!m_border_buffer)
            createBorderBuffer();
    }
    m_view.setIdentity();
    m_device->setMaterial(m_material);
    m_device->setTransform(gpu::Transform::Projection, toDevice(m_projection));
    m_device->setTransform(gpu::Transform::View, toDevice(m_view));
    m_device->setTransform(gpu::Transform::World, toDevice(m_view));
    // Stored transposed: row r holds column r of view * projection.
    m_shader_view_projection = transposed(m_view * m_projection);
}

void cGraphics::createBorderBuffer()
{
    // 12 vertices make four triangles, which make the two bars drawn by render.
    createVertexBuffer(12, kSpriteStride, gpu::kFvfSprite, m_border_buffer, gpu::Pool::Default);
    if (!m_border_buffer)
        return;
    void* data = nullptr;
    if (m_border_buffer->lock(0, 0, &data, 0) != gpu::Result::Ok || data == nullptr)
        return;
    const float ox = m_fit_offset_x;
    const float oy = m_fit_offset_y;
    const float w = static_cast<float>(m_display.width);
    const float h = static_cast<float>(m_display.height);
    // Two bars of two triangles: left and right of the 4:3 area, or above and below it.
    const bool sideBars = ox > 0.0f;
    const float sideBar[6][2] = {{0, 0}, {ox, oy}, {ox, h}, {0, 0}, {ox, h}, {0, h}};
    const float flatBar[6][2] = {{0, 0}, {w, 0}, {w, oy}, {0, 0}, {w, oy}, {0, oy}};
    const auto& bar = sideBars ? sideBar : flatBar;
    // The second bar is the first moved past the fit area: for a 1440-wide area at offset 240, it
    // is shifted by 1680.
    const float shiftX = sideBars ? static_cast<float>(m_fit_width) + ox : 0.0f;
    const float shiftY = sideBars ? 0.0f : static_cast<float>(m_fit_height) + oy;
    auto* vertices = static_cast<cSpriteVertex*>(data);
    for (int i = 0; i < 12; ++i) {
        const float* p = bar[i % 6];
        cSpriteVertex& v = vertices[i];
        // Each vertex is zeroed first, so fields other than position and colour hold defined
        // values.
        v = cSpriteVertex{};
        v.x = p[0] + (i < 6 ? 0.0f : shiftX);
        v.y = p[1] + (i < 6 ? 0.0f : shiftY);
        v.color = 0xFF000000;
    }
    m_border_buffer->unlock();
}

// Each sprite takes 4 vertices and 6 16-bit indices, two triangles sharing a diagonal: 1000
// sprites reserve 4000 vertices and 6000 indices, which is 12000 index bytes.
void cGraphics::reserveSprites(uint32_t sprites)
{
    // The old buffers and the write pointers into them are dropped together, so no pointer
    // outlives its buffer.
    m_sprite_indices.reset();
    m_sprite_vertices.reset();
    m_vertex_write = nullptr;
    m_index_write = nullptr;
    // Entries of an open frame point into the buffers just released.
    m_batch.clear();
    m_open_entry = cBatchEntry{};
    m_vertices_written = 0;
    m_indices_written = 0;
    m_vertex_capacity = 4 * sprites;
    m_index_capacity = 6 * sprites;
    if (!m_device)
        return;
    auto usage = gpu::UsageDynamic | gpu::UsageWriteOnly;
    // Unlike createIndexBuffer, any failure in the Default pool falls back to Managed, not only a
    // lack of video memory.
    if (gpu::failed(m_device->createIndexBuffer(m_index_capacity * 2, usage, gpu::IndexFormat::Index16, gpu::Pool::Default, m_sprite_indices)))
        m_device->createIndexBuffer(m_index_capacity * 2, usage, gpu::IndexFormat::Index16, gpu::Pool::Managed, m_sprite_indices);
    if (gpu::failed(m_device->createVertexBuffer(m_vertex_capacity * kSpriteStride, usage, gpu::kFvfSprite, gpu::Pool::Default,
                                                  m_sprite_vertices)))
        m_device->createVertexBuffer(m_vertex_capacity * kSpriteStride, usage, gpu::kFvfSprite, gpu::Pool::Managed, m_sprite_vertices);
    // Set even if both creations failed; lockSpriteBuffers then finds no buffers and leaves the
    // write pointers null.
    m_sprite_capacity = sprites;
}

// Counts frames, and once more than 0.2 seconds have passed since the last measurement, divides
// the count by the elapsed time: 12 frames over 0.25 seconds give 48. The frame that closes a
// measurement is not counted, and the count restarts at 0.
void cGraphics::updateFrameRate()
{
    const float t = iTime::s_instance != nullptr ? iTime::s_instance->getTime() : 0.0f;
    const float elapsed = t - m_frame_rate_time;
    if (elapsed <= 0.2f) {
        ++m_frame_counter;
        return;
    }
    m_frame_rate = static_cast<float>(m_frame_counter) / elapsed;
    m_frame_rate_time = t;
    m_frame_counter = 0;
}

void cGraphics::lockSpriteBuffers()
{
    void* indices = nullptr;
    void* vertices = nullptr;
    m_index_write = nullptr;
    m_vertex_write = nullptr;
    // Both buffers end up locked or neither does: if the vertex lock fails, the index buffer is
    // unlocked again and both write pointers stay null.
    if (m_sprite_indices && m_sprite_vertices && m_sprite_indices->lock(0, 0, &indices, gpu::LockDiscard) == gpu::Result::Ok) {
        if (m_sprite_vertices->lock(0, 0, &vertices, gpu::LockDiscard) == gpu::Result::Ok) {
            m_index_write = static_cast<uint16_t*>(indices);
            m_vertex_write = static_cast<cSpriteVertex*>(vertices);
        } else {
            m_sprite_indices->unlock();
        }
    }
}

void cGraphics::unlockSpriteBuffers()
{
    // m_index_write is non-null only while both buffers are locked, so this one check covers both
    // unlocks.
    if (m_index_write != nullptr) {
        m_sprite_indices->unlock();
        m_sprite_vertices->unlock();
    }
    m_index_write = nullptr;
    m_vertex_write = nullptr;
}

void cGraphics::restoreDevice()
{
    if (!m_device)
        return;
    // render clears m_presented, so the last rendered frame is presented before a new one opens;
    // if that fails, no frame is opened and the next call tries again.
    if (!m_presented) {
        if (!presentFrame())
            return;
        m_presented = true;
    }
    carryOutWindowUpdate(true);

    // A frame that never reached render still holds its locks, and its scene when a full batch began it early.
    unlockSpriteBuffers();
    if (m_scene_open) {
        m_device->endScene();
        m_scene_open = false;
    }
    // Fresh discard locks give the new frame empty buffers, so the batch and the open entry start
    // empty to match.
    lockSpriteBuffers();
    m_open_entry = cBatchEntry{};
    m_batch.clear();
    m_frame_open = true;
    updateFrameRate();
}

void cGraphics::addDebugText(const std::wstring& text)
{
    // Each call adds one line; render draws the lines collected over the frame and then clears
    // them.
    m_overlay_text += text;
    m_overlay_text += L'\n';
}

void cGraphics::setWireframe(bool on)
{
    if (m_device)
        setState(RenderState::FillMode, gpu::value(on ? gpu::FillMode::Wireframe : gpu::FillMode::Solid));
    m_wireframe = on;
}

// Builds one text block from the enabled counters and adds it as overlay text for this frame.
void cGraphics::buildStatistics()
{
    std::wostringstream text;
    // With the classic locale, numbers are written without grouping separators whatever the user's
    // locale is.
    text.imbue(std::locale::classic());
    if (m_show_texture_memory) {
        const uint32_t bytes = m_texture_memory;
        text << L"Tex mem: ";
        // Shows the largest unit the size reaches, rounded down: 3,500,000 bytes is 3,500,000 >>
        // 20 = 3 MBytes.
        if (bytes < 1024u)
            text << bytes << L" Bytes";
        else if (bytes < 1024u * 1024u)
            text << (bytes >> 10) << L" KBytes";
        else if (bytes < 1024u * 1024u * 1024u)
            text << (bytes >> 20) << L" MBytes";
        else
            text << (bytes >> 30) << L" GBytes";
        text << L'\n';
    }
    if (m_show_fps) {
        const float updates = iLogic::s_instance != nullptr ? iLogic::s_instance->getUpdateRate() : 0.0f;
        const float ticks = iTime::s_instance != nullptr ? iTime::s_instance->getFps() : 0.0f;
        text << L"FPS: " << m_frame_rate << L'\n' << L"PPS: " << updates << L'\n' << L"TPS: " << ticks << L'\n';
    }
    if (m_show_triangles)
        text << L"Triangles: " << m_triangles_drawn << L'\n';
    if (m_show_cursor_pos && iLogic::s_instance != nullptr) {
        const float* mouse = iLogic::s_instance->getMousePosition();
        text << L"X: " << mouse[0] << L'\n' << L"Y: " << mouse[1] << L'\n';
    }
    addDebugText(text.str());
}

void cGraphics::drawOverlayText()
{
    std::vector<cSpriteVertex> vertices;
    // The glyph triangles are built in a vertex array in client memory on every call, starting at
    // the text rectangle's top left.
    appendTextVertices(m_overlay_text, m_text_rect.left, m_text_rect.top, m_sys_font_color, vertices);
    if (vertices.empty())
        return;
    m_device->setTexture(0, nullptr);
    m_device->setVertexShader(gpu::kFvfSprite);
    // The vertex array is a triangle list, so every three vertices make one triangle.
    m_device->drawPrimitiveUP(gpu::Primitive::TriangleList, static_cast<uint32_t>(vertices.size() / 3), vertices.data(), kSpriteStride);
}

void cGraphics::beginFrameScene()
{
    // While the triangle count is shown, the clear uses the fixed colour in place of m_back_color.
    m_device->clear(0, nullptr, gpu::ClearTarget | gpu::ClearZBuffer | gpu::ClearStencil, m_show_triangles ? 0xFF000000 : m_back_color,
                    0.0f, 0);
    m_device->beginScene();
    // In full screen the batch, the bars and the text are in display pixels,
    // so the frame is projected onto the display rather than the virtual screen.
    if (m_fullscreen) {
        const cMatrix4 display = orthoOffCenter(0.0f, static_cast<float>(m_display.width), static_cast<float>(m_display.height), 0.0f,
                                                -8000.0f, 8000.0f);
        m_device->setTransform(gpu::Transform::Projection, toDevice(display));
    }
    // The flag lets render skip a second beginScene and lets restoreDevice end a scene that a
    // frame began but never finished.
    m_scene_open = true;
}

void cGraphics::render()
{
    // Nothing is drawn unless restoreDevice has opened a frame; the flag is cleared at the end, so
    // a second render in the same frame does nothing.
    if (!m_frame_open)
        return;
    unlockSpriteBuffers();
    // The entry still being filled is kept only if it holds triangles or a mesh.
    if (m_open_entry.triangleCount > 0 || m_open_entry.mesh != nullptr)
        m_batch.push_back(m_open_entry);
    if (!m_scene_open)
        beginFrameScene();
    drawSprites();
    // Stencil is turned off so the bars and the text draw whatever stencil state was left set.
    setState(RenderState::StencilEnable, 0);
    if (m_fullscreen && m_border_buffer) {
        setState(RenderState::SrcBlend, gpu::value(gpu::Blend::SrcAlpha));
        setState(RenderState::DestBlend, gpu::value(gpu::Blend::InvSrcAlpha));
        m_device->setVertexShader(gpu::kFvfSprite);
        m_device->setTexture(0, nullptr);
        m_device->setStreamSource(0, m_border_buffer.get(), kSpriteStride);
        // Four triangles: the 12 vertices written by createBorderBuffer.
        m_device->drawPrimitive(gpu::Primitive::TriangleList, 0, 4);
    }
    buildStatistics();
    // Reset after the statistics have read it, so each frame reports only its own triangles.
    m_triangles_drawn = 0;
    if (m_font_ready)
        drawOverlayText();
    m_overlay_text.clear();
    // Puts back the virtual-screen projection set by applyDefaultStates, replacing the display
    // projection set by beginFrameScene.
    if (m_fullscreen)
        m_device->setTransform(gpu::Transform::Projection, toDevice(m_projection));
    m_device->endScene();
    m_scene_open = false;
    // With m_presented false, the next restoreDevice presents this frame before it opens another.
    m_presented = false;
    m_frame_open = false;
    m_vertices_written = 0;
    m_indices_written = 0;
}

} // namespace Engine
