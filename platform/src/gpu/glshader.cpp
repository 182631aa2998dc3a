// Vertex shaders on the GL device: token streams translated to ARB vertex programs.

#include <cstring>

#include "gldevice.h"

namespace Platform::gpu {

namespace {

// How one declared element reaches glVertexAttribPointerARB: the component count (or GL_BGRA for
// packed colour), the component type, and whether integer values are scaled into 0..1.
struct AttribFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
};

// Maps a declaration type to its attribute format; a type outside the switch falls back to four
// unnormalized floats.
AttribFormat attribFormat(vs::DeclType type)
{
    switch (type) {
    case vs::DeclType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case vs::DeclType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case vs::DeclType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case vs::DeclType::Float4: return {4, GL_FLOAT, GL_FALSE};
    case vs::DeclType::Color: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; // packed ARGB reads as (r, g, b, a)
    case vs::DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case vs::DeclType::Short2: return {2, GL_SHORT, GL_FALSE};
    case vs::DeclType::Short4: return {4, GL_SHORT, GL_FALSE};
    }
    return {4, GL_FLOAT, GL_FALSE};
}

} // namespace

// m_arb is filled only when all eight ARB entry points resolve, so a null genPrograms later means
// the driver offers no vertex programs and createVertexShader answers Unsupported.
void cGlDevice::loadProgramFunctions()
{
    GlProgramFunctions f;
    f.genPrograms = glProcedure<PFNGLGENPROGRAMSARBPROC>("glGenProgramsARB");
    f.deletePrograms = glProcedure<PFNGLDELETEPROGRAMSARBPROC>("glDeleteProgramsARB");
    f.bindProgram = glProcedure<PFNGLBINDPROGRAMARBPROC>("glBindProgramARB");
    f.programString = glProcedure<PFNGLPROGRAMSTRINGARBPROC>("glProgramStringARB");
    f.envParameter = glProcedure<PFNGLPROGRAMENVPARAMETER4FVARBPROC>("glProgramEnvParameter4fvARB");
    f.attribPointer = glProcedure<PFNGLVERTEXATTRIBPOINTERARBPROC>("glVertexAttribPointerARB");
    f.enableAttrib = glProcedure<PFNGLENABLEVERTEXATTRIBARRAYARBPROC>("glEnableVertexAttribArrayARB");
    f.disableAttrib = glProcedure<PFNGLDISABLEVERTEXATTRIBARRAYARBPROC>("glDisableVertexAttribArrayARB");
    if (f.genPrograms && f.deletePrograms && f.bindProgram && f.programString && f.envParameter && f.attribPointer && f.enableAttrib &&
        f.disableAttrib)
        m_arb = f;
}

void cGlDevice::deletePrograms()
{
    for (auto& entry : m_shaders)
        m_arb.deletePrograms(1, &entry.second.program);
    m_shaders.clear();
}

// Parses the declaration, translates the token stream to program text, then hands it to the
// driver; on every failure the handle stays 0 and nothing is added to m_shaders or
// shaderHandles().
Result cGlDevice::createVertexShader(const std::uint32_t* declaration, const std::uint32_t* function, std::uint32_t& handle, std::uint32_t)
{
    handle = 0;
    if (declaration == nullptr || function == nullptr)
        return Result::InvalidCall;
    if (m_arb.genPrograms == nullptr)
        return Result::Unsupported;
    GlShader shader;
    std::string program, error;
    if (!vs::parseDeclaration(declaration, shader.elements, shader.vertexSize, error))
        return Result::InvalidCall;
    // A zero length means no complete stream within kMaxShaderTokens, reported like an
    // untranslatable one.
    const std::size_t length = vs::tokenStreamLength(function, vs::kMaxShaderTokens);
    if (length == 0 || !vs::translate(function, length, program, error))
        return Result::Unsupported;
    // Drains errors from earlier calls, so the check after programString sees only this load's
    // error.
    while (glGetError() != GL_NO_ERROR) {
    }
    m_arb.genPrograms(1, &shader.program);
    m_arb.bindProgram(GL_VERTEX_PROGRAM_ARB, shader.program);
    m_arb.programString(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(program.size()), program.data());
    if (glGetError() != GL_NO_ERROR) {
        // The driver refused the program (a limit it does not reach): no shader.
        m_arb.deletePrograms(1, &shader.program);
        return Result::Unsupported;
    }
    // Handles step by two, keeping every handle's low bit the same as the first one's; the handle
    // keys m_shaders, where drawWithShader looks up d.fvf.
    handle = m_nextShaderHandle;
    m_nextShaderHandle += 2;
    shaderHandles().push_back(handle);
    m_shaders.emplace(handle, std::move(shader));
    return Result::Ok;
}

