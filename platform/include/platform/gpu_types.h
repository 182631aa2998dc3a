#pragma once

#include <cstdint>
#include <type_traits>

/**
 * @file
 * Values and records of the GPU device (see gpu_device.h). Render-state
 * values are passed as u32, like the device's callers store them; the enums
 * below name them. Vertex-format bits and light types are the values the
 * data files and callers carry, so those numbers are fixed.
 */
namespace Platform::gpu {

/** Result of a device call; negative values are failures. */
enum class Result : std::int32_t {
    Ok = 0,
    InvalidCall = -1,
    OutOfVideoMemory = -2,
    DeviceLost = -3,
    DeviceNotReset = -4,
    Unsupported = -5,
};

constexpr bool failed(Result r) { return static_cast<std::int32_t>(r) < 0; }

/** A short name of a result, for error texts ("InvalidCall" ...). */
const char* resultName(Result r);

/** Converts a state enum to the u32 that setRenderState/setTextureStageState take. */
template <class E>
    requires std::is_enum_v<E>
constexpr std::uint32_t value(E e)
{
    return static_cast<std::uint32_t>(e);
}

enum class RenderState : std::uint32_t {
    ZEnable,
    FillMode,
    ZWriteEnable,
    AlphaTestEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,           ///< 0..255, compared with the alpha scaled to 0..255
    AlphaFunc,
    DitherEnable,
    AlphaBlendEnable,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    TextureFactor,      ///< packed ARGB
    Lighting,
    Ambient,            ///< packed ARGB
    VertexBlend,
    IndexedVertexBlendEnable,
    ColorWriteEnable,   ///< ColorWrite bits
    BlendOp,
    Count
};

enum class FillMode : std::uint32_t { Point, Wireframe, Solid };
enum class Cull : std::uint32_t { None, Clockwise, CounterClockwise };
enum class Compare : std::uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : std::uint32_t { Keep, Zero, Replace, IncrementClamp, DecrementClamp, Invert, Increment, Decrement };
enum class BlendOp : std::uint32_t { Add, Subtract, ReverseSubtract, Min, Max };
enum class Blend : std::uint32_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
};
enum class VertexBlend : std::uint32_t { Disable, Weights1, Weights2, Weights3 };

/** Bits of RenderState::ColorWriteEnable. */
enum ColorWrite : std::uint32_t { ColorWriteRed = 1, ColorWriteGreen = 2, ColorWriteBlue = 4, ColorWriteAlpha = 8, ColorWriteAll = 15 };

enum class StageState : std::uint32_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    AddressU,
    AddressV,
    MagFilter,
    MinFilter,
    MipFilter,
    Count
};

enum class TextureOp : std::uint32_t {
    Disable,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    AddSigned2x,
    Subtract,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendFactorAlpha,
    BlendCurrentAlpha,
};

/** Texture-stage arguments; the low bits select, the modifier bits may be or-ed in. */
enum TextureArg : std::uint32_t {
    ArgDiffuse = 0,
    ArgCurrent = 1,
    ArgTexture = 2,
    ArgTextureFactor = 3,
    ArgSelectMask = 0x0F,
    ArgComplement = 0x10,
    ArgAlphaReplicate = 0x20,
};

enum class Address : std::uint32_t { Wrap, Mirror, Clamp };
enum class Filter : std::uint32_t { None, Point, Linear, Anisotropic };

/** Number of texture stages the device offers. */
constexpr std::uint32_t kStageCount = 2;
/** Number of lights that can be set and enabled. */
constexpr std::uint32_t kLightCount = 8;
/** World matrices available to vertex blending. */
constexpr std::uint32_t kWorldMatrixCount = 4;
/** Vertex-shader constant registers (four floats each). */
constexpr std::uint32_t kShaderConstantCount = 96;

enum class Transform : std::uint32_t { View, Projection, World = 16 };
/** The world matrix i of vertex blending (worldMatrix(0) is Transform::World). */
constexpr Transform worldMatrix(std::uint32_t i) { return static_cast<Transform>(16 + i); }

enum class Primitive : std::uint32_t { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

enum class Format : std::uint32_t { Unknown, A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, A8 };
/** Bytes per pixel of a texture format (0 for Unknown). */
std::uint32_t bytesPerPixel(Format f);

enum class Pool : std::uint32_t { Default, Managed, SystemMemory };

/** Usage bits of buffers and textures (accepted; GL needs none of them). */
enum Usage : std::uint32_t { UsageWriteOnly = 1, UsageDynamic = 2 };

/** Lock flags. */
enum Lock : std::uint32_t { LockReadOnly = 0x10, LockNoSysLock = 0x800, LockNoOverwrite = 0x1000, LockDiscard = 0x2000 };

enum class IndexFormat : std::uint32_t { Index16 };

/** Flexible vertex-format bits (the values stored with meshes and buffers). */
enum Fvf : std::uint32_t {
    FvfPositionMask = 0x00E,
    FvfXyz = 0x002,
    FvfXyzRhw = 0x004,
    FvfXyzB1 = 0x006,
    FvfXyzB2 = 0x008,
    FvfXyzB3 = 0x00A,
    FvfXyzB4 = 0x00C,
    FvfXyzB5 = 0x00E,
    FvfNormal = 0x010,
    FvfPointSize = 0x020,
    FvfDiffuse = 0x040,
    FvfSpecular = 0x080,
    FvfTexCountMask = 0xF00,
    FvfTexCountShift = 8,
    FvfTex1 = 0x100,
    FvfTex2 = 0x200,
    FvfLastBetaUByte4 = 0x1000,
};

/** Common formats: sprites and particles, then the mesh formats. */
constexpr std::uint32_t kFvfSprite = FvfXyz | FvfDiffuse | FvfTex1;                      // 0x142
constexpr std::uint32_t kFvfSkinned = FvfXyzB4 | FvfLastBetaUByte4 | FvfNormal | FvfTex1; // 0x111C

/** Clear flags. */
enum ClearFlag : std::uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

/** A 4x4 matrix in row-vector convention (v' = v * M), m[row][column]. */
struct Matrix {
    float m[4][4];
    static constexpr Matrix identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }
    bool operator==(const Matrix&) const = default;
};

struct ColorValue {
    float r, g, b, a;
    bool operator==(const ColorValue&) const = default;
};

struct Vector3 {
    float x, y, z;
    bool operator==(const Vector3&) const = default;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power;
    bool operator==(const Material&) const = default;
};

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Light {
    LightType type;
    ColorValue diffuse, specular, ambient;
    Vector3 position, direction;
    float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
    bool operator==(const Light&) const = default;
};

/** Pixel rectangle, right and bottom exclusive, y downwards. */
struct Rect {
    std::int32_t x1, y1, x2, y2;
};

struct Viewport {
    std::uint32_t x, y, width, height;
    float minZ, maxZ;
    bool operator==(const Viewport&) const = default;
};

struct LockedRect {
    std::int32_t pitch;
    void* bits;
};

struct TextureDesc {
    Format format;
    Pool pool;
    std::uint32_t width, height;
};

struct BufferDesc {
    std::uint32_t size;   ///< bytes
    std::uint32_t fvf;    ///< vertex buffers only
    Pool pool;
};

struct PresentParameters {
    std::uint32_t backBufferWidth = 0;   ///< 0: the window's drawable size
    std::uint32_t backBufferHeight = 0;
    bool windowed = true;
    bool vsync = true;
};

} // namespace Platform::gpu
