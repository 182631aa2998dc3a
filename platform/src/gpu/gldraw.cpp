// Draw-time half of the GL device: matrices, lights, texture stages, vertex arrays.

#include <cstring>

#include "gldevice.h"

namespace Platform::gpu {

namespace {

// Byte offsets of fields inside one vertex of a flexible vertex format, as layoutOf derives them;
// normal and diffuse offsets mean something only when the matching has-flag is set.
struct Layout {
    std::uint32_t position = 0; // FvfXyz, FvfXyzRhw or a blend format
    std::uint32_t betas = 0;
    bool ubyte4 = false;
    std::uint32_t normal = 0, diffuse = 0, tex = 0, texCount = 0;
    bool hasNormal = false, hasDiffuse = false;
};

// Walks the fields in their fixed order (position, betas, normal, point size, diffuse, specular,
// texture coordinates), adding each present field's size to a running offset. Example: FvfXyz |
// FvfNormal | FvfDiffuse gives normal 12, diffuse 24 and tex 28.
Layout layoutOf(std::uint32_t fvf)
{
    Layout l;
    l.position = fvf & FvfPositionMask;
    std::uint32_t off = 12;
    if (l.position == FvfXyzRhw) {
        off = 16;
    } else if (l.position != FvfXyz) {
        // A blend format's distance from FvfXyzRhw, halved, is the number of 4-byte betas that
        // follow the 12-byte position.
        l.betas = (l.position - FvfXyzRhw) / 2;
        // With this flag the last beta holds four byte palette indices instead of a float weight,
        // as skin reads it.
        l.ubyte4 = (fvf & FvfLastBetaUByte4) != 0;
        off += 4 * l.betas;
    }
    l.hasNormal = (fvf & FvfNormal) != 0;
    if (l.hasNormal) {
        l.normal = off;
        off += 12;
    }
    // Point size and specular are never bound, but they still advance the offset so that the later
    // fields land where they are stored.
    if (fvf & FvfPointSize)
        off += 4;
    l.hasDiffuse = (fvf & FvfDiffuse) != 0;
    if (l.hasDiffuse) {
        l.diffuse = off;
        off += 4;
    }
    if (fvf & FvfSpecular)
        off += 4;
    l.tex = off;
    // Number of coordinate sets; bindArrays reads each set as two floats, 8 bytes.
    l.texCount = (fvf & FvfTexCountMask) >> FvfTexCountShift;
    return l;
}

/** The attribute at the offset from the base address, in the form GL's array pointers take. */
const void* attribute(std::uintptr_t base, std::uint32_t offset) { return reinterpret_cast<const void*>(base + offset); }

// Row-vector product: r = a·b, so a vector multiplied by r is transformed by a first and then by
// b.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Row-vector matrices load into GL unchanged: GL reads them column-major, i.e. transposed.
void load(GLenum mode, const Matrix& m)
{
    glMatrixMode(mode);
    glLoadMatrixf(&m.m[0][0]);
}

} // namespace

void cGlDevice::syncMatrices(Space space)
{
    // Matrices are reloaded only when something marked them dirty or the draw needs another space;
    // syncLights also marks them dirty because it overwrites the modelview.
    if (!m_matricesDirty && space == m_space)
        return;
    const Viewport& v = viewport();
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    if (space == Space::Pretransformed) {
        // Screen pixels straight to the viewport, centres on integers, depth 0..1.
        const float x0 = kPixelShift - static_cast<float>(v.x), y0 = kPixelShift - static_cast<float>(v.y);
        // In row-vector form x_clip = 2(x + x0)/w − 1, y_clip = 1 − 2(y + y0)/h and z_clip = 2z −
        // 1. Example: viewport x 0, width 640, pixel x 320 gives 2·320.496/640 − 1 ≈ 0.00155, just
        // right of the centre line.
        const Matrix p{{{2.0f / w, 0, 0, 0}, {0, -2.0f / h, 0, 0}, {0, 0, 2.0f, 0}, {2.0f * x0 / w - 1.0f, 1.0f - 2.0f * y0 / h, -1.0f, 1.0f}}};
        load(GL_PROJECTION, p);
        load(GL_MODELVIEW, Matrix::identity());
        m_wIsOne = true;
    } else {
        // Clip-space fix-up after the caller's projection: the pixel shift right and down, and depth 0..1 to GL's -1..1.
        const Matrix fix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2.0f, 0}, {2.0f * kPixelShift / w, -2.0f * kPixelShift / h, -1.0f, 1}}};
        load(GL_PROJECTION, multiply(transform(Transform::Projection), fix));
        // Skinned positions were already blended into world space by skin, so only the view
        // applies to them.
        const Matrix modelView = space == Space::Skinned ? transform(Transform::View)
                                                         : multiply(transform(Transform::World), transform(Transform::View));
        load(GL_MODELVIEW, modelView);
        // Both last columns 0, 0, 0, 1 (the fix-up keeps the projection's): w stays exactly 1.
        auto affine = [](const Matrix& m) { return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f; };
        m_wIsOne = affine(modelView) && affine(transform(Transform::Projection));
    }
    m_space = space;
    m_matricesDirty = false;
    BRAX_GL_CHECK("transforms");
}

