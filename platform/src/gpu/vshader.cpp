// Compiled vertex-shader tokens to ARB_vertex_program text, and vertex declarations.

#include "platform/gpu_shader.h"

#include <cstdio>

namespace Platform::gpu::vs {

namespace {

// Always 8 hex digits, for example 0x0000FFFE. Used in error messages and declaration errors.
std::string hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// fileOf reads bits 28 to 30 as the register file, and numberOf reads the low 11 bits as the
// register index.
std::uint32_t fileOf(std::uint32_t token) { return (token >> 28) & 7; }
std::uint32_t numberOf(std::uint32_t token) { return token & 0x7FF; }

struct OpInfo {
    Op op;
    const char* name;
    int sources;
};

// Maps each opcode to the ARB mnemonic it is emitted as and to its number of source operands. The
// matrix ops map to the per-row dot product: DP4 for a 4-component vector and DP3 for a
// 3-component one. Nop has -1 sources because it takes no parameter tokens.
constexpr OpInfo kOps[] = {
    {Op::Nop, "nop", -1}, {Op::Mov, "MOV", 1},  {Op::Add, "ADD", 2},   {Op::Sub, "SUB", 2},   {Op::Mad, "MAD", 3},   {Op::Mul, "MUL", 2},
    {Op::Rcp, "RCP", 1},  {Op::Rsq, "RSQ", 1},  {Op::Dp3, "DP3", 2},   {Op::Dp4, "DP4", 2},   {Op::Min, "MIN", 2},   {Op::Max, "MAX", 2},
    {Op::Slt, "SLT", 2},  {Op::Sge, "SGE", 2},  {Op::Exp, "EX2", 1},   {Op::Log, "LG2", 1},   {Op::Lit, "LIT", 1},   {Op::Dst, "DST", 2},
    {Op::Frc, "FRC", 1},  {Op::M4x4, "DP4", 2}, {Op::M4x3, "DP4", 2},  {Op::M3x4, "DP3", 2},  {Op::M3x3, "DP3", 2},  {Op::M3x2, "DP3", 2},
    {Op::Expp, "EXP", 1}, {Op::Logp, "LOG", 1},
};

// A linear search over kOps. Codes that are not in the table return nullptr, and the caller
// reports them as unsupported.
const OpInfo* findOp(std::uint32_t code)
{
    for (const OpInfo& info : kOps)
        if (static_cast<std::uint32_t>(info.op) == code)
            return &info;
    return nullptr;
}

// For these ops, every source reads a single component instead of a full swizzle.
bool isScalarOp(Op op) { return op == Op::Rcp || op == Op::Rsq || op == Op::Exp || op == Op::Log || op == Op::Expp || op == Op::Logp; }

/** Rows and written components of the matrix instructions (0 rows for the others). */
void matrixShape(Op op, int& rows, int& columnsMask)
{
    rows = 0;
    columnsMask = 0;
    switch (op) {
    case Op::M4x4: rows = 4; break;
    case Op::M4x3: rows = 3; break;
    case Op::M3x4: rows = 4; break;
    case Op::M3x3: rows = 3; break;
    case Op::M3x2: rows = 2; break;
    default: return;
    }
    // The mask has one bit per output row. For example, M4x3 gives rows = 3 and mask 0b111.
    columnsMask = (1 << rows) - 1;
}

constexpr char kComponents[] = "xyzw";

// Translates one token stream into a single ARB program. The instructions append to m_body, the
// destinations used set bits in m_texcoordsUsed, and run() then wraps the body with a header and
// the position fix-up.
class cTranslator {
public:
    cTranslator(const std::uint32_t* tokens, std::size_t count) : m_tokens(tokens), m_count(count) {}

