// The GL device's quick path for its most common draw, a sprite: one texture
// modulated by the vertex colour. The fixed pipeline's combiner and its client
// arrays cost a software rasteriser much more per pixel and per vertex than a
// two-line shader program and vertices handed over in a buffer object.

#include <algorithm>
#include <cstring>

#include "gldevice.h"

namespace Platform::gpu {

namespace {

// The fixed pipeline's matrices (already loaded by syncMatrices) and its
// vertex arrays feed the program, so every draw path sets up vertices alike.
// The colour is the built-in one so that the shade model applies to it: a
// sprite's corners share one colour, and a flat colour is one value per
// triangle instead of one interpolated per pixel.
// Each source follows one of the headers below, which says how uv is interpolated.
constexpr const char* kVertexSource = R"(
UV varying vec2 uv;
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_FrontColor = gl_Color;
    uv = gl_MultiTexCoord0.xy;
}
)";

constexpr const char* kFragmentSource = R"(
uniform sampler2D image;
UV varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(image, uv) * gl_Color;
}
)";

constexpr const char* kPerspectiveHeader = "#version 120\n#define UV\n";
// Where every vertex has w = 1 (an orthographic projection, screen
// coordinates), perspective correction multiplies by exactly one: the same
// result, without the per-pixel divide and multiplies.
constexpr const char* kAffineHeader = "#version 120\n#extension GL_EXT_gpu_shader4 : require\n#define UV noperspective\n";

/** True for the texture and the diffuse colour (which stage 0 also reads as "current") as the two arguments, in either order, unmodified. */
bool texturesTimesDiffuse(std::uint32_t arg1, std::uint32_t arg2)
{
    auto diffuse = [](std::uint32_t arg) { return arg == ArgDiffuse || arg == ArgCurrent; };
    return (arg1 == ArgTexture && diffuse(arg2)) || (diffuse(arg1) && arg2 == ArgTexture);
}

} // namespace