void cGlDevice::syncLights()
{
    // With lighting off the lights stay dirty and are sent on the first later draw that lights
    // through the fixed pipeline.
    if (!m_lightsDirty || renderState(RenderState::Lighting) == 0)
        return;
    // GL transforms light positions by the modelview at the time they are set: use the view alone (lights live in world space).
    load(GL_MODELVIEW, transform(Transform::View));
    for (std::uint32_t i = 0; i < kLightCount; ++i) {
        const Light& l = light(i);
        const GLenum id = GL_LIGHT0 + i;
        glLightfv(id, GL_DIFFUSE, &l.diffuse.r);
        glLightfv(id, GL_SPECULAR, &l.specular.r);
        glLightfv(id, GL_AMBIENT, &l.ambient.r);
        if (l.type == LightType::Directional) {
            // A GL position with w 0 is a direction towards the light, so the direction the light
            // shines along is negated.
            const float toLight[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
            glLightfv(id, GL_POSITION, toLight);
        } else {
            const float pos[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
            glLightfv(id, GL_POSITION, pos);
        }
        if (l.type == LightType::Spot) {
            // Phi is halved and turned from radians to degrees, then clamped to GL's 0..90 range.
            // Example: phi 1.5708 gives a 45 degree cutoff.
            const float cutoff = l.phi * 0.5f * 57.2957795f;
            glLightf(id, GL_SPOT_CUTOFF, cutoff < 0.0f ? 0.0f : (cutoff > 90.0f ? 90.0f : cutoff));
            glLightf(id, GL_SPOT_EXPONENT, l.falloff < 0.0f ? 0.0f : (l.falloff > 128.0f ? 128.0f : l.falloff));
            glLightfv(id, GL_SPOT_DIRECTION, &l.direction.x);
        } else {
            // A cutoff of 180 makes GL treat the light as not a spot.
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
        const bool none = l.attenuation0 == 0.0f && l.attenuation1 == 0.0f && l.attenuation2 == 0.0f;
        // GL divides by k0 + k1·d + k2·d², so all three at zero would divide by zero; a constant
        // of 1 means no attenuation.
        glLightf(id, GL_CONSTANT_ATTENUATION, none ? 1.0f : l.attenuation0);
        glLightf(id, GL_LINEAR_ATTENUATION, l.attenuation1);
        glLightf(id, GL_QUADRATIC_ATTENUATION, l.attenuation2);
    }
    m_lightsDirty = false;
    // The modelview now holds the view alone, so the next syncMatrices must reload it.
    m_matricesDirty = true;
    BRAX_GL_CHECK("lights");
}

// Sets the GL_COMBINE state of whichever texture unit is active, so syncStages activates the unit
// first. source(i, arg) sets the i-th source and operand, with the low two bits of arg indexing
// the sources table.
void cGlDevice::setupCombiner(std::uint32_t unit, bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2)
{
    (void)unit;
    auto source = [alpha](GLenum i, std::uint32_t arg) {
        static constexpr GLenum sources[] = {GL_PRIMARY_COLOR, GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT};
        // In the alpha combiner every operand reads alpha; in the colour combiner
        // ArgAlphaReplicate selects the alpha as well.
        const bool useAlpha = alpha || (arg & ArgAlphaReplicate) != 0;
        const bool complement = (arg & ArgComplement) != 0;
        const GLenum operand = useAlpha ? (complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA)
                                        : (complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB) + i, static_cast<GLint>(sources[arg & 3]));
        glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + i, static_cast<GLint>(operand));
    };
    GLenum mode = GL_MODULATE;
    float scale = 1.0f;
    switch (static_cast<TextureOp>(op)) {
    case TextureOp::Disable: mode = GL_REPLACE; source(0, ArgCurrent); break;
    case TextureOp::SelectArg1: mode = GL_REPLACE; source(0, arg1); break;
    case TextureOp::SelectArg2: mode = GL_REPLACE; source(0, arg2); break;
    // The fallthroughs build the scale: Modulate4x doubles twice to 4, Modulate2x once to 2; GL's
    // RGB and alpha scales accept only 1, 2 or 4.
    case TextureOp::Modulate4x: scale *= 2.0f; [[fallthrough]];
    case TextureOp::Modulate2x: scale *= 2.0f; [[fallthrough]];
    case TextureOp::Modulate: mode = GL_MODULATE; break;
    case TextureOp::Add: mode = GL_ADD; break;
    case TextureOp::AddSigned2x: scale = 2.0f; [[fallthrough]];
    case TextureOp::AddSigned: mode = GL_ADD_SIGNED; break;
    case TextureOp::Subtract: mode = GL_SUBTRACT; break;
    // GL_INTERPOLATE computes source0·source2 + source1·(1 − source2), and source 2 here is the
    // replicated alpha of the named input.
    case TextureOp::BlendDiffuseAlpha: mode = GL_INTERPOLATE; source(2, ArgDiffuse | ArgAlphaReplicate); break;
    case TextureOp::BlendTextureAlpha: mode = GL_INTERPOLATE; source(2, ArgTexture | ArgAlphaReplicate); break;
    case TextureOp::BlendFactorAlpha: mode = GL_INTERPOLATE; source(2, ArgTextureFactor | ArgAlphaReplicate); break;
    case TextureOp::BlendCurrentAlpha: mode = GL_INTERPOLATE; source(2, ArgCurrent | ArgAlphaReplicate); break;
    }
    // The replace modes already set their single source; every other mode takes arg1 and arg2 as
    // sources 0 and 1.
    if (mode != GL_REPLACE) {
        source(0, arg1);
        source(1, arg2);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, static_cast<GLint>(mode));
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// GL keeps sampler state in the texture object, so the last values sent are cached per texture and
// resent only on a change; the texture must already be bound on the active unit. The cache starts
// at ~0u, so a texture's first sync always sends.
void cGlDevice::syncSampler(std::uint32_t stage, cGlTexture& texture)
{
    SamplerCache want{stageState(stage, StageState::AddressU), stageState(stage, StageState::AddressV),
                      stageState(stage, StageState::MagFilter), stageState(stage, StageState::MinFilter)};
    SamplerCache& have = texture.sampler();
    if (want.addressU == have.addressU && want.addressV == have.addressV && want.mag == have.mag && want.min == have.min)
        return;
    // Address values 0, 1 and 2 index this table as repeat, mirrored repeat and clamp to edge.
    static constexpr GLint wraps[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
    // Every filter at or above Linear becomes GL_LINEAR and the rest GL_NEAREST; minification
    // never picks a mipmap mode.
    auto filter = [](std::uint32_t f) { return f >= value(Filter::Linear) ? GL_LINEAR : GL_NEAREST; };
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wraps[want.addressU]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wraps[want.addressV]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter(want.mag));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter(want.min));
    have = want;
}

void cGlDevice::syncStages()
{
    const bool stage0 = stageState(0, StageState::ColorOp) != value(TextureOp::Disable);
    // A disabled stage ends the chain, so stage 1 counts only while stage 0 is active.
    const bool active[kStageCount] = {stage0, stage0 && stageState(1, StageState::ColorOp) != value(TextureOp::Disable)};
    // Zeros go up to a texture first read here before any unit is bound:
    // sending them takes unit 0.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit)
        if (auto* texture = active[unit] ? dynamic_cast<cGlTexture*>(boundTexture(unit)) : nullptr)
            texture->defineContents();
    // Enable flags, bindings and samplers are sent only on change; the combiners and texture
    // factor only while m_stagesDirty is set.
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        if (active[unit] != m_unitEnabled[unit]) {
            m_gl.activeTexture(GL_TEXTURE0 + unit);
            if (active[unit])
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
            m_unitEnabled[unit] = active[unit];
        }
        if (!active[unit])
            continue;
        // A texture of another device counts as none; none reads as opaque white.
        auto* texture = dynamic_cast<cGlTexture*>(boundTexture(unit));
        const GLuint name = texture != nullptr ? texture->name() : m_white;
        // The binding, sampler and combiner calls below all act on the active unit, so it is
        // selected for each active unit even when nothing else changed.
        m_gl.activeTexture(GL_TEXTURE0 + unit);
        if (name != m_boundName[unit]) {
            glBindTexture(GL_TEXTURE_2D, name);
            m_boundName[unit] = name;
        }
        if (texture != nullptr)
            syncSampler(unit, *texture);
        if (m_stagesDirty) {
            setupCombiner(unit, false, stageState(unit, StageState::ColorOp), stageState(unit, StageState::ColorArg1),
                          stageState(unit, StageState::ColorArg2));
            setupCombiner(unit, true, stageState(unit, StageState::AlphaOp), stageState(unit, StageState::AlphaArg1),
                          stageState(unit, StageState::AlphaArg2));
            float factor[4];
            const std::uint32_t tf = renderState(RenderState::TextureFactor);
            // The factor is packed as ARGB: red in bits 16–23, green 8–15, blue 0–7, alpha 24–31.
            // Example: 0x80FF0000 gives red 1, green 0, blue 0, alpha ≈ 0.502.
            factor[0] = static_cast<float>((tf >> 16) & 0xFF) / 255.0f;
            factor[1] = static_cast<float>((tf >> 8) & 0xFF) / 255.0f;
            factor[2] = static_cast<float>(tf & 0xFF) / 255.0f;
            factor[3] = static_cast<float>(tf >> 24) / 255.0f;
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        }
    }
    m_stagesDirty = false;
    BRAX_GL_CHECK("texture stages");
}

