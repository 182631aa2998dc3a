// Drawing: every live particle becomes one coloured, textured quad in the
// library's shared vertex memory, sent to the device in batches.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Ase.h"
#include "Emitter.h"
#include "Geometry.h"
#include "Library.h"
#include "mathutil.h"
#include "PfxAssert.h"
#include "PfxFile.h"
#include "Prototype.h"
#include "Random.h"
#include "Shape.h"

namespace PfxParticles {

namespace {

// Particles at or below this opacity, or whose opacity is not a number, are skipped by
// renderQuads.
constexpr float kMinVisibleOpacity = 0.01f;
// Three rows of four, translation in the last column; sent after a mesh particle's matrix.
constexpr float kIdentity3x4[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// Position, colour and uv give 24 bytes; the pre-transformed layout adds rhw for 28, matching the
// static_assert on the structs.
template <bool Xyz>
constexpr uint32_t kVertexBytes = Xyz ? 24u : 28u;

uint32_t packComponent(float c)
{
    // Values outside 0..1 (a tint above 1) would spill into the next byte; clamp them.
    c = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    // Rounds half up on the 0 to 255 scale: 0.5 gives 128.
    return Engine::truncateTo<uint32_t>(c * 255.0f + 0.5f);
}

// Order 0 packs alpha, red, green, blue from the top byte down, any other order alpha, blue,
// green, red: opaque red is 0xFFFF0000 or 0xFF0000FF.
uint32_t packColor(const float c[4], uint32_t order)
{
    const uint32_t r = packComponent(c[0]), g = packComponent(c[1]), b = packComponent(c[2]),
                   a = packComponent(c[3]);
    return order == 0 ? (a << 24 | r << 16 | g << 8 | b) : (a << 24 | b << 16 | g << 8 | r);
}

// Four floats side by side: the colour's channels, or one coordinate of a
// quad's four corners. Each lane rounds as the single operation would.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

/** packColor on four channels at once; a channel that is not a number takes the single road. */
__attribute__((always_inline)) inline uint32_t packColor(Lanes c, uint32_t order)
{
#if defined(__SSE2__)
    // An unordered compare is true only for NaN lanes; such colours go to the scalar function so
    // the result matches it exactly.
    const bool notNumber = _mm_movemask_ps(_mm_cmpunord_ps(c, c)) != 0;
#else
    const IntLanes unordered = c != c;
    const bool notNumber = unordered[0] | unordered[1] | unordered[2] | unordered[3];
#endif
    if (notNumber) {
        const float channels[4] = {c[0], c[1], c[2], c[3]};
        return packColor(channels, order);
    }
    const Lanes zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    c = c < zero ? zero : c;
    c = c > one ? one : c;
    // Same clamp and half-up rounding as packComponent, on all four lanes.
    IntLanes v = __builtin_convertvector(c * 255.0f + 0.5f, IntLanes);
    // Each channel is 0..255 now: narrowed to bytes in lane order, the lanes
    // ordered b, g, r, a or r, g, b, a are the packed word.
    if (order == 0)
        v = __builtin_shufflevector(v, v, 2, 1, 0, 3);
#if defined(__SSE2__)
    // The saturating packs narrow to 16 then 8 bits; values are already 0 to 255, so nothing is
    // clipped.
    const __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(v));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    using Bytes = uint8_t __attribute__((vector_size(4)));
    const Bytes bytes = __builtin_convertvector(v, Bytes);
    uint32_t packed;
    std::memcpy(&packed, &bytes, sizeof packed);
    return packed;
#endif
}

// Used only for sizes and field offsets; vertices are written as bytes.
struct CVertexXyz {
    float x, y, z;
    uint32_t color;
    float u, v;
};
struct CVertexRhw {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(CVertexXyz) == 24 && sizeof(CVertexRhw) == 28, "vertex layouts are packed");

// Field by field into the vertex memory: a whole vertex assembled on the
// stack first is read back before its parts have landed, which stalls.
template <bool Xyz>
void writeVertex(uint8_t* out, float x, float y, float z, uint32_t color, float u, float v)
{
    using V = std::conditional_t<Xyz, CVertexXyz, CVertexRhw>;
    // The destination is a byte pointer into device memory, so each field is copied rather than
    // stored through a typed pointer.
    std::memcpy(out + offsetof(V, x), &x, 4);
    std::memcpy(out + offsetof(V, y), &y, 4);
    std::memcpy(out + offsetof(V, z), &z, 4);
    if constexpr (!Xyz) {
        // Pre-transformed vertices always carry an rhw of 1.
        constexpr float rhw = 1.0f;
        std::memcpy(out + offsetof(V, rhw), &rhw, 4);
    }
    std::memcpy(out + offsetof(V, color), &color, 4);
    std::memcpy(out + offsetof(V, u), &u, 4);
    std::memcpy(out + offsetof(V, v), &v, 4);
}

/** A particle's colour mixed with its emitter's, tinted, its opacity on the alpha, packed. */
__attribute__((always_inline)) inline uint32_t quadColor(const CPfxParticle& p, const float tint4[4], uint32_t order)
{
    const float w = p.m_fEmitterColorWeight;
    Lanes own, theirs, tint;
    std::memcpy(&own, p.m_Color, sizeof own);
    std::memcpy(&theirs, p.m_EmitterColor, sizeof theirs);
    std::memcpy(&tint, tint4, sizeof tint);
    // Exact 0 and 1 weights skip the blend so the end colours come out unchanged; a weight of 0.25
    // gives three parts own colour to one part emitter colour.
    const Lanes mixed = w == 0.0f ? own : w == 1.0f ? theirs : own * (1.0f - w) + theirs * w;
    // Opacity multiplies only the alpha lane.
    const Lanes opacity = {1.0f, 1.0f, 1.0f, p.m_fOpacity};
    return packColor(mixed * tint * opacity, order);
}

/**
 * The quad's four corners in lanes, (C + sr R + sd D) k + o for sr, sd of
 * (-1, -1), (1, -1), (1, 1), (-1, 1), through the world matrix m when there
 * is one; uv holds u0, v0, u1, v1.
 */
template <bool Xyz>
__attribute__((always_inline)) inline void writeCorners(uint8_t* out, const float C[3], const float R[3],
                                                        const float D[3], float k, const float o[3], const float* m,
                                                        uint32_t packed, const float uv[4])
{
    // Corner 0 takes u0 v0, corner 1 u1 v0, corner 2 u1 v1, corner 3 u0 v1, in both layouts.
    const Lanes sr = {-1, 1, 1, -1}, sd = {-1, -1, 1, 1};
    // Scale k applies before offset o: C (10, 0, 0), R (2, 0, 0), D (0, 3, 0), k 2 and o (100, 0,
    // 0) put corner 0 at x (10 - 2) * 2 + 100 = 116, y -6.
    Lanes x = (C[0] + sr * R[0] + sd * D[0]) * k + o[0];
    Lanes y = (C[1] + sr * R[1] + sd * D[1]) * k + o[1];
    Lanes z = (C[2] + sr * R[2] + sd * D[2]) * k + o[2];
    // m is three rows of four; each new coordinate is a row dotted with x, y, z plus the row's
    // last entry.
    if (m != nullptr) {
        const Lanes wx = m[0] * x + m[1] * y + m[2] * z + m[3];
        const Lanes wy = m[4] * x + m[5] * y + m[6] * z + m[7];
        z = m[8] * x + m[9] * y + m[10] * z + m[11];
        x = wx;
        y = wy;
    }
    if constexpr (Xyz) {
        // The four 24-byte vertices are six 16-byte rows, each two pairs of
        // lanes: x y z colour | u v x y | z colour u v, twice.
        float colorBits;
        // The packed colour rides in a float lane by its bit pattern; memcpy keeps the bits
        // unchanged.
        std::memcpy(&colorBits, &packed, sizeof colorBits);
        const Lanes color = {colorBits, colorBits, colorBits, colorBits};
        Lanes texture;
        std::memcpy(&texture, uv, sizeof texture);
        const Lanes xy01 = __builtin_shufflevector(x, y, 0, 4, 1, 5), xy23 = __builtin_shufflevector(x, y, 2, 6, 3, 7);
        const Lanes zc01 = __builtin_shufflevector(z, color, 0, 4, 1, 4);
        const Lanes zc23 = __builtin_shufflevector(z, color, 2, 4, 3, 4);
        // Rows 2 and 5 pick texture lanes out of order, giving vertex 1 the pair u1 v0 and vertex
        // 3 the pair u0 v1.
        const Lanes rows[6] = {
            __builtin_shufflevector(xy01, zc01, 0, 1, 4, 5),    __builtin_shufflevector(texture, xy01, 0, 1, 6, 7),
            __builtin_shufflevector(zc01, texture, 2, 3, 6, 5), __builtin_shufflevector(xy23, zc23, 0, 1, 4, 5),
            __builtin_shufflevector(texture, xy23, 2, 3, 6, 7), __builtin_shufflevector(zc23, texture, 2, 3, 4, 7),
        };
        static_assert(sizeof rows == 4 * kVertexBytes<Xyz>, "four vertices in six rows");
        // Six 16-byte stores fill the 96 bytes of four 24-byte vertices.
        for (int i = 0; i < 6; ++i)
            std::memcpy(out + 16 * i, &rows[i], sizeof rows[i]);
    } else {
        constexpr uint32_t stride = kVertexBytes<Xyz>;
        writeVertex<Xyz>(out, x[0], y[0], z[0], packed, uv[0], uv[1]);
        writeVertex<Xyz>(out + stride, x[1], y[1], z[1], packed, uv[2], uv[1]);
        writeVertex<Xyz>(out + 2 * stride, x[2], y[2], z[2], packed, uv[2], uv[3]);
        writeVertex<Xyz>(out + 3 * stride, x[3], y[3], z[3], packed, uv[0], uv[3]);
    }
}

/** Draws the vertices written so far; a failed copy throws. */
struct CBatch {
    CPfxParticleLibrary& library;
    uint32_t vertexBytes;
    // Counts vertices from the start of the vertex memory, so a flush sends everything pending.
    int32_t written; // vertices in the vertex memory, including those pending before this render
    int32_t quads;
    // Passed to CopyData; true when the batch began with no pending vertices and after each flush.
    bool fresh;