void cGlDevice::loadSpritePath()
{
    GlSpriteFunctions f;
    f.genBuffers = glProcedure<PFNGLGENBUFFERSPROC>("glGenBuffers");
    f.deleteBuffers = glProcedure<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    f.bindBuffer = glProcedure<PFNGLBINDBUFFERPROC>("glBindBuffer");
    f.bufferData = glProcedure<PFNGLBUFFERDATAPROC>("glBufferData");
    f.createShader = glProcedure<PFNGLCREATESHADERPROC>("glCreateShader");
    f.shaderSource = glProcedure<PFNGLSHADERSOURCEPROC>("glShaderSource");
    f.compileShader = glProcedure<PFNGLCOMPILESHADERPROC>("glCompileShader");
    f.getShaderiv = glProcedure<PFNGLGETSHADERIVPROC>("glGetShaderiv");
    f.deleteShader = glProcedure<PFNGLDELETESHADERPROC>("glDeleteShader");
    f.createProgram = glProcedure<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    f.attachShader = glProcedure<PFNGLATTACHSHADERPROC>("glAttachShader");
    f.linkProgram = glProcedure<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    f.getProgramiv = glProcedure<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
    f.useProgram = glProcedure<PFNGLUSEPROGRAMPROC>("glUseProgram");
    f.deleteProgram = glProcedure<PFNGLDELETEPROGRAMPROC>("glDeleteProgram");
    f.getUniformLocation = glProcedure<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    f.uniform1i = glProcedure<PFNGLUNIFORM1IPROC>("glUniform1i");
    f.uniform4fv = glProcedure<PFNGLUNIFORM4FVPROC>("glUniform4fv");
    if (SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility") == SDL_TRUE)
        f.releaseShaderCompiler = glProcedure<PFNGLRELEASESHADERCOMPILERPROC>("glReleaseShaderCompiler");
    if (!(f.genBuffers && f.deleteBuffers && f.bindBuffer && f.bufferData && f.createShader && f.shaderSource && f.compileShader &&
          f.getShaderiv && f.deleteShader && f.createProgram && f.attachShader && f.linkProgram && f.getProgramiv && f.useProgram &&
          f.deleteProgram && f.getUniformLocation && f.uniform1i))
        return; // a GL 2.1 driver has them all; without them every draw takes the fixed pipeline
    while (glGetError() != GL_NO_ERROR) {
    }
    m_sprite = f;
    // Screens of flat sprites need only the program without perspective
    // correction: the other one is linked when a draw first needs it, which
    // keeps a compile and a link out of the time before the first frame.
    // Without the extension every sprite takes the perspective-correct program.
    m_spriteAffineProgram = linkSpriteProgram(kAffineHeader);
    if (m_spriteAffineProgram != 0) {
        m_spritePerspectivePending = true;
    } else {
        m_spriteProgram = linkSpriteProgram(kPerspectiveHeader);
        if (m_spriteProgram == 0)
            return;
    }
    f.genBuffers(2, m_streams.data());
    BRAX_GL_CHECK("sprite program");
}

GLuint cGlDevice::linkProgram(const char* header, const char* vertexSource, const char* fragmentSource)
{
    const GlSpriteFunctions& f = m_sprite;
    auto compile = [&f, header](GLenum kind, const char* source) {
        const GLuint shader = f.createShader(kind);
        const char* parts[2] = {header, source};
        f.shaderSource(shader, 2, parts, nullptr);
        f.compileShader(shader);
        GLint ok = GL_FALSE;
        f.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            f.deleteShader(shader);
            return GLuint{0};
        }
        return shader;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = fragmentSource != nullptr ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    GLuint program = 0;
    if (vertex != 0 && (fragment != 0 || fragmentSource == nullptr)) {
        program = f.createProgram();
        f.attachShader(program, vertex);
        if (fragment != 0)
            f.attachShader(program, fragment);
        f.linkProgram(program);
        GLint ok = GL_FALSE;
        f.getProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            f.deleteProgram(program);
            program = 0;
        }
    }
    if (vertex != 0)
        f.deleteShader(vertex); // the program keeps what it linked
    if (fragment != 0)
        f.deleteShader(fragment);
    // The linked program needs nothing more of the compiler. Its library of
    // built-in functions, several megabytes in Mesa, would otherwise stay for
    // the life of the context; a later compile makes it again.
    if (f.releaseShaderCompiler != nullptr)
        f.releaseShaderCompiler();
    if (program == 0) {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    return program;
}

GLuint cGlDevice::linkSpriteProgram(const char* header)
{
    const GLuint program = linkProgram(header, kVertexSource, kFragmentSource);
    if (program == 0)
        return 0;
    m_sprite.useProgram(program);
    m_sprite.uniform1i(m_sprite.getUniformLocation(program, "image"), 0);
    m_sprite.useProgram(0);
    return program;
}

void cGlDevice::deleteSpritePath()
{
    if (!hasSpritePath())
        return;
    m_sprite.useProgram(0);
    if (m_spriteProgram != 0)
        m_sprite.deleteProgram(m_spriteProgram);
    if (m_spriteAffineProgram != 0)
        m_sprite.deleteProgram(m_spriteAffineProgram);
    m_sprite.deleteBuffers(2, m_streams.data());
    m_spriteProgram = 0;
    m_spriteAffineProgram = 0;
    m_spritePerspectivePending = false;
    m_programInUse = 0;
}

bool cGlDevice::isSpriteState(std::uint32_t fvf) const
{
    if (!hasSpritePath() || (fvf & 1) != 0)
        return false;
    const std::uint32_t position = fvf & FvfPositionMask;
    if ((position != FvfXyz && position != FvfXyzRhw) || (fvf & FvfDiffuse) == 0 || ((fvf & FvfTexCountMask) >> FvfTexCountShift) == 0)
        return false;
    if (position == FvfXyz && renderState(RenderState::Lighting) != 0)
        return false;
    return stageState(0, StageState::ColorOp) == value(TextureOp::Modulate) &&
           texturesTimesDiffuse(stageState(0, StageState::ColorArg1), stageState(0, StageState::ColorArg2)) &&
           stageState(0, StageState::AlphaOp) == value(TextureOp::Modulate) &&
           texturesTimesDiffuse(stageState(0, StageState::AlphaArg1), stageState(0, StageState::AlphaArg2)) &&
           stageState(0, StageState::TexCoordIndex) == 0 && stageState(1, StageState::ColorOp) == value(TextureOp::Disable);
}

bool cGlDevice::spriteProgramReady()
{
    if (m_wIsOne && m_spriteAffineProgram != 0)
        return true;
    if (m_spritePerspectivePending) {
        m_spritePerspectivePending = false;
        m_spriteProgram = linkSpriteProgram(kPerspectiveHeader);
        m_programInUse = 0; // linking leaves no program in use
    }
    // A driver that rejects it draws these sprites on the fixed pipeline.
    return m_spriteProgram != 0;
}

void cGlDevice::useSpriteProgram(bool on)
{
    GLuint program = 0;
    if (on)
        program = m_wIsOne && m_spriteAffineProgram != 0 ? m_spriteAffineProgram : m_spriteProgram;
    useProgram(program);
}

void cGlDevice::useProgram(GLuint program)
{
    if (program == m_programInUse)
        return;
    m_sprite.useProgram(program);
    m_programInUse = program;
}

void cGlDevice::setFlatShading(bool flat)
{
    if (flat == m_flatShading)
        return;
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    m_flatShading = flat;
}

bool oneColourPerTriangle(const DrawCall& d, std::uint32_t diffuseOffset)
{
    if (d.elementCount == 0)
        return true;
    auto colour = [&d, diffuseOffset](std::uint32_t element) {
        const std::uint32_t vertex = d.indices != nullptr ? d.indices[element] : element;
        std::uint32_t c = 0;
        std::memcpy(&c, d.vertices + std::size_t{vertex} * d.stride + diffuseOffset, sizeof c);
        return c;
    };
    // A list's triangles stand alone; a strip or fan shares corners, so all its vertices must agree.
    const std::uint32_t group = d.type == Primitive::TriangleList ? 3 : d.elementCount;
    for (std::uint32_t first = 0; first + group <= d.elementCount; first += group) {
        const std::uint32_t c = colour(first);
        for (std::uint32_t k = 1; k < group; ++k)
            if (colour(first + k) != c)
                return false;
    }
    return true;
}

std::uintptr_t cGlDevice::streamVertices(const DrawCall& d)
{
    // A new store each draw: the rasteriser may still read the last one, and
    // writing into it would wait for that.
    // Only the vertices the draw reads: a caller may state more than it handed over.
    std::uint32_t used = d.elementCount;
    if (d.indices != nullptr) {
        used = 0;
        for (std::uint32_t i = 0; i < d.elementCount; ++i)
            used = std::max<std::uint32_t>(used, d.indices[i] + 1u);
    }
    const std::size_t bytes = used == 0 ? 0 : std::size_t{used - 1} * d.stride + fvfStride(d.fvf);
    m_sprite.bindBuffer(GL_ARRAY_BUFFER, m_streams[0]);
    m_sprite.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), d.vertices, GL_STREAM_DRAW);
    if (d.indices != nullptr) {
        m_sprite.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streams[1]);
        m_sprite.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::size_t{d.elementCount} * sizeof(std::uint16_t)),
                            d.indices, GL_STREAM_DRAW);
    }
    return 0; // offsets into the buffer from here on
}

void cGlDevice::endStream(const DrawCall& d)
{
    // Other paths hand GL client pointers, which a bound buffer would turn into offsets.
    m_sprite.bindBuffer(GL_ARRAY_BUFFER, 0);
    if (d.indices != nullptr)
        m_sprite.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace Platform::gpu
