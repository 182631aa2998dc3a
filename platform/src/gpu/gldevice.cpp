/*
 * An OpenGL 2.1 backend for cDeviceBase, built on an SDL window and context. Textures get level-0
 * storage with no contents at creation, are filled with zeros or uploaded from a CPU copy in bands
 * of rows, and are read back with glGetTexImage. The constructor creates and checks the context,
 * loads the needed entry points, applies the present parameters, and only then has the base push
 * every default state through the hooks. Those hooks either call GL at once or only raise the
 * dirty flags m_stagesDirty, m_lightsDirty, m_litDirty and m_matricesDirty. Two factories build a
 * device for a window the caller keeps, or for a hidden window the device owns.
 */
#include "gldevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "glwindow.h"
#include "platform/gpu.h"

namespace Platform::gpu {

#ifndef NDEBUG
// glGetError hands back one error flag per call, so it is called until it reports none. Each error
// is printed, and the program aborts once all are printed.
void checkGlErrors(const char* what)
{
    bool any = false;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        std::fprintf(stderr, "GL error 0x%X after %s\n", e, what);
        any = true;
    }
    if (any)
        std::abort();
}
#endif

namespace {

// The most zeros a new texture sends up at once (a band of whole rows).
constexpr std::size_t kZeroBandBytes = 64 * 1024;
// The rows of a picture sent up at once when the caller's copy goes back to the system on the way.
constexpr std::size_t kTakenBandBytes = 256 * 1024;

// The whole pages within [begin, begin + bytes) go back to the system (they
// read as zeros if touched again); the partial pages at either end stay.
void givePagesBack(const void* begin, std::size_t bytes)
{
    // The page size is queried only once. The masks below need it to be a power of two.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // from rounds begin up to a page boundary, and to rounds the end down. With 4096-byte pages,
    // begin 0x1010 and 0x3000 bytes give from 0x2000 and to 0x4000: one page is released. A span
    // inside a single page gives to <= from, and nothing is released.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// Every setup failure becomes a std::runtime_error with the same prefix. NoStencilBuffer is the
// one exception thrown separately.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("GPU device: " + what); }

// The extension string is a list of names separated by spaces. A hit counts only when it starts at
// the beginning or after a space, and ends at a space or at the end. A name that is only a prefix
// of a longer one therefore does not match. The answer is false when GL returns no string.
bool hasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr)
        return false;
    const std::size_t len = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + len, name))
        if ((p == all || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0'))
            return true;
    return false;
}

// v indexes the table directly, so it must be below 8. The order of the table follows the
// comparison values 0..7.
GLenum compareFunc(std::uint32_t v)
{
    static constexpr GLenum table[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return table[v];
}

// v indexes the table directly, so it must be below 11.
GLenum blendFactor(std::uint32_t v, bool destination)
{
    static constexpr GLenum table[] = {GL_ZERO,      GL_ONE,       GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                       GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
    // GL 2.1 accepts saturate only as a source factor.
    if (destination && v == value(Blend::SrcAlphaSat))
        return GL_ONE;
    return table[v];
}

// v indexes the table directly, so it must be below 8.
GLenum stencilOp(std::uint32_t v)
{
    static constexpr GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return table[v];
}

void setEnabled(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Unpacks 0xAARRGGBB into RGBA floats. For example, 0x80FF0000 gives {1, 0, 0, 0.502}. The top
// byte needs no mask after the shift.
void colorToFloats(std::uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// internal is the storage format passed to glTexImage2D. format and type describe how the bytes
// lie in client memory.
struct GlFormat {
    GLint internal;
    GLenum format, type;
};

// The BGRA formats with the _REV packed types read each pixel as one native 16- or 32-bit value
// laid out as ARGB. X8R8G8B8 is stored as RGB8, so its top byte is ignored. Unknown falls back to
// the 32-bit ARGB triple.
GlFormat glFormat(Format f)
{
    switch (f) {
    case Format::A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case Format::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case Format::R5G6B5: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case Format::A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case Format::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format::A8: return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
    case Format::Unknown: break;
    }
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
}

// Looks the entry point up through SDL and throws if it is absent, so a pointer that is returned
// is never null.
template <class F>
F loadFunction(const char* name)
{
    void* p = SDL_GL_GetProcAddress(name);
    if (p == nullptr)
        fail(std::string("the OpenGL function ") + name + " is missing");
    return reinterpret_cast<F>(p);
}

} // namespace

// These attributes affect only contexts created afterwards, so they must be set before the window
// and context exist. checkContext later checks that the driver actually delivered the version,
// depth and stencil asked for here.
void prepareWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// ---- textures ----

cGlTexture::~cGlTexture()
{
    // Without a device the context is gone and took the texture with it.
    if (link()->device != nullptr)
        static_cast<cGlDevice*>(link()->device)->deleteTexture(m_name);
}

// GL_UNPACK_ROW_LENGTH counts pixels, not bytes, so a pitch that is not a whole number of pixels
// cannot be described to GL, and the method answers false. A pitch wider than one row of pixels is
// allowed: the row length makes GL skip the padding.
bool cGlTexture::uploadFrom(const void* bits, std::uint32_t pitch, bool release)
{
    const TextureDesc d = getDesc();
    const std::uint32_t size = bytesPerPixel(d.format);
    if (pitch % size != 0)
        return false;
    auto* device = static_cast<cGlDevice*>(link()->device);
    const GlFormat f = glFormat(d.format);
    device->gl().activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / size));
    // Band by band, the caller's rows leaving as the driver's fill: the two
    // copies of a large picture never stand whole at the same time.
    const std::uint32_t band = release ? static_cast<std::uint32_t>(std::clamp<std::size_t>(kTakenBandBytes / pitch, 1, d.height)) : d.height;
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    for (std::uint32_t y = 0; y < d.height; y += band) {
        const std::uint32_t count = std::min(band, d.height - y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(d.width), static_cast<GLsizei>(count), f.format,
                        f.type, rows + std::size_t{y} * pitch);
        // A band's pages are given back only after glTexSubImage2D has taken that band.
        if (release)
            givePagesBack(rows + std::size_t{y} * pitch, std::size_t{count} * pitch);
    }
    // The row length is returned to 0, its default, so later uploads with tight rows are not
    // affected.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Unit 0 was rebound here behind the device's back, so its record of that unit's binding is
    // dropped.
    device->forgetUnitBinding(0);
    m_defined = true;
    BRAX_GL_CHECK("texture upload");
    return true;
}

void cGlTexture::fillZeros()
{
    // A band of rows at a time: a whole image of zeros beside the driver's
    // storage would double a large texture's cost in memory for the moment.
    const TextureDesc d = getDesc();
    auto* device = static_cast<cGlDevice*>(link()->device);
    const GlFormat f = glFormat(d.format);
    // row is a size_t, so width times bytes per pixel is not computed in 32 bits. A 256-pixel ARGB
    // row is 1024 bytes, which gives 64-row bands and a 64 KiB zero buffer. A row wider than 64
    // KiB gives one-row bands.
    const std::size_t row = std::size_t{d.width} * bytesPerPixel(d.format);
    const std::uint32_t band = static_cast<std::uint32_t>(std::clamp<std::size_t>(kZeroBandBytes / row, 1, d.height));
    const std::vector<std::uint8_t> zeros(row * band);
    device->gl().activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every band sends the same zero buffer. The last, shorter band reads only the start of it.
    for (std::uint32_t y = 0; y < d.height; y += band)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(d.width),
                        static_cast<GLsizei>(std::min(band, d.height - y)), f.format, f.type, zeros.data());
    device->forgetUnitBinding(0);
    m_defined = true;
    BRAX_GL_CHECK("texture zeros");
}

// defineContents runs first, so the read never returns storage that was created without contents.
// glGetTexImage writes all of level 0 at byte alignment, so pixels must already hold width ×
// height × bytes per pixel.
void cGlTexture::fetchPixels(std::vector<std::uint8_t>& pixels)
{
    defineContents();
    auto* device = static_cast<cGlDevice*>(link()->device);
    const GlFormat f = glFormat(getDesc().format);
    device->gl().activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, f.format, f.type, pixels.data());
    device->forgetUnitBinding(0);
    BRAX_GL_CHECK("texture read-back");
}