    bool run(std::string& program, std::string& error)
    {
        // Checked before m_tokens[0] is read.
        if (m_count == 0 || m_tokens == nullptr)
            return fail(error, "empty vertex shader");
        const std::uint32_t version = m_tokens[0];
        if (version != versionToken(1, 0) && version != versionToken(1, 1))
            return fail(error, "unsupported vertex shader version token " + hex(version));
        std::size_t i = 1;
        for (;;) {
            if (i >= m_count)
                return fail(error, "vertex shader has no end token");
            const std::uint32_t token = m_tokens[i];
            if (token == kEndToken)
                break;
            // A token whose low 16 bits are 0xFFFE starts a comment. Bits 16 to 30 give its length
            // in tokens, and the comment is skipped after a bounds check. For example, length 3 at
            // i = 4 moves i to 8.
            if ((token & 0xFFFF) == 0xFFFE) {
                const std::uint32_t length = (token >> 16) & 0x7FFF;
                if (length > m_count - i - 1)
                    return fail(error, "vertex shader comment runs past the end");
                i += 1 + length;
                continue;
            }
            if (!instruction(i, error))
                return false;
        }
        // The header declares c[96] over env 0..95 and ch over env 64..95, so ch[k] is env[64 +
        // k]. It also declares twelve temporaries, matching the r0 to r11 limit checked below. The
        // position starts at (0, 0, 0, 1) in case the shader never writes it.
        program = "!!ARBvp1.0\n"
                  "PARAM c[96] = { program.env[0..95] };\n"
                  "PARAM ch[32] = { program.env[64..95] };\n"
                  "PARAM fixScale = { 1, 1, 2, 1 };\n"
                  "TEMP r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11;\n"
                  "TEMP opos, t0, t1;\n"
                  "ADDRESS a0;\n"
                  "MOV opos, { 0, 0, 0, 1 };\n";
        // Components a shader leaves unwritten read as 0 (and q as 1) rather than undefined:
        // fixed fragment texturing divides by q.
        for (std::uint32_t n = 0; n < 8; ++n)
            if (m_texcoordsUsed & (1u << n))
                program += "MOV result.texcoord[" + std::to_string(n) + "], { 0, 0, 0, 1 };\n";
        // The body comes after the texcoord defaults, so a shader's own writes replace those
        // defaults.
        program += m_body;
        // Computes result.position = opos × (1, 1, 2, 1) + opos.w × env[96]. For example, z' = 2z
        // + w·env[96].z, while x' = x + w·env[96].x.
        program += "MUL t0, opos.w, program.env[96];\n"
                   "MAD result.position, opos, fixScale, t0;\n"
                   "END\n";
        return true;
    }

private:
    static bool fail(std::string& error, const std::string& why)
    {
        error = why;
        return false;
    }

