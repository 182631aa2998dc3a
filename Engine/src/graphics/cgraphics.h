#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "constants.h"
#include "graphics.h"
#include "graphics/graphicshost.h"
#include "platform/gpu_device.h"
#include "spritebatch.h"

namespace Engine {

/** Lights of one lighting set and its ambient colour. */
struct cLightConfig {
    std::vector<Platform::gpu::Light> lights;
    cColor ambient;
};

/** One draw call of the engine's batch. */
struct cBatchEntry {
    Platform::gpu::iTexture* texture = nullptr;
    uint32_t startIndex = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;
    uint32_t flags = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexShader = 0;
    const cShaderConstantList* shaderConstants = nullptr;
    cMeshInstance* mesh = nullptr;
};

/** Render flags of a batch entry. */
enum eRenderFlag : uint32_t {
    kFlagMultiply = 0x001,
    kFlagNoBlend = 0x002,
    kFlagStencilWrite = 0x004,
    kFlagStencilTest = 0x008,
    kFlagLinear = 0x020,
    kFlagMultiplyAlt = 0x040,
    kFlagAnisotropic = 0x080,
    kFlagAlphaRefHigh = 0x100,
    kFlagMirror = 0x200,
};

/**
 * How the batch reads a texture resource: its device texture, the ratios of
 * image size to texture size, and giving back one reference. The texture
 * resource's own accessors by default; tests plug in doubles (an empty
 * access restores the default).
 */
struct cBatchTextureAccess {
    Platform::gpu::iTexture* (*deviceTexture)(const cTexture* texture) = nullptr;
    void (*extents)(const cTexture* texture, float& u, float& v) = nullptr;
    void (*release)(cTexture* texture) = nullptr;
};

class cGraphics final : public iGraphics, public iGraphResourceCreator {
public:
    /** Reads the display, configures, places and shows the window and creates the device. Throws on failure. */
    explicit cGraphics(std::unique_ptr<iVideoHost> host);
    /** Writes the video settings, releases the device's objects and the device. */
    ~cGraphics() override;

    // iGraphics
    void restoreDevice() override;
    void render() override;
    void present() override;
    float getScale() const override { return m_scale; }
    bool isFullscreen() const override { return m_fullscreen; }
    uint32_t getTextureMemory() const override { return m_texture_memory; }
    int32_t getHeight() const override { return m_height; }
    int32_t getWidth() const override { return m_width; }
    void requestWindowUpdate(bool request) override { m_window_update = request; }
    bool isWindowUpdateRequested() const override { return m_window_update; }
    uint32_t getSpriteCapacity() const override { return m_sprite_capacity; }
    void reserveSprites(uint32_t sprites) override;
    void saveScreenshot(const std::wstring&, cRect) override {}
    void addMesh(cMeshInstance* mesh, uint32_t flags) override;
    void addSprite(const cSpriteRecord& sprite, cTexture* texture, uint32_t flags) override;
    void addSpriteByName(const cSpriteRecord& sprite, const std::string& textureName, uint32_t flags) override;
    void addDebugText(const std::wstring& text) override;
    void getWindowRect(float rect[4]) const override;
    void setWireframe(bool on) override;
    void setOptionFlag(bool) override {}
    bool getOptionFlag() const override { return m_option_flag; }
    void getAlphaMask(const std::string& fileName, AlphaMask& mask) override;
    void getColorMask(const std::string& fileName, std::vector<cColor>& colors, int32_t& width, int32_t& height) override;
    const cMatrix4& getViewMatrix() const override { return m_view; }
    bool isModeSupported() const override;
    void screenToVirtual(const cVector2& in, cVector2& out) const override;
    void virtualToScreen(const cVector2& in, cVector2& out) const override;
    const cMatrix4& getScreenMatrix() const override { return m_screen_matrix; }
    const cMatrix4& getProjectionMatrix() const override { return m_projection; }
    bool isSupportedImage(const void* bytes, int32_t size) const override;

    // iGraphResourceCreator
    void createIndexBuffer(uint32_t count, std::unique_ptr<Platform::gpu::iIndexBuffer>& out, Platform::gpu::Pool pool) override;
    void createVertexBuffer(uint32_t count, uint32_t size, uint32_t fvf, std::unique_ptr<Platform::gpu::iVertexBuffer>& out,
                            Platform::gpu::Pool pool) override;
    void createVertexShader(const uint32_t* function, const void* unused, uint32_t& handle) override;
    void createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<Platform::gpu::iTexture>& out, Platform::gpu::Pool pool,
                       uint32_t& imageWidth, uint32_t& imageHeight, uint32_t width, uint32_t height) override;
    void deleteVertexShader(const uint32_t* handle) override;

    /** The texture resources add and subtract width x height x 4 bytes per texture. */
    void addTextureMemory(uint32_t bytes) { m_texture_memory += bytes; }
    void subtractTextureMemory(uint32_t bytes) { m_texture_memory -= bytes; }
    /** Display size in full screen, the virtual size otherwise. */
    int32_t getScreenWidth() const { return m_fullscreen ? m_display.width : m_width; }
    int32_t getScreenHeight() const { return m_fullscreen ? m_display.height : m_height; }
    const std::vector<cLightConfig>& getLightConfigs() const { return m_light_configs; }
    const std::list<cBatchEntry>& getBatch() const { return m_batch; }
    /** The font text of the engine's frame, as built so far. */
    const std::wstring& getOverlayText() const { return m_overlay_text; }