void cGlTexture::onUnlock()
{
    // pitch() is width times bytes per pixel, always a whole number of pixels, so uploadFrom takes
    // its GL path here. release stays false because the base class still owns this copy.
    uploadFrom(pixels().data(), pitch(), false);
}

void cGlDevice::deleteTexture(GLuint name)
{
    // A software driver (Mesa's llvmpipe) never frees the pixels of a texture
    // deleted while draws that read it may still be in flight: every picture
    // of a screen left behind would stay in memory for the program's life.
    // Waiting for the draws once, before the first of a batch of deletions,
    // lets the driver free each texture at once; later deletions without new
    // draws in between wait for nothing.
    if (m_drawsUnfinished) {
        glFinish();
        m_drawsUnfinished = false;
    }
    glDeleteTextures(1, &name);
    // GL binds texture 0 in its place, and a new texture may be given the same name.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit)
        if (m_boundName[unit] == name)
            forgetUnitBinding(unit);
}

std::unique_ptr<cTextureBase> cGlDevice::makeTexture(TextureDesc desc)
{
    // Errors left pending by earlier calls are drained, so the check after glTexImage2D sees only
    // this creation's error.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    m_gl.activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    forgetUnitBinding(0);
    // Only level 0 will ever exist. A maximum level of 0 keeps the texture complete even under a
    // mipmapping minification filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GlFormat f = glFormat(desc.format);
    // The wrapper is created before storage is allocated. If allocation fails and null is
    // returned, destroying the wrapper deletes the GL name through deleteTexture.
    auto texture = std::make_unique<cGlTexture>(link(), desc, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A null data pointer allocates the storage without giving it contents.
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), 0, f.format, f.type,
                 nullptr);
    // Only running out of memory is reported to the caller, as a null texture. Other errors are
    // left to the debug check.
    if (glGetError() == GL_OUT_OF_MEMORY)
        return nullptr;
    // The zeros a new texture reads as wait until it is read (defineContents):
    // one filled at once is written once, and its storage is touched only by
    // its own pixels.
    BRAX_GL_CHECK("createTexture");
    return texture;
}