    // Decodes one instruction starting at index i and advances i past its parameter tokens. The
    // opcode token's upper 16 bits must be zero. Every parameter needs kParamBit set, and there is
    // one destination plus `sources` source tokens.
    bool instruction(std::size_t& i, std::string& error)
    {
        const std::uint32_t token = m_tokens[i];
        const OpInfo* info = (token & 0xFFFF0000u) == 0 ? findOp(token) : nullptr;
        if (info == nullptr)
            return fail(error, "unsupported vertex shader instruction token " + hex(token) + " at token " + std::to_string(i));
        ++i;
        if (info->op == Op::Nop)
            return true;
        // For example, MAD takes 1 destination + 3 sources, so 4 tokens must remain after the
        // opcode.
        const std::size_t params = 1 + static_cast<std::size_t>(info->sources);
        if (params > m_count - i)
            return fail(error, "vertex shader instruction at token " + std::to_string(i - 1) + " runs past the end");
        for (std::size_t p = 0; p < params; ++p)
            if ((m_tokens[i + p] & kParamBit) == 0)
                return fail(error, "missing parameter token at token " + std::to_string(i + p));
        const std::uint32_t dst = m_tokens[i];
        const std::uint32_t* src = m_tokens + i + 1;
        // Index of the opcode token, kept for error messages after i has moved on.
        const std::size_t at = i - 1;
        i += params;

        std::string dest;
        if (!destination(dst, dest, error))
            return false;
        std::string s[3];
        for (int k = 0; k < info->sources; ++k) {
            // The sources of a write to the address register are also read as a single component.
            const bool scalar = isScalarOp(info->op) || fileOf(dst) == static_cast<std::uint32_t>(Reg::Address);
            if (!source(src[k], 0, scalar, s[k], error))
                return false;
        }
        if (fileOf(dst) == static_cast<std::uint32_t>(Reg::Address)) {
            if (info->op != Op::Mov)
                return fail(error, "only mov may write a0 (token " + std::to_string(at) + ")");
            // The address register takes the component the x position selects.
            const std::uint32_t sx = (src[0] >> 16) & 3;
            std::string x;
            // Puts the x-position selector into all four swizzle fields by multiplying by 0x55.
            // For example, sx = 2 gives 0xAA, and with scalar set the result ends in ".z".
            if (!source((src[0] & ~(0xFFu << 16)) | (sx * 0x55u) << 16, 0, true, x, error))
                return false;
            m_body += "ARL a0.x, " + x + ";\n";
            return true;
        }
        int rows = 0, mask = 0;
        matrixShape(info->op, rows, mask);
        if (rows > 0)
            return matrix(*info, rows, dst, src, error);
        // Log is emitted as LG2 of the absolute value. Trimming the last two characters of the
        // scalar source strips its ".c" suffix, so "-r1.w" becomes "ABS t1, -r1;" followed by "LG2
        // dest, t1.w;".
        if (info->op == Op::Log) {
            m_body += "ABS t1, " + s[0].substr(0, s[0].size() - 2) + ";\n";
            m_body += "LG2 " + dest + ", t1." + s[0].back() + ";\n";
            return true;
        }
        // The plain case: mnemonic, destination, then the sources separated by commas.
        m_body += std::string(info->name) + " " + dest;
        for (int k = 0; k < info->sources; ++k)
            m_body += ", " + s[k];
        m_body += ";\n";
        return true;
    }

    bool matrix(const OpInfo& info, int rows, std::uint32_t dst, const std::uint32_t* src, std::string& error)
    {
        // The vector operand is read with its full swizzle. Row r uses the register numbered
        // src[1] + r, through the offset argument of source().
        std::string vector;
        if (!source(src[0], 0, false, vector, error))
            return false;
        for (int r = 0; r < rows; ++r) {
            std::string row;
            if (!source(src[1], static_cast<std::uint32_t>(r), false, row, error))
                return false;
            m_body += std::string(info.name) + " t0." + kComponents[r] + ", " + vector + ", " + row + ";\n";
        }
        // Only the destination components that match a computed row are copied. For example, M3x2
        // with the mask xyzw writes "MOV r0.xy, t0". When no component is left, nothing is
        // emitted.
        const std::uint32_t written = ((dst >> 16) & 0xF) & ((1u << rows) - 1);
        if (written == 0)
            return true;
        std::string dest;
        destination((dst & ~(0xFu << 16)) | (written << 16), dest, error);
        m_body += "MOV " + dest + ", t0;\n";
        return true;
    }