// Per vertex, blends the position and normal through weights + 1 world matrices, the last weight
// being 1 minus the others. The result is six interleaved floats per vertex in m_skinned, held
// until the next call. Example: VertexBlend 1 with beta 0.25 weights matrix 0 by 0.25 and matrix 1
// by 0.75.
const std::uint8_t* cGlDevice::skin(const DrawCall& d)
{
    // Fixed-function GL has no matrix palette: blend positions and normals into world space here.
    const Layout l = layoutOf(d.fvf);
    const std::uint32_t weights = renderState(RenderState::VertexBlend);
    const bool indexed = renderState(RenderState::IndexedVertexBlendEnable) != 0 && l.ubyte4;
    // With packed indices the last beta is not a weight, so one fewer float beta is read.
    const std::uint32_t floatBetas = l.betas - (l.ubyte4 ? 1 : 0);
    // Zero-filled because each matrix's contribution is added into the output.
    m_skinned.assign(std::size_t{d.vertexLimit} * 6, 0.0f);
    for (std::uint32_t v = 0; v < d.vertexLimit; ++v) {
        const std::uint8_t* p = d.vertices + std::size_t{v} * d.stride;
        float pos[3], betas[5] = {}, normal[3] = {0, 0, 0};
        std::memcpy(pos, p, sizeof pos);
        std::memcpy(betas, p + 12, floatBetas * sizeof(float));
        if (l.hasNormal)
            std::memcpy(normal, p + l.normal, sizeof normal);
        // Without indexed blending the weights apply to world matrices 0 to 3 in order.
        std::uint8_t palette[4] = {0, 1, 2, 3};
        if (indexed)
            std::memcpy(palette, p + 12 + 4 * floatBetas, 4);
        float w[4] = {};
        float sum = 0.0f;
        for (std::uint32_t i = 0; i < weights; ++i) {
            w[i] = i < floatBetas ? betas[i] : 0.0f;
            sum += w[i];
        }
        w[weights] = 1.0f - sum;
        float* out = &m_skinned[std::size_t{v} * 6];
        for (std::uint32_t i = 0; i <= weights; ++i) {
            // An index past the world matrices drops its weight; the others are not rescaled to
            // make up for it.
            if (palette[i] >= kWorldMatrixCount)
                continue;
            const Matrix& m = transform(worldMatrix(palette[i]));
            for (int c = 0; c < 3; ++c) {
                out[c] += w[i] * (pos[0] * m.m[0][c] + pos[1] * m.m[1][c] + pos[2] * m.m[2][c] + m.m[3][c]);
                out[3 + c] += w[i] * (normal[0] * m.m[0][c] + normal[1] * m.m[1][c] + normal[2] * m.m[2][c]);
            }
        }
    }
    return reinterpret_cast<const std::uint8_t*>(m_skinned.data());
}

