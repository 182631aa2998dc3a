#pragma once

// Platform-internal: the OpenGL 2.1 fixed-function backend of the GPU device.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

#include "devicebase.h"
#include "platform/gpu_shader.h"

namespace Platform::gpu {

/** Reports GL errors after a backend operation in debug builds (and stops there). */
#ifndef NDEBUG
void checkGlErrors(const char* what);
#define BRAX_GL_CHECK(what) ::Platform::gpu::checkGlErrors(what)
#else
#define BRAX_GL_CHECK(what) ((void)0)
#endif

// Half a pixel, less a little: pixel centres sit on integers, and an edge on an integer
// coordinate then never passes exactly through a centre, whichever edge rule the rasteriser uses.
constexpr float kPixelShift = 0.5f - 1.0f / 256.0f;

constexpr GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

/** An entry point of the current context's driver; null when the driver lacks it. */
template <class F>
F glProcedure(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

/** Entry points above GL 1.1, loaded at creation. */
struct GlFunctions {
    using EnumFn = void(APIENTRY*)(GLenum);
    EnumFn activeTexture = nullptr;
    EnumFn clientActiveTexture = nullptr;
    EnumFn blendEquation = nullptr;
};

/** ARB_vertex_program entry points; null when the driver lacks the extension. */
struct GlProgramFunctions {
    PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
    PFNGLPROGRAMENVPARAMETER4FVARBPROC envParameter = nullptr;
    PFNGLVERTEXATTRIBPOINTERARBPROC attribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC enableAttrib = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC disableAttrib = nullptr;
};

/** Buffer objects and GLSL entry points of the sprite and lighting paths; null when the driver lacks one. */
struct GlSpriteFunctions {
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC getUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC uniform1i = nullptr;
    PFNGLUNIFORM4FVPROC uniform4fv = nullptr; ///< needed only by the lighting program
    // Optional (GL 4.1, GL_ARB_ES2_compatibility): frees the compiler's built-in library once the programs are linked.
    PFNGLRELEASESHADERCOMPILERPROC releaseShaderCompiler = nullptr;
};

/** True when the draw's triangles each have one diffuse colour at all their corners (the colour at diffuseOffset in each vertex). */
bool oneColourPerTriangle(const DrawCall& draw, std::uint32_t diffuseOffset);

/** A translated vertex shader: the GL program and the inputs its declaration feeds. */
struct GlShader {
    GLuint program = 0;
    std::vector<vs::DeclElement> elements;
    std::uint32_t vertexSize = 0;
};

/** The program that lights meshes per vertex, and where its uniforms live. */
struct LitProgram {
    GLuint program = 0;
    GLint lightCount = -1, position = -1, direction = -1, diffuse = -1, ambient = -1, attenuation = -1, cone = -1;
    GLint sceneAmbient = -1, materialAmbient = -1, materialEmissive = -1;
};

/** Sampler parameters last sent for a GL texture object. */
struct SamplerCache {
    std::uint32_t addressU = ~0u, addressV = ~0u, mag = ~0u, min = ~0u;
};

class cGlTexture final : public cTextureBase {
public:
    cGlTexture(std::shared_ptr<cDeviceLink> link, TextureDesc desc, GLuint name) : cTextureBase(std::move(link), desc), m_name(name) {}
    ~cGlTexture() override;
    GLuint name() const { return m_name; }
    SamplerCache& sampler() { return m_sampler; }
    /** Zeros the pixels of a texture nothing was sent to yet, before it is first read. */
    void defineContents()
    {
        if (!m_defined)
            fillZeros();
    }

private:
    void onUnlock() override;
    // GL holds the pixels: a texture that is only drawn keeps no second copy.
    bool keepsCpuCopy() const override { return false; }
    void fetchPixels(std::vector<std::uint8_t>& pixels) override;
    bool uploadFrom(const void* bits, std::uint32_t pitch, bool release) override;
    void fillZeros();
    GLuint m_name;
    SamplerCache m_sampler;
    // A new texture reads as zeros, which are sent only when it is read
    // before anything else was: a texture made to be filled at once is
    // written once.
    bool m_defined = false;
};

class cGlDevice final : public cDeviceBase {
public:
    /** Takes the window; owns it (and the video subsystem reference) when ownsWindow. */
    cGlDevice(SDL_Window* window, bool ownsWindow, const PresentParameters& params);
    ~cGlDevice() override;

    Result createVertexShader(const std::uint32_t* declaration, const std::uint32_t* function, std::uint32_t& handle,
                              std::uint32_t usage) override;
    Result deleteVertexShader(std::uint32_t handle) override;
    Result readBackBuffer(std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) override;

    /** The unit a texture upload used: its binding is no longer known. */
    void forgetUnitBinding(std::uint32_t unit) { m_boundName[unit] = ~0u; }
    /** Deletes a GL texture so that the driver frees its pixels (see the definition). */
    void deleteTexture(GLuint name);
    const GlFunctions& gl() const { return m_gl; }

private:
    void onRenderState(RenderState state, std::uint32_t v) override;
    void onStageState(std::uint32_t stage, StageState state, std::uint32_t v) override;
    void onTexture(std::uint32_t, iTexture*) override { m_stagesDirty = true; }
    void onTransform(Transform t) override;
    void onViewport() override;
    void onMaterial() override;
    void onLight(std::uint32_t) override { m_lightsDirty = m_litDirty = true; }
    void onLightEnable(std::uint32_t index) override;
    Result onPresent() override;
    Result onReset(const PresentParameters& params) override;
    void onClear(const Rect& clipped, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    Result onDraw(const DrawCall& draw) override;
    void onShaderConstants(std::uint32_t, std::uint32_t) override { m_constantsDirty = true; }
    std::unique_ptr<cTextureBase> makeTexture(TextureDesc desc) override;

    void checkContext();
    void applyPresentParameters(const PresentParameters& params);
    void applyAlphaTest();
    void applyBlend();
    void applyStencil();
    // Draw-time synchronisation (gldraw.cpp).
    enum class Space { Transformed, Skinned, Pretransformed };
    void syncMatrices(Space space);
    void syncLights();
    void sendMaterial();
    void syncStages();
    void setupCombiner(std::uint32_t unit, bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2);
    void syncSampler(std::uint32_t stage, cGlTexture& texture);
    const std::uint8_t* skin(const DrawCall& draw);
    /**
     * Points GL at the draw's vertices, addressed from base: the address of
     * the caller's memory, or 0 in a bound buffer. GL takes a buffer's offsets
     * in its pointer arguments; kept as a number, the base never has an offset
     * added to a null pointer. Skinned positions and normals come from skinned
     * when given.
     */
    void bindArrays(const DrawCall& draw, std::uintptr_t base, const std::uint8_t* skinned);
    // The sprite path (glsprite.cpp).
    void loadSpritePath();
    void deleteSpritePath();
    /** A sprite program linked: sprites and their streams take the quick path. */
    bool hasSpritePath() const { return m_spriteProgram != 0 || m_spriteAffineProgram != 0; }
    /** True when a draw of this vertex format under the current states is one texture times the vertex colour. */
    bool isSpriteState(std::uint32_t fvf) const;
    /** A program of the sources after `header`, with the fixed fragment stage when `fragment` is null; 0 when the driver rejects it. */
    GLuint linkProgram(const char* header, const char* vertex, const char* fragment);
    /** The sprite program with its sources after `header`; 0 when the driver rejects it. */
    GLuint linkSpriteProgram(const char* header);
    /** True when the sprite program the current transforms need is linked, linking it on its first use. */
    bool spriteProgramReady();
    /** Binds the sprite program that fits the current transforms, or none. */
    void useSpriteProgram(bool on);
    void useProgram(GLuint program);
    void setFlatShading(bool flat);
    /** Copies the draw's vertices (and indices) into the stream buffers, bound; returns the base to address them from (0). */
    std::uintptr_t streamVertices(const DrawCall& draw);
    void endStream(const DrawCall& draw);
    // Lit vertices (gllit.cpp).
    /** True when the lighting program is linked, linking it on its first use. */
    bool litProgramReady();
    /** Puts the lighting program in use with the current lights and material. */
    void useLitProgram();
    void deleteLitProgram();
    // Vertex programs (glshader.cpp).
    void loadProgramFunctions();
    void deletePrograms();
    Result drawWithShader(const DrawCall& draw);

    SDL_Window* m_window;
    bool m_ownsWindow;
    SDL_GLContext m_context = nullptr;
    GlFunctions m_gl;
    GLuint m_white = 0;
    std::array<GLuint, kStageCount> m_boundName{~0u, ~0u};
    std::array<bool, kStageCount> m_unitEnabled{};
    bool m_stagesDirty = true;
    bool m_drawsUnfinished = false;
    bool m_lightsDirty = true; ///< the fixed pipeline's lights
    bool m_litDirty = true;    ///< the lighting program's lights and material
    bool m_matricesDirty = true;
    bool m_colorMaterial = false;
    Space m_space = Space::Transformed;
    std::vector<float> m_skinned;
    GlProgramFunctions m_arb;
    std::map<std::uint32_t, GlShader> m_shaders;
    std::uint32_t m_nextShaderHandle = 1;
    bool m_constantsDirty = true;
    GlSpriteFunctions m_sprite;
    GLuint m_spriteProgram = 0; ///< perspective-correct; linked on first use while m_spritePerspectivePending
    GLuint m_spriteAffineProgram = 0; ///< 0 when the driver lacks noperspective varyings
    bool m_spritePerspectivePending = false;
    LitProgram m_lit;
    bool m_litPending = true; ///< the lighting program is linked on the first lit draw
    GLuint m_programInUse = 0;
    bool m_flatShading = false;
    bool m_wIsOne = false; ///< every vertex leaves the loaded transforms with w exactly 1
    std::array<GLuint, 2> m_streams{}; ///< vertex and index stream buffers
};

} // namespace Platform::gpu