Result cGlDevice::deleteVertexShader(std::uint32_t handle)
{
    const auto it = m_shaders.find(handle);
    if (it == m_shaders.end())
        return Result::InvalidCall;
    // The current shader is replaced by kFvfSprite before its program is deleted, so the device
    // never names a freed handle.
    if (vertexShader() == handle)
        cDeviceBase::setVertexShader(kFvfSprite);
    m_arb.deletePrograms(1, &it->second.program);
    m_shaders.erase(it);
    // Removes the first matching entry; createVertexShader gives each handle out once.
    auto& handles = shaderHandles();
    for (auto h = handles.begin(); h != handles.end(); ++h)
        if (*h == handle) {
            handles.erase(h);
            break;
        }
    return Result::Ok;
}

// Binds the program, uploads the constants when they changed, sets the clip fix-up, feeds only the
// declared attributes, draws, then undoes the attribute and program state it set.
Result cGlDevice::drawWithShader(const DrawCall& d)
{
    const auto it = m_shaders.find(d.fvf);
    if (it == m_shaders.end())
        return Result::InvalidCall;
    const GlShader& shader = it->second;
    // The declaration must stay inside each vertex the draw hands over.
    if (shader.vertexSize > d.stride)
        return Result::InvalidCall;
    syncStages();
    glEnable(GL_VERTEX_PROGRAM_ARB);
    m_arb.bindProgram(GL_VERTEX_PROGRAM_ARB, shader.program);
    if (m_constantsDirty) {
        // Each register takes four floats: register i reads from shaderConstants() + 4 * i, so
        // register 3 starts at float 12.
        for (std::uint32_t i = 0; i < vs::kConstantRegisters; ++i)
            m_arb.envParameter(GL_VERTEX_PROGRAM_ARB, i, shaderConstants() + std::size_t{i} * 4);
        m_constantsDirty = false;
    }
    // The same clip-space fix-up as the fixed pipeline: pixel centres and depth 0..1.
    const Viewport& v = viewport();
    // With a 640 x 480 viewport the x entry is kPixelShift / 320 and the y entry -kPixelShift /
    // 240.
    const float fix[4] = {2.0f * kPixelShift / static_cast<float>(v.width), -2.0f * kPixelShift / static_cast<float>(v.height), -1.0f, 0.0f};
    m_arb.envParameter(GL_VERTEX_PROGRAM_ARB, vs::kFixupParameter, fix);

    // Only the declared generic inputs feed the program.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Texture coordinate arrays are per unit, so each unit must be made client-active before its
    // array is switched off.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        m_gl.clientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (const vs::DeclElement& e : shader.elements) {
        const AttribFormat f = attribFormat(e.type);
        // Each element is read at its offset inside every vertex, stepping by the draw's stride;
        // the vertexSize check above keeps it inside that stride.
        m_arb.attribPointer(e.reg, f.size, f.type, f.normalized, static_cast<GLsizei>(d.stride), d.vertices + e.offset);
        m_arb.enableAttrib(e.reg);
    }
    const GLenum mode = kModes[value(d.type)];
    // Indices are 16-bit, as the draw hands them over.
    if (d.indices != nullptr)
        glDrawElements(mode, static_cast<GLsizei>(d.elementCount), GL_UNSIGNED_SHORT, d.indices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(d.elementCount));
    for (const vs::DeclElement& e : shader.elements)
        m_arb.disableAttrib(e.reg);
    // Only the vertex array is switched back on here; the normal, colour and texture coordinate
    // arrays stay off.
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    BRAX_GL_CHECK(d.name);
    return Result::Ok;
}

} // namespace Platform::gpu
