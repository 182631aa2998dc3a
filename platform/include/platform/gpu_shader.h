#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/**
 * @file
 * Compiled vertex shaders (version 1.0 and 1.1 token streams) and vertex
 * declarations, as iDevice::createVertexShader takes them. The token values
 * are those the shader files carry, so the numbers are fixed.
 */
namespace Platform::gpu::vs {

// ---- declaration tokens ----

/** Types of declared vertex inputs. */
enum class DeclType : std::uint32_t { Float1, Float2, Float3, Float4, Color, UByte4, Short2, Short4 };

/** Starts the elements of a vertex stream (only stream 0 exists). */
constexpr std::uint32_t declStream(std::uint32_t stream) { return 0x20000000u | stream; }
/** The next element of the stream feeds input register `reg`. */
constexpr std::uint32_t declRegister(std::uint32_t reg, DeclType type)
{
    return 0x40000000u | (static_cast<std::uint32_t>(type) << 16) | reg;
}
/** Skips `dwords` 4-byte words of the stream. */
constexpr std::uint32_t declSkip(std::uint32_t dwords) { return 0x50000000u | (dwords << 16); }
constexpr std::uint32_t kDeclEnd = 0xFFFFFFFFu;

/** One declared input: register, type, byte offset in the vertex. */
struct DeclElement {
    std::uint32_t reg;
    DeclType type;
    std::uint32_t offset;
};

/** Bytes of one element of a type. */
std::uint32_t declTypeSize(DeclType type);

/**
 * Reads a declaration up to its end token (at most kMaxDeclarationTokens).
 * False with a reason for anything but stream 0, registers 0..15 and skips.
 * `vertexSize` is the bytes one vertex spans.
 */
bool parseDeclaration(const std::uint32_t* tokens, std::vector<DeclElement>& out, std::uint32_t& vertexSize, std::string& error);
constexpr std::size_t kMaxDeclarationTokens = 64;

// ---- function tokens ----

constexpr std::uint32_t versionToken(std::uint32_t major, std::uint32_t minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr std::uint32_t kEndToken = 0x0000FFFFu;
/** A comment of `dwords` words follows (skipped by readers). */
constexpr std::uint32_t commentToken(std::uint32_t dwords) { return 0x0000FFFEu | (dwords << 16); }

enum class Op : std::uint32_t {
    Nop = 0,
    Mov = 1,
    Add = 2,
    Sub = 3,
    Mad = 4,
    Mul = 5,
    Rcp = 6,
    Rsq = 7,
    Dp3 = 8,
    Dp4 = 9,
    Min = 10,
    Max = 11,
    Slt = 12,
    Sge = 13,
    Exp = 14,
    Log = 15,
    Lit = 16,
    Dst = 17,
    Frc = 19,
    M4x4 = 20,
    M4x3 = 21,
    M3x4 = 22,
    M3x3 = 23,
    M3x2 = 24,
    Expp = 78,
    Logp = 79,
};

/** Register files of parameter tokens. */
enum class Reg : std::uint32_t {
    Temp = 0,       ///< r0..r11
    Input = 1,      ///< v0..v15
    Const = 2,      ///< c0..c95
    Address = 3,    ///< a0
    RastOut = 4,    ///< 0 position, 1 fog, 2 point size
    AttrOut = 5,    ///< oD0, oD1
    TexCrdOut = 6,  ///< oT0..oT7
};

constexpr std::uint32_t kParamBit = 0x80000000u;
constexpr std::uint32_t kRelativeBit = 0x2000u;
constexpr std::uint32_t kNegate = 1;

/** A destination parameter: register and write mask (bit 0 x .. bit 3 w). */
constexpr std::uint32_t destToken(Reg file, std::uint32_t number, std::uint32_t mask = 0xF)
{
    return kParamBit | (static_cast<std::uint32_t>(file) << 28) | (mask << 16) | number;
}
/** A source parameter: swizzle as four component numbers (x 0 .. w 3), optional negation and a0.x addressing. */
constexpr std::uint32_t sourceToken(Reg file, std::uint32_t number, std::uint32_t sx = 0, std::uint32_t sy = 1, std::uint32_t sz = 2,
                                    std::uint32_t sw = 3, bool negate = false, bool relative = false)
{
    return kParamBit | (static_cast<std::uint32_t>(file) << 28) | ((negate ? kNegate : 0u) << 24) |
           ((sx | sy << 2 | sz << 4 | sw << 6) << 16) | (relative ? kRelativeBit : 0u) | number;
}

/** Longest token stream accepted. */
constexpr std::size_t kMaxShaderTokens = 65536;

/** Tokens up to and including the end token, or 0 when there is none within `count` (capped at kMaxShaderTokens). */
std::size_t tokenStreamLength(const std::uint32_t* tokens, std::size_t count);

/**
 * Translates a token stream of at most `count` tokens into an
 * ARB_vertex_program text. The program reads input register n from generic
 * attribute n, constant register n from program environment parameter n,
 * and writes the position through the clip-space fix-up held in environment
 * parameter kFixupParameter. False with a reason (naming the token) for
 * anything a version 1.0/1.1 shader cannot hold or this translator does not know.
 */
bool translate(const std::uint32_t* tokens, std::size_t count, std::string& program, std::string& error);
constexpr std::uint32_t kConstantRegisters = 96;
constexpr std::uint32_t kFixupParameter = 96;

} // namespace Platform::gpu::vs