void cGlDevice::bindArrays(const DrawCall& d, std::uintptr_t base, const std::uint8_t* skinned)
{
    const Layout l = layoutOf(d.fvf);
    const auto stride = static_cast<GLsizei>(d.stride);
    if (skinned != nullptr)
        glVertexPointer(3, GL_FLOAT, 24, skinned);
    else
        glVertexPointer(3, GL_FLOAT, stride, attribute(base, 0));
    if (skinned != nullptr || l.hasNormal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        if (skinned != nullptr)
            glNormalPointer(GL_FLOAT, 24, skinned + 12);
        else
            glNormalPointer(GL_FLOAT, stride, attribute(base, l.normal));
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // A zero normal gives lit vertices no diffuse or specular term.
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (l.hasDiffuse) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, attribute(base, l.diffuse));
    } else {
        // Without a colour array GL leaves the current colour undefined after a draw; D3D uses white,
        // and lights the material's diffuse colour (which the lighting program reads as the vertex colour).
        glDisableClientState(GL_COLOR_ARRAY);
        if (m_lit.program != 0 && m_programInUse == m_lit.program)
            glColor4fv(&material().diffuse.r);
        else
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        m_gl.clientActiveTexture(GL_TEXTURE0 + unit);
        // TexCoordIndex picks which coordinate set feeds this unit; set 1 starts 8 bytes after
        // l.tex. A unit that is off, or names a set the vertex lacks, gets no array.
        const std::uint32_t set = stageState(unit, StageState::TexCoordIndex);
        if (m_unitEnabled[unit] && set < l.texCount) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, attribute(base, l.tex + set * 8));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    // Lit vertices with a colour take it as their diffuse material through GL_COLOR_MATERIAL; only
    // transitions are sent.
    const bool colorMaterial = renderState(RenderState::Lighting) != 0 && l.hasDiffuse;
    if (colorMaterial != m_colorMaterial) {
        m_colorMaterial = colorMaterial;
        if (colorMaterial) {
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
            sendMaterial(); // the colour material overwrote the diffuse material
        }
    }
    BRAX_GL_CHECK("vertex arrays");
}