    /** Plugs in how the batch reads texture resources (kept for every renderer made later). */
    static void setTextureAccess(const cBatchTextureAccess& access);
    static const cBatchTextureAccess& getTextureAccess();

    /**
     * addSprite with a device texture and its image-to-texture size ratios.
     * A sprite that does not fit the room left in the buffers first draws
     * what the batch holds; one larger than the buffers is dropped.
     */
    void addDeviceSprite(const cSpriteRecord& sprite, Platform::gpu::iTexture* texture, float uScale, float vScale, uint32_t flags);
    /** Vertices and indices written since the buffers were last emptied. */
    uint32_t getVerticesWritten() const { return m_vertices_written; }
    uint32_t getIndicesWritten() const { return m_indices_written; }

    /** The device: the game draws on it directly. */
    std::unique_ptr<Platform::gpu::iDevice> m_device;

    cGraphics(const cGraphics&) = delete;
    cGraphics& operator=(const cGraphics&) = delete;

private:
    // graphics.cpp: modes and the device
    void configure();
    void configureLights(iConstants& constants);
    void resetMode();
    void placeWindowed();
    void placeFullscreen();
    void resetDevice();
    bool presentFrame();
    void carryOutWindowUpdate(bool keepWhenRefused);
    void writeVideoSettings();
    void releaseFrameObjects();

    // graphicsframe.cpp: states, frame and batch
    void applyDefaultStates();
    void setState(Platform::gpu::RenderState state, uint32_t value);
    void setStage(Platform::gpu::StageState state, uint32_t value);
    void createBorderBuffer();
    void beginFrameScene();
    void lockSpriteBuffers();
    void unlockSpriteBuffers();

    // graphicsbatch.cpp: filling the batch
    void closeOpenEntry();
    bool makeRoom(uint64_t vertices, uint64_t indices);
    bool flushBatch();
    void writeSprite(const cSpriteRecord& sprite, float uScale, float vScale);

    // graphicsbatchdraw.cpp: drawing the batch
    void drawSprites();
    void drawEntry(const cBatchEntry& entry);
    void drawSpriteRange(const cBatchEntry& entry);
    void applyBlendStates(const cBatchEntry& entry);
    void applySpriteStates(const cBatchEntry& entry);
    void applyStencilWrite();
    void drawMesh(const cBatchEntry& entry, bool stencilPass);
    /** Culling and depth test and writes of a mesh. */
    void setMeshDepthStates();
    void setMeshStates(uint32_t lightConfig, bool lit);
    void restoreSpriteStates();
    void buildStatistics();
    void drawOverlayText();
    void updateFrameRate();

    std::unique_ptr<iVideoHost> m_host;
    uint32_t m_window_style = 0;
    float m_scale = 1.0f;
    cMatrix4 m_projection;
    cMatrix4 m_view;
    cMatrix4 m_shader_view_projection;
    bool m_window_update = false;
    Platform::gpu::PresentParameters m_present_params;
    bool m_fullscreen = false;
    uint32_t m_sprite_capacity = 1024;
    uint32_t m_sys_font_color = 0xFFFFFFFF;
    uint32_t m_back_color = 0xFF000000;
    bool m_show_triangles = false;
    bool m_show_fps = false;
    bool m_show_cursor_pos = false;
    bool m_show_texture_memory = false;
    cDisplayMode m_display;
    int32_t m_width = 800;
    int32_t m_height = 600;
    int32_t m_config_width = 800;
    int32_t m_config_height = 600;
    int32_t m_desktop_width = 0;
    int32_t m_desktop_height = 0;
    int32_t m_fit_width = 0;
    int32_t m_fit_height = 0;
    float m_fit_scale_x = 1.0f;
    float m_fit_scale_y = 1.0f;
    float m_fit_offset_x = 0.0f;
    float m_fit_offset_y = 0.0f;
    cMatrix4 m_screen_matrix;
    std::vector<cLightConfig> m_light_configs;
    Platform::gpu::Material m_material{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 7.0f};

    // the engine's frame
    bool m_presented = true;
    bool m_frame_open = false;
    std::unique_ptr<Platform::gpu::iVertexBuffer> m_border_buffer;
    bool m_font_ready = false;
    std::wstring m_overlay_text;
    cRect m_text_rect;
    uint32_t m_triangles_drawn = 0;
    bool m_wireframe = false;
    bool m_option_flag = false;
    float m_frame_rate_time = 0.0f;
    float m_frame_rate = 0.0f;
    uint32_t m_frame_counter = 0;
    uint32_t m_texture_memory = 0;

    // the sprite batch
    std::unique_ptr<Platform::gpu::iIndexBuffer> m_sprite_indices;
    std::unique_ptr<Platform::gpu::iVertexBuffer> m_sprite_vertices;
    uint32_t m_vertex_capacity = 0;
    uint32_t m_index_capacity = 0;
    cSpriteVertex* m_vertex_write = nullptr;
    uint16_t* m_index_write = nullptr;
    std::list<cBatchEntry> m_batch;
    cBatchEntry m_open_entry;
    uint32_t m_vertices_written = 0;
    uint32_t m_indices_written = 0;
    /** The scene was begun early because a full batch was drawn before the frame's end. */
    bool m_scene_open = false;
};

} // namespace Engine