// ---- creation ----

cGlDevice::cGlDevice(SDL_Window* window, bool ownsWindow, const PresentParameters& params)
    : cDeviceBase(0, 0), m_window(window), m_ownsWindow(ownsWindow)
{
    // A constructor that throws runs no destructor. Each failure path therefore tears down by hand
    // what exists so far, and destroys the window and SDL video only when this device owns them.
    m_context = SDL_GL_CreateContext(window);
    if (m_context == nullptr) {
        const std::string why = SDL_GetError();
        if (m_ownsWindow) {
            SDL_DestroyWindow(m_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        fail("cannot create an OpenGL 2.1 context (" + why + ")");
    }
    try {
        checkContext();
    } catch (...) {
        SDL_GL_DeleteContext(m_context);
        if (m_ownsWindow) {
            SDL_DestroyWindow(m_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        throw;
    }
    // A 1×1 opaque white texture with nearest filtering and a single level.
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const std::uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The vertex array client state is enabled once here and never disabled in this code.
    glEnableClientState(GL_VERTEX_ARRAY);
    loadSpritePath();
    BRAX_GL_CHECK("device setup");
    // The back buffer size comes from the drawable before applyDefaults runs the hooks. Hooks that
    // read that size, such as onViewport, therefore see the real value.
    applyPresentParameters(params);
    applyDefaults();
}

void cGlDevice::checkContext()
{
    // Every GL query below needs this context to be current.
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0)
        fail(std::string("cannot make the OpenGL context current (") + SDL_GetError() + ")");
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // The version is compared as major*10+minor. "2.1 Mesa …" reads as 21 and passes; "2.0" reads
    // as 20 and fails.
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21)
        fail(std::string("OpenGL 2.1 is required, the driver offers ") + (version != nullptr ? version : "none"));
    if (!hasExtension("GL_ARB_vertex_array_bgra") && !hasExtension("GL_EXT_vertex_array_bgra"))
        fail("the OpenGL extension GL_ARB_vertex_array_bgra is missing");
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    // A missing stencil buffer throws its own type, so callers can tell this failure apart from
    // the rest.
    if (stencil < 8)
        throw NoStencilBuffer("GPU device: the framebuffer has no 8-bit stencil buffer");
    if (depth < 16)
        fail("the framebuffer has no depth buffer of at least 16 bits");
    m_gl.activeTexture = loadFunction<GlFunctions::EnumFn>("glActiveTexture");
    m_gl.clientActiveTexture = loadFunction<GlFunctions::EnumFn>("glClientActiveTexture");
    m_gl.blendEquation = loadFunction<GlFunctions::EnumFn>("glBlendEquation");
    GLint units = 0;
    // GL_MAX_TEXTURE_UNITS counts the fixed-function units that the texture stages map onto.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    if (units < static_cast<GLint>(kStageCount))
        fail("two texture units are required");
    // Vertex shaders are optional: without the extension their creation answers Unsupported.
    if (hasExtension("GL_ARB_vertex_program"))
        loadProgramFunctions();
}

cGlDevice::~cGlDevice()
{
    link()->device = nullptr; // resources that outlive the context must not touch GL
    // The GL objects are deleted while this context is current, and before the context itself
    // goes.
    SDL_GL_MakeCurrent(m_window, m_context);
    deletePrograms();
    deleteLitProgram();
    deleteSpritePath();
    glDeleteTextures(1, &m_white);
    SDL_GL_DeleteContext(m_context);
    if (m_ownsWindow) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void cGlDevice::applyPresentParameters(const PresentParameters& params)
{
    // A fullscreen request uses the desktop's own mode. The window is resized only when windowed
    // and both sizes are nonzero; a zero keeps the current size.
    SDL_SetWindowFullscreen(m_window, params.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (params.windowed && params.backBufferWidth != 0 && params.backBufferHeight != 0)
        SDL_SetWindowSize(m_window, static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight));
    SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
    int w = 0, h = 0;
    // The back buffer size is the drawable's size in pixels, which can differ from the window's
    // size.
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    setBackBufferSize(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
}

Result cGlDevice::onReset(const PresentParameters& params)
{
    applyPresentParameters(params);
    // All four dirty flags are raised together, whatever the parameters.
    m_stagesDirty = m_lightsDirty = m_litDirty = m_matricesDirty = true;
    return Result::Ok;
}

Result cGlDevice::onPresent()
{
    SDL_GL_SwapWindow(m_window);
    BRAX_GL_CHECK("present");
    return Result::Ok;
}

// Requests that are null, empty, or larger than the back buffer fail with InvalidCall.
Result cGlDevice::readBackBuffer(std::uint32_t* pixels, std::uint32_t width, std::uint32_t height)
{
    std::uint32_t bw = 0, bh = 0;
    getBackBufferSize(bw, bh);
    if (pixels == nullptr || width == 0 || height == 0 || width > bw || height > bh)
        return Result::InvalidCall;
    std::vector<std::uint32_t> rows(std::size_t{width} * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's origin is at the bottom left, so starting the read at bh - height takes the top height
    // rows.
    glReadPixels(0, static_cast<GLint>(bh - height), static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    BRAX_GL_CHECK("readBackBuffer");
    // Rows are flipped into top-down order. With height 100, the top row comes from rows[99] and
    // lands in row 0.
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels + std::size_t{y} * width, rows.data() + std::size_t{height - 1 - y} * width, width * sizeof(std::uint32_t));
    return Result::Ok;
}

// ---- states ----

void cGlDevice::applyAlphaTest()
{
    // The reference value 0..255 is scaled to 0..1, so 128 becomes about 0.502.
    glAlphaFunc(compareFunc(renderState(RenderState::AlphaFunc)), static_cast<float>(renderState(RenderState::AlphaRef)) / 255.0f);
}

void cGlDevice::applyBlend()
{
    glBlendFunc(blendFactor(renderState(RenderState::SrcBlend), false), blendFactor(renderState(RenderState::DestBlend), true));
}

void cGlDevice::applyStencil()
{
    // The reference is cut to 8 bits, the size of the stencil buffer that checkContext requires.
    glStencilFunc(compareFunc(renderState(RenderState::StencilFunc)), static_cast<GLint>(renderState(RenderState::StencilRef) & 0xFF),
                  renderState(RenderState::StencilMask));
    glStencilOp(stencilOp(renderState(RenderState::StencilFail)), stencilOp(renderState(RenderState::StencilZFail)),
                stencilOp(renderState(RenderState::StencilPass)));
}

void cGlDevice::onRenderState(RenderState state, std::uint32_t v)
{
    switch (state) {
    case RenderState::ZEnable: setEnabled(GL_DEPTH_TEST, v != 0); break;
    case RenderState::FillMode: {
        static constexpr GLenum modes[] = {GL_POINT, GL_LINE, GL_FILL};
        // v indexes the table directly, so it must be below 3.
        glPolygonMode(GL_FRONT_AND_BACK, modes[v]);
        break;
    }
    case RenderState::ZWriteEnable: glDepthMask(v != 0 ? GL_TRUE : GL_FALSE); break;
    case RenderState::AlphaTestEnable: setEnabled(GL_ALPHA_TEST, v != 0); break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend: applyBlend(); break;
    case RenderState::CullMode:
        // The image is not mirrored on the way to GL, so "clockwise on screen" keeps its meaning.
        setEnabled(GL_CULL_FACE, v != value(Cull::None));
        glCullFace(GL_BACK);
        // Cull::Clockwise removes clockwise faces, so counterclockwise faces become the front and
        // the back faces are culled. Any other culling mode culls counterclockwise faces instead.
        glFrontFace(v == value(Cull::Clockwise) ? GL_CCW : GL_CW);
        break;
    case RenderState::ZFunc: glDepthFunc(compareFunc(v)); break;
    case RenderState::AlphaRef:
    case RenderState::AlphaFunc: applyAlphaTest(); break;
    case RenderState::DitherEnable: setEnabled(GL_DITHER, v != 0); break;
    case RenderState::AlphaBlendEnable: setEnabled(GL_BLEND, v != 0); break;
    case RenderState::StencilEnable: setEnabled(GL_STENCIL_TEST, v != 0); break;
    case RenderState::StencilFail:
    case RenderState::StencilZFail:
    case RenderState::StencilPass:
    case RenderState::StencilFunc:
    case RenderState::StencilRef:
    case RenderState::StencilMask: applyStencil(); break;
    case RenderState::StencilWriteMask: glStencilMask(v); break;
    // The texture factor only marks the stage setup dirty; GL is not called here.
    case RenderState::TextureFactor: m_stagesDirty = true; break;
    case RenderState::Lighting: setEnabled(GL_LIGHTING, v != 0); break;
    case RenderState::Ambient: {
        float c[4];
        colorToFloats(v, c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        // The ambient colour goes to GL at once and also marks the lit state dirty.
        m_litDirty = true;
        break;
    }
    case RenderState::VertexBlend:
    case RenderState::IndexedVertexBlendEnable: break; // applied per draw
    case RenderState::ColorWriteEnable:
        glColorMask((v & ColorWriteRed) != 0, (v & ColorWriteGreen) != 0, (v & ColorWriteBlue) != 0, (v & ColorWriteAlpha) != 0);
        break;
    case RenderState::BlendOp: {
        static constexpr GLenum ops[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
        // v indexes the table directly, so it must be below 5.
        m_gl.blendEquation(ops[v]);
        break;
    }
    case RenderState::Count: break;
    }
    BRAX_GL_CHECK(renderStateName(state));
}

// A stage-state change only marks the stages dirty; GL is not called here.
void cGlDevice::onStageState(std::uint32_t, StageState, std::uint32_t) { m_stagesDirty = true; }

void cGlDevice::onTransform(Transform t)
{
    m_matricesDirty = true;
    // Fixed-function GL transforms a light's position by the modelview matrix in force when the
    // light is sent. A new view therefore leaves the lights stale as well as the matrices.
    if (t == Transform::View)
        m_lightsDirty = m_litDirty = true;
}

void cGlDevice::onViewport()
{
    std::uint32_t bw = 0, bh = 0;
    getBackBufferSize(bw, bh);
    const Viewport& v = viewport();
    // The y coordinate is flipped to GL's bottom-left origin. With bh 600, v.y 100 and height 200,
    // GL receives y 300.
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(bh - v.y - v.height), static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    glDepthRange(v.minZ, v.maxZ);
    m_matricesDirty = true;
    BRAX_GL_CHECK("setViewport");
}

void cGlDevice::onMaterial()
{
    sendMaterial();
    m_litDirty = true;
}

void cGlDevice::sendMaterial()
{
    const Material& m = material();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
    if (!m_colorMaterial)
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
    // Shininess is clamped to GL's range of 0..128, so 200 becomes 128 and -1 becomes 0.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.power < 0.0f ? 0.0f : (m.power > 128.0f ? 128.0f : m.power));
    BRAX_GL_CHECK("setMaterial");
}

void cGlDevice::onLightEnable(std::uint32_t index)
{
    // GL defines the light enums as consecutive values, so GL_LIGHT0 + index names light number
    // index.
    setEnabled(GL_LIGHT0 + index, lightEnabled(index));
    m_litDirty = true;
    BRAX_GL_CHECK("lightEnable");
}

void cGlDevice::onClear(const Rect& r, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    std::uint32_t bw = 0, bh = 0;
    getBackBufferSize(bw, bh);
    // The scissor test limits the clear to the clipped rectangle. It is switched off again
    // afterwards, not restored.
    glEnable(GL_SCISSOR_TEST);
    // The y coordinate is flipped. With bh 600 and a rectangle from y1 0 to y2 100, the scissor
    // starts at GL y 500 and is 100 rows tall.
    glScissor(r.x1, static_cast<GLint>(bh) - r.y2, r.x2 - r.x1, r.y2 - r.y1);
    GLbitfield mask = 0;
    if (flags & ClearTarget) {
        float c[4];
        colorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        // glClear obeys the write masks, so each buffer being cleared has its mask opened fully
        // first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearZBuffer) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearStencil) {
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // With no flag set, the mask is 0 and nothing is cleared.
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    // A clear is not limited by the write masks; put them back.
    onRenderState(RenderState::ColorWriteEnable, renderState(RenderState::ColorWriteEnable));
    onRenderState(RenderState::ZWriteEnable, renderState(RenderState::ZWriteEnable));
    onRenderState(RenderState::StencilWriteMask, renderState(RenderState::StencilWriteMask));
    BRAX_GL_CHECK("clear");
}

// ---- factories ----

std::unique_ptr<iDevice> createDevice(NativeWindow* window, const PresentParameters& params)
{
    if (window == nullptr)
        fail("no window");
    // The window belongs to the caller, so destroying the device leaves the window and SDL video
    // running.
    return std::make_unique<cGlDevice>(toSdlWindow(window), false, params);
}

std::unique_ptr<iDevice> createOffscreenDevice(std::uint32_t width, std::uint32_t height)
{
    // Each side must be between 1 and 16384.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        fail("bad window size");
    keepDriverBuffersMapped();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail(std::string("cannot start SDL video (") + SDL_GetError() + ")");
    // The attributes must be in place before SDL_CreateWindow creates the window.
    prepareWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(width),
                                          static_cast<int>(height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot create a window with an OpenGL 2.1 context, 24-bit depth and 8-bit stencil (" + why + ")");
    }
    PresentParameters params;
    params.vsync = false;
    // The device owns the hidden window: it destroys it, and shuts SDL video down, if construction
    // fails or when it is destroyed.
    return std::make_unique<cGlDevice>(window, true, params);
}

} // namespace Platform::gpu