    bool destination(std::uint32_t token, std::string& out, std::string& error)
    {
        // Bits 16 to 19 form the write mask. Any bit set under 0x0FF0F800 is rejected as an
        // unsupported modifier.
        const std::uint32_t file = fileOf(token), n = numberOf(token), mask = (token >> 16) & 0xF;
        if ((token & 0x0FF0F800u) != 0)
            return fail(error, "unsupported destination modifier in token " + hex(token));
        if (mask == 0)
            return fail(error, "destination without components in token " + hex(token));
        bool scalarOut = false;
        switch (static_cast<Reg>(file)) {
        case Reg::Temp:
            if (n > 11)
                return fail(error, "temporary register r" + std::to_string(n) + " out of range");
            out = "r" + std::to_string(n);
            break;
        case Reg::Address:
            if (n != 0)
                return fail(error, "address register a" + std::to_string(n) + " out of range");
            out = "a0";
            return true;
        case Reg::RastOut:
            // Register 0 goes to opos, which run() transforms into result.position. Registers 1
            // and 2 are single-value outputs and are always written as ".x", whatever the mask
            // says.
            if (n == 0)
                out = "opos";
            else if (n == 1)
                out = "result.fogcoord";
            else if (n == 2)
                out = "result.pointsize";
            else
                return fail(error, "output register " + hex(token) + " out of range");
            scalarOut = n != 0;
            break;
        case Reg::AttrOut:
            if (n > 1)
                return fail(error, "colour output oD" + std::to_string(n) + " out of range");
            out = n == 0 ? "result.color.primary" : "result.color.secondary";
            break;
        case Reg::TexCrdOut:
            if (n > 7)
                return fail(error, "texture output oT" + std::to_string(n) + " out of range");
            out = "result.texcoord[" + std::to_string(n) + "]";
            // Marks the texcoord as written, so run() gives it a (0, 0, 0, 1) default ahead of the
            // body.
            m_texcoordsUsed |= 1u << n;
            break;
        default:
            return fail(error, "register " + hex(token) + " cannot be written");
        }
        // A full mask (0xF) gets no suffix. Otherwise the written components are listed in order,
        // for example mask 0b0101 gives ".xz".
        if (scalarOut) {
            out += ".x";
        } else if (mask != 0xF) {
            out += '.';
            for (int c = 0; c < 4; ++c)
                if (mask & (1u << c))
                    out += kComponents[c];
        }
        return true;
    }

    // offset is added to the register number before the range checks, so matrix rows past the end
    // are rejected. The only modifier accepted is negation, and it is written as a leading "-".
    bool source(std::uint32_t token, std::uint32_t offset, bool scalar, std::string& out, std::string& error)
    {
        const std::uint32_t file = fileOf(token), n = numberOf(token) + offset, modifier = (token >> 24) & 0xF;
        const bool relative = (token & kRelativeBit) != 0;
        if ((token & 0x0000D800u) != 0 || (modifier != 0 && modifier != kNegate))
            return fail(error, "unsupported source modifier in token " + hex(token));
        if (relative && file != static_cast<std::uint32_t>(Reg::Const))
            return fail(error, "relative addressing of a register other than a constant in token " + hex(token));
        std::string name;
        switch (static_cast<Reg>(file)) {
        case Reg::Temp:
            if (n > 11)
                return fail(error, "temporary register r" + std::to_string(n) + " out of range");
            name = "r" + std::to_string(n);
            break;
        case Reg::Input:
            if (n > 15)
                return fail(error, "input register v" + std::to_string(n) + " out of range");
            name = "vertex.attrib[" + std::to_string(n) + "]";
            break;
        case Reg::Const:
            // With relative addressing, offsets 64 to 95 go through ch. For example, n = 70
            // becomes "ch[a0.x + 6]".
            if (relative) {
                if (n > 95)
                    return fail(error, "constant offset " + std::to_string(n) + " out of range");
                // Relative offsets reach 63 at most: the upper registers go through a second array.
                name = n < 64 ? "c[a0.x + " + std::to_string(n) + "]" : "ch[a0.x + " + std::to_string(n - 64) + "]";
            } else {
                if (n > 95)
                    return fail(error, "constant register c" + std::to_string(n) + " out of range");
                name = "c[" + std::to_string(n) + "]";
            }
            break;
        default:
            return fail(error, "register " + hex(token) + " cannot be read");
        }
        // Each 2-bit field of bits 16 to 23 picks a component. 0xE4 selects x, y, z, w in order,
        // so no suffix is needed. 0x1B would give ".wzyx".
        const std::uint32_t swizzle = (token >> 16) & 0xFF;
        out = modifier == kNegate ? "-" + name : name;
        // The component is taken from bits 6 and 7. For example, a swizzle of 0xFF reads ".w".
        if (scalar) {
            // Scalar instructions read the component in the w position (the replicated one).
            out += '.';
            out += kComponents[(swizzle >> 6) & 3];
        } else if (swizzle != 0xE4) {
            out += '.';
            for (int c = 0; c < 4; ++c)
                out += kComponents[(swizzle >> (2 * c)) & 3];
        }
        return true;
    }