// The order matters: lights before matrices, since syncLights overwrites the modelview; the
// program and flat shading before the stages; the arrays after the stages, since they read
// m_unitEnabled.
Result cGlDevice::onDraw(const DrawCall& d)
{
    m_drawsUnfinished = true;
    // A format with bit 0 set goes to the vertex-program path, after the sprite program and flat
    // shading are turned off.
    if ((d.fvf & 1) != 0) {
        useSpriteProgram(false);
        setFlatShading(false);
        return drawWithShader(d);
    }
    const Layout l = layoutOf(d.fvf);
    Space space = Space::Transformed;
    if (l.position == FvfXyzRhw)
        space = Space::Pretransformed;
    else if (l.betas > 0 && renderState(RenderState::VertexBlend) != value(VertexBlend::Disable))
        space = Space::Skinned;
    // Pre-transformed vertices are never lit.
    const bool lit = space != Space::Pretransformed && renderState(RenderState::Lighting) != 0 && litProgramReady();
    // The lighting program reads the lights itself; the fixed pipeline's lights are sent only when
    // it is not used.
    if (!lit)
        syncLights();
    syncMatrices(space);
    // The sprite program is only ever chosen for unlit draws.
    const bool sprite = !lit && isSpriteState(d.fvf) && spriteProgramReady();
    if (lit)
        useLitProgram();
    else
        useSpriteProgram(sprite);
    // The same pixels either way: one colour at a triangle's corners interpolates to itself.
    setFlatShading(sprite && oneColourPerTriangle(d, l.diffuse));
    syncStages();
    // Skinned positions are blended here and stay in client memory; every
    // other draw streams its vertices through a buffer object.
    const bool streamed = space != Space::Skinned && hasSpritePath();
    if (space == Space::Skinned)
        bindArrays(d, reinterpret_cast<std::uintptr_t>(d.vertices), skin(d));
    else
        bindArrays(d, streamed ? streamVertices(d) : reinterpret_cast<std::uintptr_t>(d.vertices), nullptr);
    // Lighting is turned off only for this draw and back on after it, so GL's enable flag keeps
    // matching the render state.
    const bool unlit = space == Space::Pretransformed && renderState(RenderState::Lighting) != 0;
    if (unlit)
        glDisable(GL_LIGHTING);
    // elementCount is the number of vertices or indices GL reads, not the number of primitives.
    const GLenum mode = kModes[value(d.type)];
    if (d.indices != nullptr)
        glDrawElements(mode, static_cast<GLsizei>(d.elementCount), GL_UNSIGNED_SHORT, streamed ? nullptr : d.indices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(d.elementCount));
    if (streamed)
        endStream(d);
    if (unlit)
        glEnable(GL_LIGHTING);
    BRAX_GL_CHECK(d.name);
    return Result::Ok;
}

} // namespace Platform::gpu