    // 400 vertices of 24 bytes copy 9600 bytes and draw 100 quads; a failed copy throws before the
    // counters reset.
    void flush()
    {
        PfxGraphics::IVertexBuffer2* buffer = library.GetVertexBuffer();
        const int32_t result = buffer->CopyData(library.GetVertexMemory(), 0,
                                                static_cast<uint32_t>(written) * vertexBytes, fresh);
        if (result < 0)
            throw PfxGraphics::CPfxGraphicsException(result, "Can't copy data to particles vertex buffer");
        library.GetDevice()->RenderQuads2(buffer, 0, static_cast<uint32_t>(written) / 4u, 0);
        written = 0;
        quads = 0;
        fresh = true;
    }
};

PfxGraphics::ITexture* frameTexture(const CPfxParticleShape* shape, int32_t frame)
{
    // Out-of-range frames and shapeless layers give a null texture, which the caller still sets on
    // the device.
    if (!shape || frame < 0 || frame >= shape->GetNumFrames())
        return nullptr;
    return shape->m_pFrameList[static_cast<size_t>(frame)]->m_pTexture;
}

} // namespace

// Loads the frame's uv rectangle and size into the layer; with no valid frame it uses the whole
// texture on a 64 by 64 frame.
void CPfxParticleLayer::SelectFrame(int32_t index)
{
    const CPfxParticleLayerPrototype& proto = *m_pPrototype;
    const CPfxParticleShape* shape = proto.m_pShape;
    if (shape && index >= 0 && index < shape->GetNumFrames()) {
        const CPfxParticleShapeFrame& frame = *shape->m_pFrameList[static_cast<size_t>(index)];
        m_fU0 = frame.m_fLeft;
        m_fV0 = frame.m_fTop;
        m_fU1 = frame.m_fRight;
        m_fV1 = frame.m_fBottom;
        m_fFrameWidth = frame.m_fWidth;
        m_fFrameHeight = frame.m_fHeight;
    } else {
        m_fU0 = m_fV0 = 0.0f;
        m_fU1 = m_fV1 = 1.0f;
        m_fFrameWidth = m_fFrameHeight = 64.0f;
    }
    if (proto.m_bFlipU)
        std::swap(m_fU0, m_fU1);
    // V is swapped when the flip flag and the emitter's 3D state differ: a 3D emitter without the
    // flag swaps, one with the flag does not.
    if (proto.m_bFlipV != m_pEmitter->Is3D())
        std::swap(m_fV0, m_fV1);
    m_fPivotX = proto.m_fPivotX;
    m_fPivotY = proto.m_fPivotY;
}

// Gathers what stays fixed across one layer's quads so the drawing loop reads it once per layer,
// not per particle.
CPfxQuadContext CPfxParticleLayer::QuadContext()
{
    CPfxQuadContext context;
    context.root = m_pEmitter->GetRoot();
    context.is3D = m_pEmitter->Is3D();
    context.scale = m_pEmitter->GetScale();
    context.size = context.root->m_fSizeFactor;
    context.root->GetPositionVector(context.offset);
    context.colorOrder = static_cast<uint32_t>(m_pLibrary->GetDevice()->GetColorOrder());
    // Must match buildQuad's own flat test, since renderQuads picks buildFlatQuad from this field.
    context.flat = !context.is3D || (m_pPrototype->m_OrientationType == PFX_ORIENTATION_TYPE_LOCAL && !m_bHasLocalRotation);
    context.world = context.flat && !context.root->m_bWorldIdentity;
    context.attach = m_pPrototype->m_fAttach;
    return context;
}

void CPfxParticleLayer::BuildQuadXYZ(const CPfxParticle& particle, uint8_t* vertices)
{
    // Builds a fresh context on each call; the drawing loop reuses one instead.
    buildQuad<true>(particle, vertices, QuadContext());
}

void CPfxParticleLayer::BuildQuadRHW(const CPfxParticle& particle, uint8_t* vertices)
{
    buildQuad<false>(particle, vertices, QuadContext());
}

template <bool Xyz>
void CPfxParticleLayer::buildQuad(const CPfxParticle& p, uint8_t* out, const CPfxQuadContext& context)
{
    PFX_ASSERT(p.pLayer == this);
    CPfxParticleEmitter& emitter = *m_pEmitter;
    CPfxParticleEmitter& root = *context.root;
    const CPfxParticleLayerPrototype& proto = *m_pPrototype;

    const uint32_t packed = quadColor(p, emitter.m_Tint, context.colorOrder);

    // Half sizes: frame 64, particle size 0.5 and size factor 1 give hx 32, a quad 64 wide, since
    // corners lie at plus and minus R.
    const float hx = m_fFrameWidth * p.m_fSizeX * context.size, hy = m_fFrameHeight * p.m_fSizeY * context.size;
    float c[3];
    if (proto.m_fAttach == 0.0f) {
        std::memcpy(c, p.m_Position, sizeof c);
    } else {
        for (int i = 0; i < 3; ++i) {
            const float e = emitter.m_EmitPosition[i] + p.m_Offset[i];
            // Attach 0.25 with position 0 and target 8 gives 2.
            c[i] = proto.m_fAttach == 1.0f ? e : p.m_Position[i] + (e - p.m_Position[i]) * proto.m_fAttach;
        }
    }
    const float k = context.scale;
    const float* o = context.offset;
    const float rho = p.m_fRotation;

    float R[3], D[3];
    // Flat quads lie in the XY plane, rotated by the particle's rotation.
    const bool flat = !context.is3D || (proto.m_OrientationType == PFX_ORIENTATION_TYPE_LOCAL && !m_bHasLocalRotation);
    if (flat) {
        if (rho == 0.0f) {
            R[0] = hx, R[1] = 0, R[2] = 0;
            D[0] = 0, D[1] = hy, D[2] = 0;
        } else {
            const float cr = std::cos(rho), sr = std::sin(rho);
            R[0] = cr * hx, R[1] = sr * hx, R[2] = 0;
            D[0] = -sr * hy, D[1] = cr * hy, D[2] = 0;
        }
    } else {
        // The layer's orientation rows a and b span the quad; a non-zero rotation turns both about
        // n through a half-angle quaternion built into the matrix Q.
        const float* a = m_Orientation;
        const float* b = m_Orientation + 3;
        const float* n = m_Orientation + 6;
        float ra[3] = {a[0], a[1], a[2]}, rb[3] = {b[0], b[1], b[2]};
        if (rho != 0.0f) {
            const float s = std::sin(rho * 0.5f), qw = std::cos(rho * 0.5f);
            const float x = n[0] * s, y = n[1] * s, z = n[2] * s;
            const float Q[9] = {1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * qw,     2 * x * z + 2 * y * qw,
                                2 * x * y + 2 * z * qw,     1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * qw,
                                2 * x * z - 2 * y * qw,     2 * y * z + 2 * x * qw,     1 - 2 * x * x - 2 * y * y};
            for (int j = 0; j < 3; ++j) {
                ra[j] = a[0] * Q[j] + a[1] * Q[3 + j] + a[2] * Q[6 + j];
                rb[j] = b[0] * Q[j] + b[1] * Q[3 + j] + b[2] * Q[6 + j];
            }
        }
        for (int i = 0; i < 3; ++i) {
            R[i] = ra[i] * hx;
            D[i] = rb[i] * hy;
        }
    }
    // Pivot moves the centre along the quad's own axes.
    float C[3];
    for (int i = 0; i < 3; ++i)
        C[i] = c[i] - m_fPivotX * R[i] - m_fPivotY * D[i];
    if (flat)
        C[2] = c[2];

    // The root's world matrix applies only to flat quads, and only when the root marks it as
    // non-identity.
    const bool world = flat && !root.m_bWorldIdentity;
    const float* m = root.m_World;
    const float uv[4] = {m_fU0, m_fV0, m_fU1, m_fV1};
    writeCorners<Xyz>(out, C, R, D, k, o, world ? m : nullptr, packed, uv);

    // Mesh particles in 3D send a matrix rotated by the particle's axis and angle, scaled and
    // moved to the quad centre, then reset the device to identity.
    if (!flat && p.m_pMeshInstance) {
        CAxisAngle axisAngle;
        axisAngle.angle = p.m_fMeshAngle;
        axisAngle.x = p.m_MeshAxis[0];
        axisAngle.y = p.m_MeshAxis[1];
        axisAngle.z = p.m_MeshAxis[2];
        CQuaternion quaternion;
        quaternion.FromAxisAngle(axisAngle);
        CMatrix3x4 matrix;
        matrix.FromQuaternion(quaternion);
        float scale[3];
        for (int i = 0; i < 3; ++i)
            std::memcpy(&scale[i], &p.m_pMeshInstance->m_Words[i], 4);
        matrix.ScaleColumns(scale[0] * p.m_fMeshScale, scale[1] * p.m_fMeshScale, scale[2] * p.m_fMeshScale, 1.0f);
        matrix.Translate(C[0], C[1], C[2]);
        PfxGraphics::IDevice* device = m_pLibrary->GetDevice();
        device->SetMatrix(&matrix.m[0][0]);
        device->SetMatrix(kIdentity3x4);
    }
}

// buildQuad's flat road alone, with what the layer holds fixed read once per
// layer: the same sums in the same order. Inline in the drawing loop, where
// the context stays in registers from one quad to the next.
template <bool Xyz>
__attribute__((always_inline)) inline void CPfxParticleLayer::buildFlatQuad(const CPfxParticle& p, uint8_t* out,
                                                                           const CPfxQuadContext& context)
{
    // Produces the same vertices as buildQuad's flat case, but takes attach and the world choice
    // from the context, which belongs to the particle's own layer.
    const CPfxParticleEmitter& emitter = *m_pEmitter;
    const uint32_t packed = quadColor(p, emitter.m_Tint, context.colorOrder);

    const float hx = m_fFrameWidth * p.m_fSizeX * context.size, hy = m_fFrameHeight * p.m_fSizeY * context.size;
    float c[3];
    const float attach = context.attach;
    if (attach == 0.0f) {
        std::memcpy(c, p.m_Position, sizeof c);
    } else {
        for (int i = 0; i < 3; ++i) {
            const float e = emitter.m_EmitPosition[i] + p.m_Offset[i];
            c[i] = attach == 1.0f ? e : p.m_Position[i] + (e - p.m_Position[i]) * attach;
        }
    }
    const float rho = p.m_fRotation;
    float R[3] = {hx, 0, 0}, D[3] = {0, hy, 0};
    if (rho != 0.0f) {
        const float cr = std::cos(rho), sr = std::sin(rho);
        R[0] = cr * hx, R[1] = sr * hx;
        D[0] = -sr * hy, D[1] = cr * hy;
    }
    // Pivot leaves z alone, as R and D have no z part here.
    const float C[3] = {c[0] - m_fPivotX * R[0] - m_fPivotY * D[0], c[1] - m_fPivotX * R[1] - m_fPivotY * D[1], c[2]};
    const float uv[4] = {m_fU0, m_fV0, m_fU1, m_fV1};
    writeCorners<Xyz>(out, C, R, D, context.scale, context.offset, context.world ? context.root->m_World : nullptr,
                      packed, uv);
}

int32_t CPfxParticleLayer::RenderQuadsXYZ(int32_t budget, int32_t randomSelection)
{
    return renderQuads<true>(budget, randomSelection);
}

int32_t CPfxParticleLayer::RenderQuadsRHW(int32_t budget, int32_t randomSelection)
{
    return renderQuads<false>(budget, randomSelection);
}

template <bool Xyz>
int32_t CPfxParticleLayer::renderQuads(int32_t budget, int32_t randomSelection)
{
    // A budget of 0 draws nothing; a negative budget draws every visible particle.
    if (!m_pHead || budget == 0)
        return 0;
    CPfxParticleLibrary& library = *m_pLibrary;
    PfxGraphics::IDevice* device = library.GetDevice();
    if (!device || !library.GetVertexBuffer() || !library.GetVertexMemory())
        return 0;
    const CPfxParticleLayerPrototype& proto = *m_pPrototype;
    int32_t drawn = 0;

    // Nested emitters draw first, before this layer's quads.
    if (!proto.m_Emitters.empty()) {
        // The total counts this layer's live particles plus every nested emitter's particles,
        // computed only for a positive budget.
        int32_t total = m_nLive;
        if (budget > 0)
            for (CPfxParticle* p = m_pHead; p; p = p->pNext)
                for (int32_t n = 0; n < p->m_nNested; ++n)
                    if (p->m_pNested[n].m_pEmitter)
                        total += p->m_pNested[n].m_pEmitter->GetNumParticles();
        for (CPfxParticle* p = m_pHead; p; p = p->pNext) {
            for (int32_t n = 0; n < p->m_nNested; ++n) {
                CPfxParticleEmitter* nested = p->m_pNested[n].m_pEmitter;
                if (!nested)
                    continue;
                if (budget < 0) {
                    drawn += nested->Render(-1, randomSelection);
                } else if (total > 0) {
                    // Each nested emitter gets budget in proportion to its particles: 40 of a
                    // total of 100 with budget 50 gets 20. The 64-bit product keeps large counts
                    // from overflowing, and shares that round to 0 are skipped.
                    const int32_t share = static_cast<int32_t>(
                        static_cast<int64_t>(nested->GetNumParticles()) * budget / total);
                    if (share != 0)
                        drawn += nested->Render(share, randomSelection);
                }
            }
        }
    }

    const uint8_t additive = proto.m_bAdditive ? 1 : 0, useAlpha = proto.m_bUseAlpha ? 1 : 0;
    // Blend state is cached in the library; a change first hands the quads still pending to
    // FlushQuads so they draw under the old state.
    if (library.m_BlendState[0] != additive || library.m_BlendState[1] != useAlpha) {
        library.FlushQuads();
        library.m_BlendState[0] = additive;
        library.m_BlendState[1] = useAlpha;
    }
    device->SetRenderState(PfxGraphics::kRenderStateAlphaBlend, 1);
    device->SetBlendFunc(useAlpha ? PfxGraphics::BLEND_SRCALPHA : PfxGraphics::BLEND_ONE,
                         additive ? PfxGraphics::BLEND_ONE : PfxGraphics::BLEND_INVSRCALPHA);

    constexpr uint32_t vertexBytes = kVertexBytes<Xyz>;
    const int32_t pending = library.m_nPendingVertices;
    // Vertices left pending by earlier layers stay in the memory, and this batch appends after
    // them.
    CBatch batch{library, vertexBytes, pending, pending / 4, pending == 0};
    const int32_t batchSize = library.GetBatchSize();
    uint8_t* memory = library.GetVertexMemory();
    CPfxQuadContext context;
    CPfxParticleLayer* lastLayer = nullptr;
    int32_t lastFrame = -1;

    // Non-additive newest-first layers walk from the head along pNext; all others walk from the
    // tail along pPrev.
    const bool headFirst = !proto.m_bAdditive && proto.m_bNewestFirst;
    const bool newestOnly = budget > 0 && randomSelection == 0;
    const bool thinned = budget > 0 && randomSelection != 0 && m_nLive > budget;
    CPfxParticle* start = headFirst ? m_pHead : m_pTail;
    int32_t considered = 0;
    // With budget 3 the walk starts at the third particle from the head and draws it, the second
    // and the head.
    if (newestOnly && !headFirst) {
        // Walk back from the tail only over the newest `budget` particles.
        start = m_pHead;
        for (int32_t i = 1; i < budget && start->pNext; ++i)
            start = start->pNext;
    }
    ParticleRandom& random = GetParticleRandom();
    for (CPfxParticle* p = start; p; p = headFirst ? p->pNext : p->pPrev) {
        PrefetchParticle(headFirst ? p->pNext : p->pPrev);
        if (newestOnly && considered++ >= budget)
            break;
        // Thinning keeps each particle with chance budget over live count: 200 live with budget 50
        // keeps those drawing below 50 from 200, about a quarter, so the count drawn is not exact.
        if (thinned && random.NextUInt() % static_cast<uint32_t>(m_nLive) >= static_cast<uint32_t>(budget))
            continue;
        if (!(p->m_fOpacity > kMinVisibleOpacity) || !p->m_bAlive)
            continue;
        CPfxParticleLayer* own = p->pLayer;
        // Spliced lists from RenderEmitters mix particles of several layers, so the frame and
        // context are reloaded whenever the owning layer changes.
        if (own != lastLayer) {
            lastLayer = own;
            own->SelectFrame(p->m_nFrame);
            context = own->QuadContext();
        }
        // Textures come from this layer's prototype shape; a texture change flushes first, since
        // one batch draws with one texture.
        if (p->m_nFrame != lastFrame) {
            PfxGraphics::ITexture* texture = frameTexture(proto.m_pShape, p->m_nFrame);
            if (texture != library.m_pCurrentTexture) {
                if (batch.written > 0)
                    batch.flush();
                device->SetTexture(0, texture);
                library.m_pCurrentTexture = texture;
            }
            own->SelectFrame(p->m_nFrame);
            lastFrame = p->m_nFrame;
        }
        uint8_t* vertices = memory + static_cast<size_t>(batch.written) * vertexBytes;
        if (context.flat)
            own->buildFlatQuad<Xyz>(*p, vertices, context);
        else
            own->buildQuad<Xyz>(*p, vertices, context);
        batch.written += 4;
        ++batch.quads;
        ++drawn;
        // Counts pending quads too, so a batch never exceeds the library's batch size.
        if (batch.quads >= batchSize)
            batch.flush();
    }
    // Leftover vertices stay pending for the next layer or a later flush.
    library.m_nPendingVertices = batch.written;
    return drawn;
}

// Draws many emitters of one effect layer by layer, so matching layers from all emitters share
// texture switches and batches.
int32_t CPfxFile::RenderEmitters(IPfxEmitterList* list)
{
    const int32_t count = list ? list->GetCount() : 0;
    if (count <= 0)
        return 0;
    auto emitterAt = [list](int32_t i) { return dynamic_cast<CPfxParticleEmitter*>(list->GetEmitter(i)); };
    CPfxParticleEmitter* first = emitterAt(0);
    // With several emitters the first fixes the layer count, so a null first draws nothing.
    if (count == 1)
        return first ? first->RenderAll() : 0;
    if (!first)
        return 0;

    int32_t drawn = 0;
    for (int32_t j = 0; j < first->GetNumLayers(); ++j) {
        CPfxParticleLayer* renderLayer = nullptr;
        CPfxParticleLayer* previous = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            CPfxParticleEmitter* emitter = emitterAt(i);
            if (!emitter || j >= emitter->GetNumLayers())
                continue;
            CPfxParticleLayer& layer = emitter->GetLayer(j);
            if (!layer.m_pHead)
                continue;
            // Joins this layer's list after the previous one's, building one chain across
            // emitters.
            if (previous) {
                previous->m_pTail->pNext = layer.m_pHead;
                layer.m_pHead->pPrev = previous->m_pTail;
            }
            if (!renderLayer)
                renderLayer = &layer;
            previous = &layer;
        }
        if (!renderLayer)
            continue;
        CPfxParticle* ownTail = renderLayer->m_pTail;
        // The first non-empty layer draws the whole chain with its tail moved to the chain's end.
        renderLayer->m_pTail = previous->m_pTail;
        // Restores the separate lists, ending each at its own head and tail; it runs on a throw as
        // well before rethrowing.
        auto undo = [&]() {
            renderLayer->m_pTail = ownTail;
            for (int32_t i = 0; i < count; ++i) {
                CPfxParticleEmitter* emitter = emitterAt(i);
                if (!emitter || j >= emitter->GetNumLayers())
                    continue;
                CPfxParticleLayer& layer = emitter->GetLayer(j);
                if (layer.m_pHead) {
                    layer.m_pHead->pPrev = nullptr;
                    layer.m_pTail->pNext = nullptr;
                }
            }
        };
        try {
            // Untransformed libraries use xyz vertices, all others pre-transformed rhw vertices;
            // each chain is drawn in full with budget -1.
            const bool xyz = renderLayer->m_pLibrary->GetFlags() & PFX_FLAG_UNTRANSFORMED;
            drawn += xyz ? renderLayer->RenderQuadsXYZ(-1, 0) : renderLayer->RenderQuadsRHW(-1, 0);
        } catch (...) {
            undo();
            throw;
        }
        undo();
    }
    return drawn;
}

} // namespace PfxParticles