    // The tokens are borrowed, not owned, and must stay valid until run() returns. m_count limits
    // every index that is read.
    const std::uint32_t* m_tokens;
    std::size_t m_count;
    std::string m_body;
    std::uint32_t m_texcoordsUsed = 0;
};

} // namespace

// The size in bytes of each element type. A value outside the enum gives 0.
std::uint32_t declTypeSize(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Color: return 4;
    case DeclType::UByte4: return 4;
    case DeclType::Short2: return 4;
    case DeclType::Short4: return 8;
    }
    return 0;
}

// Reads tokens until kDeclEnd, reading at most kMaxDeclarationTokens of them. Elements are
// accepted only after a declStream(0) token. Each element gets the running byte offset, and that
// offset becomes vertexSize. For example, Float3 at v0 followed by Color at v5 gives offsets 0 and
// 12 and a size of 16.
bool parseDeclaration(const std::uint32_t* tokens, std::vector<DeclElement>& out, std::uint32_t& vertexSize, std::string& error)
{
    out.clear();
    vertexSize = 0;
    if (tokens == nullptr) {
        error = "no vertex declaration";
        return false;
    }
    bool inStream = false;
    for (std::size_t i = 0; i < kMaxDeclarationTokens; ++i) {
        const std::uint32_t t = tokens[i];
        if (t == kDeclEnd)
            return true;
        // The top 3 bits select the token kind: 1 for a stream and 2 for an element or a skip.
        const std::uint32_t kind = t >> 29;
        if (t == 0) { // nop
            continue;
        } else if (kind == 1 && t == declStream(0)) {
            inStream = true;
        } else if (kind == 2 && inStream && (t & 0x10000000u) == 0 && (t & 0x0FF00000u) == 0) {
            const std::uint32_t reg = t & 0xFFFF, type = (t >> 16) & 0xF;
            if (reg > 15 || type > static_cast<std::uint32_t>(DeclType::Short4)) {
                error = "unsupported vertex declaration element " + hex(t);
                return false;
            }
            out.push_back({reg, static_cast<DeclType>(type), vertexSize});
            vertexSize += declTypeSize(static_cast<DeclType>(type));
        } else if (kind == 2 && inStream && (t & 0x10000000u) != 0) {
            // A skip token with bit 28 set reserves bits 16 to 19 times 4 bytes. It widens the
            // vertex without adding an element.
            vertexSize += ((t >> 16) & 0xF) * 4;
        } else {
            error = "unsupported vertex declaration token " + hex(t);
            return false;
        }
    }
    error = "vertex declaration has no end token";
    return false;
}

// Returns the number of tokens up to and including the end token. For example, an end token at
// index 5 gives 6. It returns 0 when there is no end token within the limit, or when tokens is
// null.
std::size_t tokenStreamLength(const std::uint32_t* tokens, std::size_t count)
{
    if (tokens == nullptr)
        return 0;
    if (count > kMaxShaderTokens)
        count = kMaxShaderTokens;
    // Starts at 1 to step past the version token. A comment token whose parameter bit is clear is
    // jumped over, so the words inside it are not mistaken for the end token.
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t t = tokens[i];
        if (t == kEndToken)
            return i + 1;
        if ((t & 0xFFFF) == 0xFFFE && (t & kParamBit) == 0)
            i += (t >> 16) & 0x7FFF;
    }
    return 0;
}

bool translate(const std::uint32_t* tokens, std::size_t count, std::string& program, std::string& error)
{
    // The count is capped here too, so the translator never reads past kMaxShaderTokens.
    if (count > kMaxShaderTokens)
        count = kMaxShaderTokens;
    return cTranslator(tokens, count).run(program, error);
}

} // namespace Platform::gpu::vs
